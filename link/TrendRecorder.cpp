/*
 * Feeds the link's completed sweeps into a TrendBuffer and, while a file is open, into the CSV
 * recording. A new description on channel 0 picks the plotted positions again, resets the buffer
 * and closes any open recording; each completed sweep that arrives while not paused is stamped
 * with clock_ and stored.
 */
#include "link/TrendRecorder.h"

#include "link/TDeviceNet.h"

TrendRecorder::TrendRecorder(TDeviceNet& link, QObject* parent, Clock clock)
    : QObject(parent), link_(link),
      clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
    connect(&link_, &TDeviceNet::measurementRowsChanged, this,
            &TrendRecorder::onMeasurementRowsChanged);
    connect(&link_, &TDeviceNet::UM_MeasStep, this, &TrendRecorder::onMeasStep);
    // Picks up a description that was loaded before this object existed.
    onMeasurementRowsChanged(0);
}

void TrendRecorder::onMeasurementRowsChanged(int channelIndex)
{
    // Only the first link channel's rows drive the trend.
    if (channelIndex != 0 || link_.ch.empty())
        return;
    channels_ = TrendChannelIndexes(link_.channel());
    buffer_.Reset(int(channels_.size()));
    emit channelsChanged();
    if (csv_.IsOpen()) {
        csv_.Close();
        emit recordingEnded();
    }
}

void TrendRecorder::onMeasStep()
{
    const TChannel& c = link_.channel();
    // Every stored value is announced; the sweep is complete when the
    // channel waits for the next monitoring tick.
    if (paused_ || c.state != ChState::chWait)
        return;
    const QDateTime now = clock_();
    QVector<std::optional<double>> values;
    values.reserve(channels_.size());
    for (const int index : std::as_const(channels_)) {
        // Positions past the data list become gaps, which keeps values aligned with channels_.
        values.append(index < c.NrOfData() ? PlottedValue(*c.data[std::size_t(index)])
                                           : std::nullopt);
    }
    buffer_.Append(now.toMSecsSinceEpoch(), values);
    if (csv_.IsOpen()) {
        if (const QString error = csv_.Append(c, now); !error.isEmpty())
            emit recordingFailed(error);
    }
    emit sweepStored();
}

QString TrendRecorder::StartRecording(const QString& path)
{
    return csv_.Open(path, link_.channel());
}

void TrendRecorder::StopRecording()
{
    csv_.Close();
}
