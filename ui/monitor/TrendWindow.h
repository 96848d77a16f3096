// The live trend: the instrument's measured values (kinds ptMeasure and
// ptMeasLong) plotted over time, one colour per channel, names and units as
// the panel shows them; pause, zoom (drag a rectangle; "Cały zakres" goes
// back), a time window of one minute to a day, and recording to CSV with a
// visible indicator (rows and file size). What is plotted and recorded is
// the core's TrendRecorder; this window only draws it.
#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include <vector>

class QChart;
class QChartView;
class QComboBox;
class QDateTimeAxis;
class QLabel;
class QLineSeries;
class QTimer;
class QToolButton;
class QValueAxis;
class TDeviceNet;
class TinifilePlus;
class TrendRecorder;

class TrendWindow : public QWidget
{
    Q_OBJECT
public:
    // mainSettings: the measurements' names of [Nazwy], as the panel reads them (may be null).
    TrendWindow(TDeviceNet& link, const TinifilePlus* mainSettings, QWidget* parent = nullptr);
    ~TrendWindow() override;

    const TrendRecorder& Recorder() const { return *recorder_; }
    // The line pieces of a plotted channel (a gap separates two pieces).
    std::vector<QLineSeries*> SeriesOf(int channel) const;
    // The caption of a plotted channel as the legend shows it.
    QString ChannelCaption(int channel) const;
    // Starts recording into path; false (and the user told) when it cannot.
    bool StartRecording(const QString& path);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void rebuildChannels();
    void refreshCaptions();
    void redraw();
    void onSweep();
    void onSpanChosen();
    void onRecordClicked();
    void stopRecording();
    void showRecordingState();

    TDeviceNet& link_;
    const TinifilePlus* mainSettings_;
    TrendRecorder* recorder_;
    QChart* chart_;
    QChartView* view_;
    QDateTimeAxis* timeAxis_;
    QValueAxis* valueAxis_;
    QToolButton* pauseButton_;
    QToolButton* fullViewButton_;
    QToolButton* recordButton_;
    QLabel* spanLabel_;
    QComboBox* spanCombo_;
    QLabel* recordingLabel_;
    QStringList captions_;
    std::vector<std::vector<QLineSeries*>> series_; // per channel, one per segment
    bool zoomed_ = false;
    // Redrawing 64 lines of 2,000 points is the window's main cost: at most
    // once in kRedrawMs, however fast the sweeps come.
    QTimer* redrawTimer_;
    QElapsedTimer sinceRedraw_;

public:
    static constexpr int kRedrawMs = 1000;
};
