/*
 * Builds the trend window: a button bar, a chart view and a recording label, drawn from the sweeps
 * a TrendRecorder takes from the link. Each channel maps to a list of line series, one per segment
 * of the recorder's buffer, and the first one is kept for the legend. A sweep only schedules a
 * redraw, at most one per kRedrawMs. redraw copies all points in and refreshes the captions.
 * Unless the user has zoomed, it also sets the time axis to the chosen span and the value axis to
 * a rounded range. The recorder does the CSV recording; this window picks the path and shows the
 * state.
 */
#include "ui/monitor/TrendWindow.h"

#include "link/TDeviceNet.h"
#include "link/TrendRecorder.h"
#include "ui/common/ButtonCaption.h"
#include "ui/panel/PanelCells.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace {

// Milliseconds in a minute. Spans and axis times are all in milliseconds since the epoch.
constexpr qint64 kMinute = 60'000;
// The time windows offered, one minute to a day.
constexpr qint64 kSpans[] = {kMinute, 10 * kMinute, 60 * kMinute, 8 * 60 * kMinute,
                             24 * 60 * kMinute};

// Colours far enough apart on a dark background; beyond them the hue turns.
QColor ChannelColour(int channel)
{
    static const QColor kFirst[] = {QColor(0x4F, 0xC3, 0xF7), QColor(0xFF, 0xB7, 0x4D),
                                    QColor(0x81, 0xC7, 0x84), QColor(0xE5, 0x73, 0x73),
                                    QColor(0xBA, 0x68, 0xC8), QColor(0xFF, 0xF1, 0x76),
                                    QColor(0x4D, 0xD0, 0xE1), QColor(0xF0, 0x62, 0x92)};
    // Past the eight fixed colours, the hue steps by 47 degrees: channel 8 gets hue 16 and channel
    // 9 gets hue 63.
    if (channel < int(std::size(kFirst)))
        return kFirst[channel];
    return QColor::fromHsv((channel * 47) % 360, 140, 240);
}

QToolButton* MakeButton(QWidget* parent, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::StrongFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

struct NiceRange
{
    double low;
    double high;
    int ticks;
};

// A range around low..high with a little room, on a step of 1, 2 or 5
// times a power of ten, about five steps in all.
NiceRange NiceRangeAround(double low, double high)
{
    // Worked example: 12.3..17.8 gets the 0.5 margin, since 5% of 5.5 is less, giving 11.8..18.3.
    // rough is 1.3 and power is 1, so the step is 2, the first multiple reaching 1.3. The range
    // becomes 10..20 with 6 ticks, counting both ends. The 0.5 floor keeps a flat line from giving
    // a zero-width range.
    const double margin = std::max((high - low) * 0.05, 0.5);
    low -= margin;
    high += margin;
    const double rough = (high - low) / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * power;
        if (step >= rough)
            break;
    }
    const double niceLow = std::floor(low / step) * step;
    const double niceHigh = std::ceil(high / step) * step;
    return {niceLow, niceHigh, int(std::lround((niceHigh - niceLow) / step)) + 1};
}

QString SizeText(qint64 bytes)
{
    // One decimal in the default locale, on a base of 1024: 1,536 bytes gives 1.5 KB.
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace

TrendWindow::TrendWindow(TDeviceNet& link, const TinifilePlus* mainSettings, QWidget* parent)
    : QWidget(parent, Qt::Window), link_(link), mainSettings_(mainSettings),
      recorder_(new TrendRecorder(link, this)), chart_(new QChart), timeAxis_(new QDateTimeAxis),
      valueAxis_(new QValueAxis)
{
    setObjectName(QStringLiteral("TrendWindow"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    pauseButton_ = MakeButton(this, "BtnTrendPause");
    pauseButton_->setCheckable(true);
    fullViewButton_ = MakeButton(this, "BtnTrendFullView");
    recordButton_ = MakeButton(this, "BtnTrendRecord");
    recordButton_->setCheckable(true);
    spanLabel_ = new QLabel(this);
    spanCombo_ = new QComboBox(this);
    spanCombo_->setObjectName(QStringLiteral("CmbTrendSpan"));
    spanLabel_->setBuddy(spanCombo_);
    recordingLabel_ = new QLabel(this);
    recordingLabel_->setObjectName(QStringLiteral("LblTrendRecording"));
    bar->addWidget(pauseButton_);
    bar->addWidget(fullViewButton_);
    bar->addSpacing(12);
    bar->addWidget(spanLabel_);
    bar->addWidget(spanCombo_);
    bar->addSpacing(12);
    bar->addWidget(recordButton_);
    bar->addWidget(recordingLabel_, 1);
    layout->addLayout(bar);

    chart_->setTheme(QChart::ChartThemeDark);
    // A column beside the plot: every channel's name stays readable.
    chart_->legend()->setAlignment(Qt::AlignRight);
    chart_->addAxis(timeAxis_, Qt::AlignBottom);
    chart_->addAxis(valueAxis_, Qt::AlignLeft);
    timeAxis_->setFormat(QStringLiteral("HH:mm:ss"));
    timeAxis_->setTickCount(6);
    view_ = new QChartView(chart_, this);
    view_->setObjectName(QStringLiteral("TrendChart"));
    view_->setRenderHint(QPainter::Antialiasing, false);
    // Dragging a rectangle zooms in, and plotAreaChanged then marks the chart as zoomed.
    view_->setRubberBand(QChartView::RectangleRubberBand);
    layout->addWidget(view_, 1);

    connect(recorder_, &TrendRecorder::channelsChanged, this, &TrendWindow::rebuildChannels);
    redrawTimer_ = new QTimer(this);
    redrawTimer_->setSingleShot(true);
    connect(redrawTimer_, &QTimer::timeout, this, &TrendWindow::redraw);
    // A sweep only schedules a redraw; see onSweep.
    connect(recorder_, &TrendRecorder::sweepStored, this, &TrendWindow::onSweep);
    // The path is read before stopping, for use in the message.
    connect(recorder_, &TrendRecorder::recordingFailed, this, [this](const QString& reason) {
        const QString path = recorder_->Recording().Path();
        stopRecording();
        userMessages().ShowMessage(Tr("Błąd zapisu pliku ") + path + QStringLiteral(" - ") +
                                   reason);
    });
    connect(recorder_, &TrendRecorder::recordingEnded, this, &TrendWindow::showRecordingState);
    // The pause belongs to the recorder; the label adds its paused mark.
    connect(pauseButton_, &QToolButton::toggled, this, [this](bool paused) {
        recorder_->SetPaused(paused);
        showRecordingState();
    });
    connect(fullViewButton_, &QToolButton::clicked, this, [this] {
        // Leaving zoom lets redraw set the axes again.
        zoomed_ = false;
        chart_->zoomReset();
        redraw();
    });
    // While zoomed_ is set, redraw still updates the lines but leaves both axes as the user zoomed
    // them.
    connect(chart_, &QChart::plotAreaChanged, this, [this] { zoomed_ = chart_->isZoomed(); });
    connect(spanCombo_, &QComboBox::currentIndexChanged, this, &TrendWindow::onSpanChosen);
    connect(recordButton_, &QToolButton::clicked, this, &TrendWindow::onRecordClicked);
    // A window of its own, closed with Escape like the program's dialogs.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    resize(900, 560);
    retranslate();
    // Makes series for the channels known now; channelsChanged rebuilds them later.
    rebuildChannels();
}

TrendWindow::~TrendWindow()
{
    // Runs before the child recorder is destroyed, so the CSV file is closed through the normal
    // stop.
    recorder_->StopRecording();
}

std::vector<QLineSeries*> TrendWindow::SeriesOf(int channel) const
{
    // Returns only the visible pieces, leaving out hidden leftovers of earlier segments. An
    // unknown channel gives an empty list.
    if (channel < 0 || std::size_t(channel) >= series_.size())
        return {};
    std::vector<QLineSeries*> shown;
    for (QLineSeries* s : series_[std::size_t(channel)]) {
        if (s->isVisible())
            shown.push_back(s);
    }
    return shown;
}

QString TrendWindow::ChannelCaption(int channel) const
{
    // Gives an empty text for a channel without a caption.
    return captions_.value(channel);
}

void TrendWindow::rebuildChannels()
{
    // Every piece of every channel is removed and freed, and redraw makes new ones for the new
    // channel count. Emptying captions_ makes refreshCaptions in redraw rebuild them before the
    // new series are named.
    for (auto& pieces : series_) {
        for (QLineSeries* s : pieces) {
            chart_->removeSeries(s);
            delete s;
        }
    }
    series_.clear();
    captions_.clear();
    series_.resize(std::size_t(recorder_->ChannelIndexes().size()));
    redraw();
}

void TrendWindow::refreshCaptions()
{
    // Names may come after the description (read from the instrument), so
    // they are taken again with every sweep, by the panel's own rule.
    const QVector<int>& indexes = recorder_->ChannelIndexes();
    const MeasurementNames names(mainSettings_);
    const TChannel& channel = link_.channel();
    QStringList captions;
    for (const int index : indexes) {
        // The first index beyond the link's channel data ends the list, so later channels get no
        // caption.
        if (index >= channel.NrOfData())
            break;
        // A measurement-kind panel row goes through the panel's text rule. Each caption is Text0,
        // followed by Text2 in brackets when Text2 is not empty.
        PanelRow row{{}, {}, {}, index, PanelRows::kMeasurementKind};
        RefreshMeasurementTexts(row, *channel.data[std::size_t(index)], names);
        captions.append(row.Text2.isEmpty() ? row.Text0
                                            : row.Text0 + QStringLiteral(" [") + row.Text2 + u']');
    }
    // Series names are set only when some caption changed.
    if (captions == captions_)
        return;
    captions_ = captions;
    for (std::size_t c = 0; c < series_.size(); ++c) {
        for (QLineSeries* s : series_[c])
            s->setName(captions_.value(int(c)));
    }
}

void TrendWindow::onSweep()
{
    if (redrawTimer_->isActive())
        return;
    // Before the first redraw, since counts as a full kRedrawMs, so the timer fires at once.
    // Otherwise the wait is what is left of kRedrawMs: 100 ms after a redraw, it waits kRedrawMs
    // minus 100, never less than 0.
    const qint64 since = sinceRedraw_.isValid() ? sinceRedraw_.elapsed() : kRedrawMs;
    redrawTimer_->start(int(std::max<qint64>(0, kRedrawMs - since)));
}

void TrendWindow::redraw()
{
    // Stopping the timer lets a direct call, from a span change, full view or rebuild, take the
    // place of a pending timed one.
    redrawTimer_->stop();
    sinceRedraw_.start();
    refreshCaptions();
    const TrendBuffer& buffer = recorder_->Buffer();
    double low = INFINITY;
    double high = -INFINITY;
    for (std::size_t c = 0; c < series_.size(); ++c) {
        const auto segments = buffer.Segments(int(c));
        std::vector<QLineSeries*>& pieces = series_[c];
        // Each channel gets as many series as it has segments, at least one. Pieces are only ever
        // added here. Separate series leave the gaps between segments undrawn.
        while (pieces.size() < std::size_t(std::max<qsizetype>(segments.size(), 1))) {
            auto* s = new QLineSeries(chart_);
            s->setName(captions_.value(int(c)));
            QPen pen(ChannelColour(int(c)));
            pen.setWidth(1);
            s->setPen(pen);
            chart_->addSeries(s);
            s->attachAxis(timeAxis_);
            s->attachAxis(valueAxis_);
            // One legend entry per channel: the first piece's.
            if (!pieces.empty()) {
                for (QLegendMarker* marker : chart_->legend()->markers(s))
                    marker->setVisible(false);
            }
            pieces.push_back(s);
        }
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            QList<QPointF> points;
            if (k < std::size_t(segments.size())) {
                const auto& segment = segments[qsizetype(k)];
                points.reserve(segment.size());
                for (const TrendPoint& p : segment) {
                    points.append(QPointF(double(p.atMs), p.value));
                    // low and high cover the points of all channels, because every channel shares
                    // one value axis.
                    low = std::min(low, p.value);
                    high = std::max(high, p.value);
                }
            }
            // Pieces beyond the current segments are emptied.
            pieces[k]->replace(points);
            // The first piece stays for the legend, also while it is empty.
            pieces[k]->setVisible(k == 0 || !points.isEmpty());
        }
    }
    if (zoomed_)
        return;
    const qint64 latest =
        buffer.LatestMs() > 0 ? buffer.LatestMs() : QDateTime::currentMSecsSinceEpoch();
    timeAxis_->setRange(QDateTime::fromMSecsSinceEpoch(latest - buffer.SpanMs()),
                        QDateTime::fromMSecsSinceEpoch(latest));
    // Spans over an hour, 8 hours and a day, show the date as well.
    timeAxis_->setFormat(buffer.SpanMs() > 60 * kMinute ? QStringLiteral("dd.MM HH:mm")
                                                        : QStringLiteral("HH:mm:ss"));
    // Every change of an axis lays out all lines again: the value axis is
    // set only when its round range changes.
    const NiceRange range = std::isfinite(low) ? NiceRangeAround(low, high) : NiceRange{0, 1, 2};
    // With no point at all, low stays infinite and the axis falls back to 0..1 with two ticks.
    if (range.low != valueAxis_->min() || range.high != valueAxis_->max() ||
        range.ticks != valueAxis_->tickCount()) {
        valueAxis_->setRange(range.low, range.high);
        valueAxis_->setTickCount(range.ticks);
    }
}

void TrendWindow::onSpanChosen()
{
    const int choice = spanCombo_->currentIndex();
    // The index is -1 while the list is empty.
    if (choice < 0 || choice >= int(std::size(kSpans)))
        return;
    // Redrawn at once rather than at the next sweep.
    recorder_->SetSpanMs(kSpans[choice]);
    redraw();
}

void TrendWindow::onRecordClicked()
{
    if (recorder_->Recording().IsOpen()) {
        stopRecording();
        return;
    }
    // The click has already checked the button. It stays unchecked until a recording really
    // starts, and showRecordingState then sets it from the recorder's state.
    recordButton_->setChecked(false);
    auto* dialog = new QFileDialog(this, Tr("Nagrywanie pomiarów do pliku CSV"), QString(),
                                   Tr("Pliki CSV") + QStringLiteral(" (*.csv)"));
    dialog->setObjectName(QStringLiteral("TrendRecordDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Cancelling the dialog leaves everything as it was.
    connect(dialog, &QFileDialog::fileSelected, this, &TrendWindow::StartRecording);
    dialog->open();
}

bool TrendWindow::StartRecording(const QString& path)
{
    if (const QString error = recorder_->StartRecording(path); !error.isEmpty()) {
        userMessages().ShowMessage(Tr("Błąd zapisu pliku ") + path + QStringLiteral(" - ") + error);
        showRecordingState();
        return false;
    }
    // The label follows rows and size with every sweep. UniqueConnection keeps a second recording
    // from adding the same connection again. The connection stays after stopping, and
    // showRecordingState then just clears the label.
    connect(recorder_, &TrendRecorder::sweepStored, this, &TrendWindow::showRecordingState,
            Qt::UniqueConnection);
    showRecordingState();
    return true;
}

void TrendWindow::stopRecording()
{
    recorder_->StopRecording();
    showRecordingState();
}

void TrendWindow::showRecordingState()
{
    const MeasurementCsvFile& csv = recorder_->Recording();
    const bool on = csv.IsOpen();
    recordButton_->setChecked(on);
    const QString caption = on ? Tr("Zatrzymaj &nagrywanie") : Tr("&Nagrywaj...");
    SetButtonCaption(recordButton_, caption);
    if (!on) {
        recordingLabel_->clear();
        return;
    }
    // A filled circle, then the row count and size: 120 rows and 1,536 bytes show 120 and 1.5 KB
    // in the text.
    QString text = QStringLiteral("\u25CF ") +
                   Tr("Nagrywanie: %1 wierszy, %2").arg(csv.Rows()).arg(SizeText(csv.SizeBytes()));
    if (recorder_->Paused())
        text += QStringLiteral(" (") + Tr("wstrzymane") + u')';
    recordingLabel_->setText(text);
    recordingLabel_->setToolTip(csv.Path());
    recordingLabel_->setStyleSheet(QStringLiteral("color: #ff6060; font-weight: bold;"));
}

void TrendWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void TrendWindow::retranslate()
{
    setWindowTitle(Tr("Wykres pomiarów"));
    SetButtonCaption(pauseButton_, Tr("&Wstrzymaj"));
    SetButtonCaption(fullViewButton_, Tr("&Cały zakres"));
    spanLabel_->setText(Tr("&Okno czasu:"));
    spanCombo_->setAccessibleName(Tr("Okno czasu:"));
    // On the first call, before the list is filled, -1 becomes 0, the one-minute span.
    const int choice = spanCombo_->currentIndex();
    {
        // Blocked signals keep relabelling from reaching onSpanChosen, so the recorder's span
        // stays as it was.
        const QSignalBlocker block(spanCombo_);
        spanCombo_->clear();
        spanCombo_->addItems(
            {Tr("1 minuta"), Tr("10 minut"), Tr("1 godzina"), Tr("8 godzin"), Tr("1 doba")});
        spanCombo_->setCurrentIndex(qMax(0, choice));
    }
    view_->setAccessibleName(Tr("Wykres pomiarów"));
    // The record button's caption depends on the state, so it is translated there.
    showRecordingState();
}
