/*
 * Lists the changes of a ChangeReview, one row per ReviewRow, and lets the user send them (accept)
 * or go back (reject). The constructor builds the table and buttons, sets the texts with
 * Retranslate, fills the rows with Fill and then restores the saved placement. done stores the
 * placement again before closing. The review is held by value, so the rows stay as they were when
 * the dialog was made. A language change reruns Retranslate, which sets only the intro, headers
 * and buttons.
 */
#include "ui/editor/ChangeReviewDialog.h"

#include "ui/common/WidgetPlacedWindow.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kWindowName = QStringLiteral("fChangeReview");
constexpr QSize kDefaultSize(980, 460);
// A parameter's title is not let to push everything else aside.
constexpr int kParameterMaxWidth = 420;
const QColor kNotCarried(0x8a, 0x93, 0x9e);

enum Column { Parameter, Where, Read, New, Limits, Unit, ColumnCount };

QString WhereText(const ReviewRow& row)
{
    QStringList parts;
    // Group "A" with channel "" gives "A", both set give "A / B", and both empty give an empty
    // text.
    for (const QString& part : {row.group, row.channel}) {
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral(" / "));
}

} // namespace

ChangeReviewDialog::ChangeReviewDialog(const ChangeReview& review, TinifilePlus* settings,
                                       QWidget* parent)
    : QDialog(parent), review_(review), settings_(settings), intro_(new QLabel(this)),
      table_(new QTreeWidget(this))
{
    setObjectName(kWindowName);
    setSizeGripEnabled(true);
    resize(kDefaultSize);
    intro_->setObjectName(QStringLiteral("LblReview"));
    intro_->setWordWrap(true);
    table_->setObjectName(QStringLiteral("ReviewTable"));
    table_->setRootIsDecorated(false);
    table_->setAlternatingRowColors(true);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setUniformRowHeights(true);
    table_->setColumnCount(ColumnCount);
    table_->header()->setStretchLastSection(false);
    table_->header()->setSectionResizeMode(QHeaderView::Interactive);
    // The parameter is read first and shown whole; the group and channel
    // take what is left and are elided (their full text is the tooltip).
    table_->header()->setSectionResizeMode(Where, QHeaderView::Stretch);

    auto* buttons = new QDialogButtonBox(this);
    // The buttons start without text because Retranslate sets it, here and again on each language
    // change.
    send_ = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    back_ = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    send_->setObjectName(QStringLiteral("BtnReviewSend"));
    back_->setObjectName(QStringLiteral("BtnReviewBack"));
    send_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro_);
    layout->addWidget(table_, 1);
    layout->addWidget(buttons);
    setTabOrder(table_, send_);
    setTabOrder(send_, back_);

    Retranslate();
    Fill();
    // The placement is read after Fill and after the default size, so a stored placement overrides
    // 980 × 460; without settings the default size stays.
    if (settings_) {
        WidgetPlacedWindow placement(*this);
        settings_->ReadPosition(placement);
    }
    table_->setFocus();
}

void ChangeReviewDialog::Retranslate()
{
    setWindowTitle(Tr("Przegląd zmian przed wysłaniem"));
    const int carried = review_.CarriedCount();
    QString intro = Tr("Do urządzenia zostaną wysłane następujące zmiany") + QStringLiteral(": ") +
                    QString::number(carried) + u'.';
    // For 5 rows of which 3 are carried, the intro ends with ": 3." and the note on greyed values
    // follows. When every row is carried, there is no note.
    if (carried < review_.rows.size())
        intro +=
            u' ' + Tr("Wartości wyszarzone nie zostaną wysłane: to połączenie ich nie przenosi.");
    intro_->setText(intro);
    intro_->setAccessibleName(intro);
    table_->setHeaderLabels({Tr("Parametr"), Tr("Grupa / kanał"), Tr("W urządzeniu"),
                             Tr("Nowa wartość"), Tr("Zakres"), Tr("Jednostka")});
    table_->setAccessibleName(Tr("Przegląd zmian przed wysłaniem"));
    send_->setText(Tr("&Wyślij"));
    send_->setAccessibleName(Tr("Wyślij"));
    back_->setText(Tr("Wróć do &edycji"));
    back_->setAccessibleName(Tr("Wróć do edycji"));
}

void ChangeReviewDialog::Fill()
{
    table_->clear();
    for (const ReviewRow& row : review_.rows) {
        auto* item = new QTreeWidgetItem(table_);
        item->setText(Where, WhereText(row));
        item->setToolTip(Where, WhereText(row));
        QString parameter = row.title;
        // A title "X" with name "Y" shows as "X (Y)", while channel name and unit rows keep the
        // title alone.
        if (!row.name.isEmpty() && row.kind != ReviewRowKind::ChannelName &&
            row.kind != ReviewRowKind::ChannelUnit)
            parameter += QStringLiteral(" (") + row.name + u')';
        item->setText(Parameter, parameter);
        item->setToolTip(Parameter, parameter);
        item->setText(Read, row.readValue);
        item->setText(New, row.newValue);
        item->setText(Limits, row.limits);
        item->setText(Unit, row.unit);
        if (!row.carried) {
            // This replaces the tooltips set above, so every cell of a greyed row, the parameter
            // and group included, says why it is not sent.
            for (int c = 0; c < ColumnCount; ++c) {
                item->setForeground(c, kNotCarried);
                item->setToolTip(c, Tr("nie zostanie wysłane przez to połączenie"));
            }
        } else {
            QFont bold = item->font(New);
            bold.setBold(true);
            item->setFont(New, bold);
        }
    }
    // Where is skipped because it stretches into the remaining width. Parameter is then cut back
    // to at most 420 pixels, however wide its contents.
    for (int c = 0; c < ColumnCount; ++c) {
        if (c != Where)
            table_->resizeColumnToContents(c);
    }
    table_->setColumnWidth(Parameter, std::min(table_->columnWidth(Parameter), kParameterMaxWidth));
    // Making the first row current means the table, which gets the focus, starts on a row.
    if (table_->topLevelItemCount() > 0)
        table_->setCurrentItem(table_->topLevelItem(0));
}

void ChangeReviewDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

void ChangeReviewDialog::done(int result)
{
    // Saving here, before QDialog::done closes the dialog, covers accept, reject and closing the
    // window alike.
    try {
        if (settings_)
            settings_->SavePosition(WidgetPlacedWindow(*this));
    } catch (const TIniError&) {
        // the placement is a convenience; closing goes on
    }
    QDialog::done(result);
}
