/*
 * Builds the traffic monitor window: a button bar, a table over a TrafficFilter over a
 * TrafficModel, and a counters label. Records from the tap collect in pending_ and reach the model
 * in one Append per kLineRefreshMs through Flush, unless paused. The label is rebuilt from the
 * shared counters every kCounterRefreshMs. Saving writes the filtered rows as text. After a
 * language change, retranslate relabels everything and refits the column widths.
 */
#include "ui/monitor/TrafficWindow.h"

#include "link/TrafficTap.h"
#include "ui/common/ButtonCaption.h"
#include "ui/monitor/TrafficModel.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSaveFile>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Text-only buttons with strong focus, so the window can be worked from the keyboard.
QToolButton* MakeButton(QWidget* parent, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::StrongFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// The filter's choices, in the order of the list.
const std::optional<TrafficClass> kFilterClasses[] = {
    std::nullopt,           TrafficClass::Good,      TrafficClass::Timeout,
    TrafficClass::Checksum, TrafficClass::Exception, TrafficClass::OtherFailure,
    TrafficClass::Ignored,
};

} // namespace

TrafficWindow::TrafficWindow(TrafficTap& tap, const TrafficCounters& counters, QWidget* parent)
    : QWidget(parent, Qt::Window), counters_(counters), model_(new TrafficModel(this)),
      filter_(new TrafficFilter(this))
{
    setObjectName(QStringLiteral("TrafficWindow"));
    // The window is deleted when closed, which also ends its connection to the tap.
    setAttribute(Qt::WA_DeleteOnClose);
    filter_->setSourceModel(model_);

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    pauseButton_ = MakeButton(this, "BtnTrafficPause");
    pauseButton_->setCheckable(true);
    clearButton_ = MakeButton(this, "BtnTrafficClear");
    saveButton_ = MakeButton(this, "BtnTrafficSave");
    filterLabel_ = new QLabel(this);
    filterCombo_ = new QComboBox(this);
    filterCombo_->setObjectName(QStringLiteral("CmbTrafficFilter"));
    filterLabel_->setBuddy(filterCombo_);
    bar->addWidget(pauseButton_);
    bar->addWidget(clearButton_);
    bar->addWidget(saveButton_);
    bar->addSpacing(12);
    bar->addWidget(filterLabel_);
    bar->addWidget(filterCombo_);
    bar->addStretch(1);
    layout->addLayout(bar);

    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("TrafficTable"));
    table_->setModel(filter_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row has the same fixed height, one text line plus 4 pixels, whatever its content.
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    table_->horizontalHeader()->setStretchLastSection(false);
    // Meaning takes the width left over; fitColumns sets the other columns.
    table_->horizontalHeader()->setSectionResizeMode(TrafficModel::Meaning, QHeaderView::Stretch);
    table_->setWordWrap(false);
    layout->addWidget(table_, 1);

    countersLabel_ = new QLabel(this);
    countersLabel_->setObjectName(QStringLiteral("LblTrafficCounters"));
    countersLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(countersLabel_);

    connect(&tap, &TrafficTap::record, this, &TrafficWindow::onRecord);
    counterRefresh_ = new QTimer(this);
    counterRefresh_->setInterval(kCounterRefreshMs);
    connect(counterRefresh_, &QTimer::timeout, this, &TrafficWindow::RefreshCounters);
    // The counter timer runs for the window's whole life, whether lines arrive or not.
    counterRefresh_->start();
    lineRefresh_ = new QTimer(this);
    // It is single-shot and started by the first record after a flush, so records arriving within
    // kLineRefreshMs go in together: at 300 records a second, about 150 per Append.
    lineRefresh_->setSingleShot(true);
    lineRefresh_->setInterval(kLineRefreshMs);
    connect(lineRefresh_, &QTimer::timeout, this, &TrafficWindow::Flush);
    // Pausing shows what had come before the pause.
    connect(pauseButton_, &QToolButton::toggled, this, &TrafficWindow::Flush);
    // Waiting records are dropped too, or they would reappear after the clear. The counters belong
    // to the program and stay.
    connect(clearButton_, &QToolButton::clicked, this, [this] {
        pending_.clear();
        model_->Clear();
    });
    connect(saveButton_, &QToolButton::clicked, this, &TrafficWindow::askSavePath);
    connect(filterCombo_, &QComboBox::currentIndexChanged, this, &TrafficWindow::onFilterChanged);
    // A window of its own, closed with Escape like the program's dialogs.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    resize(960, 520);
    retranslate();
}

void TrafficWindow::onRecord(const TrafficRecord& record)
{
    // While paused, records are thrown away, not held back. Resuming shows only what comes after
    // it.
    if (pauseButton_->isChecked())
        return;
    pending_.push_back(record);
    // The waiting list keeps at most kMaxLines, as many as the model holds, by dropping its oldest
    // entry.
    if (pending_.size() > std::size_t(TrafficModel::kMaxLines))
        pending_.erase(pending_.begin());
    if (!lineRefresh_->isActive())
        lineRefresh_->start();
}

void TrafficWindow::Flush()
{
    if (pending_.empty())
        return;
    const QScrollBar* bar = table_->verticalScrollBar();
    // This is measured before Append, because adding rows raises the scroll bar's maximum.
    const bool atBottom = bar->value() == bar->maximum();
    model_->Append(pending_);
    pending_.clear();
    // Someone reading older lines keeps his place.
    if (atBottom)
        table_->scrollToBottom();
}

void TrafficWindow::RefreshCounters()
{
    // The counter lines are joined into one row with three spaces between them.
    countersLabel_->setText(counters_.Lines().join(QStringLiteral("   ")));
}

void TrafficWindow::onFilterChanged()
{
    const int choice = filterCombo_->currentIndex();
    // The index is -1 while the list is empty. Out-of-range values leave the filter as it is.
    if (choice >= 0 && choice < int(std::size(kFilterClasses)))
        filter_->SetClass(kFilterClasses[choice]);
}

void TrafficWindow::askSavePath()
{
    auto* dialog = new QFileDialog(this, Tr("Zapisz ruch do pliku"), QString(),
                                   Tr("Pliki tekstowe") + QStringLiteral(" (*.txt)"));
    dialog->setObjectName(QStringLiteral("TrafficSaveDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    // open() shows the dialog without blocking, and it deletes itself when done. The saving
    // happens in the fileSelected handler.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        if (const QString error = SaveTo(path); !error.isEmpty())
            userMessages().ShowMessage(Tr("Błąd zapisu pliku ") + path + QStringLiteral(" - ") +
                                       error);
    });
    dialog->open();
}

QString TrafficWindow::SaveTo(const QString& path)
{
    // Lines still waiting for the timer are moved into the model first, so the file holds
    // everything that had arrived.
    Flush();
    // QSaveFile writes to a separate file and replaces the one at path only at commit, so a failed
    // write leaves any earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Rows are taken through the filter and mapped back to the model. The file holds just the
    // lines shown, in their order, one UTF-8 line each.
    for (int row = 0; row < filter_->rowCount(); ++row) {
        const int source = filter_->mapToSource(filter_->index(row, 0)).row();
        file.write(TrafficLineText(model_->RecordAt(source)).toUtf8() + '\n');
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

void TrafficWindow::fitColumns()
{
    // Wide enough for the header and the longest usual content, measured
    // once per language rather than over 10,000 lines.
    const QFontMetrics fm = table_->fontMetrics();
    const QFontMetrics fixed(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const auto fit = [&](int column, int contentWidth) {
        const QString header = model_->headerData(column, Qt::Horizontal).toString();
        // Each column gets the wider of its header and its sample text, plus 20 pixels.
        table_->setColumnWidth(column, std::max(fm.horizontalAdvance(header), contentWidth) + 20);
    };
    fit(TrafficModel::Time, fm.horizontalAdvance(QStringLiteral("00:00:00.000")));
    fit(TrafficModel::Direction, fm.horizontalAdvance(QStringLiteral("<-")));
    // The bytes column is measured in the same fixed font its cells use, 23 characters wide.
    fit(TrafficModel::Bytes, fixed.horizontalAdvance(QString(23, u'0')));
    int outcome = 0;
    // The widest outcome text in the current language sets the width of the outcome column.
    for (const QString& text : {Tr("dobra odpowiedź"), Tr("Brak odpowiedzi"), Tr("Błąd CRC"),
                                Tr("wyjątek"), Tr("Błędna odpowiedź"), Tr("Błąd komunikacji")})
        outcome = std::max(outcome, fm.horizontalAdvance(text));
    fit(TrafficModel::Outcome, outcome);
    fit(TrafficModel::RoundTrip, fm.horizontalAdvance(QStringLiteral("1000.0 ms")));
}

void TrafficWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void TrafficWindow::retranslate()
{
    setWindowTitle(Tr("Monitor ruchu"));
    SetButtonCaption(pauseButton_, Tr("&Wstrzymaj"));
    SetButtonCaption(clearButton_, Tr("Wy&czyść"));
    SetButtonCaption(saveButton_, Tr("&Zapisz..."));
    filterLabel_->setText(Tr("&Pokaż:"));
    filterCombo_->setAccessibleName(Tr("Pokaż:"));
    // The choice is kept by index across the relabelling. A -1 from an empty list becomes 0.
    const int choice = qMax(0, filterCombo_->currentIndex());
    // Blocking keeps clear() and addItems from reaching onFilterChanged. Setting the same index
    // back leaves the filter's class unchanged. The items must stay in the order of
    // kFilterClasses.
    const QSignalBlocker block(filterCombo_);
    filterCombo_->clear();
    filterCombo_->addItems({Tr("wszystko"), Tr("dobre odpowiedzi"), Tr("Brak odpowiedzi"),
                            Tr("Błąd CRC"), Tr("wyjątki"), Tr("inne błędy"), Tr("pominięte")});
    filterCombo_->setCurrentIndex(choice);
    table_->setAccessibleName(Tr("Monitor ruchu"));
    countersLabel_->setAccessibleName(Tr("Liczniki"));
    // The model is relabelled first, so fitColumns measures the new headers.
    model_->Retranslate();
    fitColumns();
    RefreshCounters();
}
