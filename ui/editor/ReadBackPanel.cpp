/*
 * Shows the read-back check's state under the tree as a status label, a list of failed values and
 * a hide button. ShowRunning, ShowResult and ShowNote each set state_, store what they need, call
 * ShowStatus and show the panel. ShowStatus builds the label text and colour only from state_ and
 * the stored counts or note. Because of that, Retranslate can call it again on a language change
 * and the current message reappears in the new language. The list is filled only by ShowResult,
 * and only with values that differ or were not written.
 */
#include "ui/editor/ReadBackPanel.h"

#include "link/ReadBackCheck.h"
#include "report/CommissioningReport.h"
#include "util/Translate.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QColor kProblem(0xff, 0x6b, 0x6b);
const QColor kGood(0x7d, 0xd8, 0x8b);
// The list grows with its rows up to this many; beyond that it scrolls.
constexpr int kListRows = 5;

// The column order must match the header labels set in Retranslate.
enum Column { Parameter, Sent, ReadBack, Verdict, ColumnCount };

} // namespace

ReadBackPanel::ReadBackPanel(QWidget* parent)
    : QFrame(parent), status_(new QLabel(this)), list_(new QTreeWidget(this)),
      hide_(new QToolButton(this))
{
    setObjectName(QStringLiteral("ReadBackPanel"));
    setFrameShape(QFrame::StyledPanel);
    status_->setObjectName(QStringLiteral("LblReadBack"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    list_->setObjectName(QStringLiteral("ReadBackList"));
    list_->setRootIsDecorated(false);
    list_->setColumnCount(ColumnCount);
    list_->setUniformRowHeights(true);
    list_->header()->setSectionResizeMode(Parameter, QHeaderView::Stretch);
    list_->hide();
    hide_->setObjectName(QStringLiteral("BtnHideReadBack"));
    hide_->setAutoRaise(true);

    auto* top = new QHBoxLayout;
    top->addWidget(status_, 1);
    top->addWidget(hide_, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addLayout(top);
    layout->addWidget(list_);
    connect(hide_, &QToolButton::clicked, this, &QWidget::hide);
    Retranslate();
    // The panel stays hidden until the first Show call.
    hide();
}

void ReadBackPanel::ShowRunning()
{
    state_ = State::Running;
    // Rows from a previous check are cleared so they do not linger while the new check runs.
    list_->clear();
    list_->hide();
    ShowStatus();
    show();
}

void ReadBackPanel::ShowResult(const ReadBackResult& result)
{
    state_ = State::Done;
    same_ = result.Count(ReadBackOutcome::Same);
    // checked counts only Same and Differs, and the success line shows same/checked. For example,
    // 9 Same and 0 Differs are shown as "(9/9)".
    checked_ = same_ + result.Count(ReadBackOutcome::Differs);
    problems_ = result.Problems();
    unchecked_ = result.Count(ReadBackOutcome::NotChecked);
    list_->clear();
    for (const ReadBackItem& item : result.items) {
        // Only Differs and NotWritten items are listed; every other outcome is skipped.
        if (item.outcome != ReadBackOutcome::Differs && item.outcome != ReadBackOutcome::NotWritten)
            continue;
        auto* row = new QTreeWidgetItem(list_);
        QStringList where;
        // The group and channel are included only when non-empty. For example, group "A", no
        // channel and title "T" give "A / T".
        for (const QString& part : {item.row.group, item.row.channel}) {
            if (!part.isEmpty())
                where << part;
        }
        where << item.row.title;
        row->setText(Parameter, where.join(QStringLiteral(" / ")));
        row->setText(Sent, item.row.newValue);
        row->setText(ReadBack, item.readBack);
        row->setText(Verdict, ReadBackOutcomeText(item.outcome));
        for (int c = 0; c < ColumnCount; ++c)
            row->setForeground(c, kProblem);
    }
    const int rows = list_->topLevelItemCount();
    list_->setVisible(rows > 0);
    // The Parameter column stretches, so only the other columns are sized to their contents.
    for (int c = Sent; c < ColumnCount; ++c)
        list_->resizeColumnToContents(c);
    if (rows > 0) {
        // As tall as its rows, up to a few; more scroll.
        const int rowHeight = list_->sizeHintForRow(0);
        list_->setFixedHeight(list_->header()->sizeHint().height() +
                              rowHeight * std::min(rows, kListRows) + 2 * list_->frameWidth());
    }
    ShowStatus();
    show();
}

void ReadBackPanel::ShowNote(const QString& text)
{
    state_ = State::Note;
    note_ = text;
    list_->hide();
    ShowStatus();
    show();
}

QString ReadBackPanel::StatusText() const
{
    return status_->text();
}

void ReadBackPanel::ShowStatus()
{
    QString text;
    // None, Running and Note keep the palette's normal text colour; only Done changes it.
    QColor colour = palette().color(QPalette::WindowText);
    switch (state_) {
    case State::None:
        break;
    case State::Note:
        text = note_;
        break;
    case State::Running:
        text = Tr("Odczyt kontrolny wysłanych wartości…");
        break;
    case State::Done:
        if (problems_ == 0) {
            text = Tr("Odczyt kontrolny: wszystkie sprawdzone wartości są takie, jak wysłano") +
                   QStringLiteral(" (") + QString::number(same_) + u'/' +
                   QString::number(checked_) + u')';
            colour = kGood;
        } else {
            text = Tr("Odczyt kontrolny: urządzenie nie przyjęło wartości") + QStringLiteral(": ") +
                   QString::number(problems_) + QStringLiteral(". ") +
                   Tr("Te wiersze pozostają czerwone i zostaną wysłane ponownie.");
            colour = kProblem;
        }
        // The unchecked count is appended in both the success and the problem case.
        if (unchecked_ > 0)
            text += u' ' + Tr("Niesprawdzonych") + QStringLiteral(": ") +
                    QString::number(unchecked_) + u'.';
        break;
    }
    status_->setText(text);
    status_->setAccessibleName(text);
    // The colour is applied through the label's WindowText palette role.
    QPalette p = status_->palette();
    p.setColor(QPalette::WindowText, colour);
    status_->setPalette(p);
}

void ReadBackPanel::Retranslate()
{
    list_->setHeaderLabels({Tr("Parametr"), Tr("Wysłano"), Tr("Odczytano"), Tr("Wynik")});
    list_->setAccessibleName(Tr("Odczyt kontrolny"));
    hide_->setText(Tr("Ukryj"));
    hide_->setAccessibleName(Tr("Ukryj"));
    // ShowStatus runs again so the current status text appears in the new language.
    ShowStatus();
}

void ReadBackPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QFrame::changeEvent(event);
}
