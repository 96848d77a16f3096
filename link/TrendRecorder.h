// What the trend window shows and records, without widgets: after every
// complete sweep of the link (the last measured value stored, the channel
// waiting for the next tick) the measured values go into the trend's
// buffer and, while recording, one row into the CSV file.
//
// The buffer follows the instrument: a new description (another
// instrument, a reconnect) starts it anew with its channels, and ends a
// recording whose columns were the last description's.
#pragma once

#include "link/MeasurementCsv.h"
#include "link/TrendBuffer.h"

#include <QObject>
#include <QStringList>

#include <functional>

class TDeviceNet;

class TrendRecorder : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // clock stamps the sweeps (the computer's local time by default).
    explicit TrendRecorder(TDeviceNet& link, QObject* parent = nullptr, Clock clock = {});

    const TrendBuffer& Buffer() const { return buffer_; }
    void SetSpanMs(qint64 spanMs) { buffer_.SetSpanMs(spanMs); }
    // While paused, sweeps are neither plotted nor recorded.
    void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }

    // Positions in the data list of the plotted values.
    const QVector<int>& ChannelIndexes() const { return channels_; }

    // Starts recording into path (emptied, header written); an empty text
    // on success, else why not.
    QString StartRecording(const QString& path);
    void StopRecording();
    const MeasurementCsvFile& Recording() const { return csv_; }

signals:
    // The plotted channels changed (a description was loaded).
    void channelsChanged();
    // A sweep was stored (and recorded, when recording).
    void sweepStored();
    // Recording stopped by itself: the file could not be written.
    void recordingFailed(const QString& reason);
    // Recording stopped because another description was loaded: the file's
    // columns are the last instrument's.
    void recordingEnded();

private:
    void onMeasurementRowsChanged(int channelIndex);
    void onMeasStep();

    TDeviceNet& link_;
    Clock clock_;
    TrendBuffer buffer_;
    QVector<int> channels_;
    MeasurementCsvFile csv_;
    bool paused_ = false;
};
