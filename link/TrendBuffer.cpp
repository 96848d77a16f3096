/*
 * Turns measured parameters into plottable numbers and keeps, per channel, a time-bounded queue of
 * slots that merge sweeps by slice. Reset sizes the channel list, Append adds one sweep to every
 * channel and trims by the newest time, and Segments splits one channel's slots into drawable
 * runs. latestMs_ and lastIntervalMs_ carry over between Append calls to detect pauses; until
 * Reset is called with channels, Append stores nothing.
 */
#include "link/TrendBuffer.h"

#include "model/TDevice.h"
#include "model/TParametr.h"
#include "util/TextUtils.h"

#include <algorithm>

namespace {

// Codes a measured value reports instead of a number (the high word of the
// 32-bit kinds): no measurement, and a channel the instrument hides.
constexpr quint16 kNoMeasurement = 31999;
constexpr quint16 kHiddenChannel = 30999;
// The slice number of a point that only breaks the line.
constexpr qint64 kBreakSlice = -1;

} // namespace

std::optional<double> PlottedValue(const TParametr& value)
{
    qint64 raw = 0;
    if (value.typ == ParType::ptMeasure) {
        const quint16 word = value.tval.wr[0];
        if (word == kNoMeasurement || word == kHiddenChannel)
            return std::nullopt;
        raw = WordToSigned(word);
    } else if (value.typ == ParType::ptMeasLong) {
        const quint16 high = value.tval.wr[1];
        if (high == kNoMeasurement || high == kHiddenChannel)
            return std::nullopt;
        raw = value.tval.i(0);
    } else {
        return std::nullopt;
    }
    // Beyond the limits the panel shows "High" or "Low", not a number.
    if (raw > value.max() || raw < value.min())
        return std::nullopt;
    // The raw integer is scaled by the decimal-point divisor: raw 1234 with mno() 100 plots as
    // 12.34.
    return double(raw) / double(value.mno());
}

QVector<int> TrendChannelIndexes(const TDevice& device)
{
    QVector<int> indexes;
    for (int i = 0; i < device.NrOfData(); ++i) {
        if (ParKinds::Measurement.contains(device.data[std::size_t(i)]->typ))
            indexes.append(i);
    }
    return indexes;
}

TrendBuffer::TrendBuffer(qint64 spanMs) : spanMs_(std::clamp(spanMs, kMinSpanMs, kMaxSpanMs)) {}

void TrendBuffer::Reset(int channels)
{
    // A negative count yields no channels; every queue is emptied and pause detection starts over.
    series_.assign(std::size_t(std::max(channels, 0)), {});
    latestMs_ = 0;
    lastIntervalMs_ = 0;
}

qint64 TrendBuffer::SliceMs() const
{
    // Example: the 60 s minimum span gives 30 ms slices, and the 24 h maximum gives 43200 ms
    // slices.
    return std::max<qint64>(1, spanMs_ / kMaxPoints);
}

void TrendBuffer::Append(qint64 atMs, const QVector<std::optional<double>>& values)
{
    if (latestMs_ > 0) {
        // A break leaves the pace unchanged: with a 1000 ms pace, a 6000 ms interval exceeds
        // max(5000, 3000) and breaks the line, and the next interval is still judged against 1000.
        const qint64 interval = atMs - latestMs_;
        // The first interval sets the pace: there is nothing to compare it with.
        if (lastIntervalMs_ > 0 && interval > std::max(kMinBreakMs, 3 * lastIntervalMs_)) {
            // A point of its own that holds no number breaks the line.
            for (std::deque<Slot>& slices : series_)
                slices.push_back({latestMs_ + 1, kBreakSlice, 0, 0});
        } else {
            lastIntervalMs_ = interval;
        }
    }
    // Slices are counted from the epoch, so sweeps within the same multiple of SliceMs share a
    // slot; the break slot's slice of -1 never matches, so the sweep after a break opens a new
    // slot.
    const qint64 slice = atMs / SliceMs();
    for (std::size_t c = 0; c < series_.size(); ++c) {
        // Channels beyond the given values count as gaps.
        const std::optional<double> value =
            c < std::size_t(values.size()) ? values[qsizetype(c)] : std::nullopt;
        std::deque<Slot>& slices = series_[c];
        // A slot is opened even for a gap, so a slice whose sweeps were all gaps becomes a NaN
        // point.
        if (slices.empty() || slices.back().slice != slice)
            slices.push_back({atMs, slice, 0, 0});
        if (value) {
            slices.back().sum += *value;
            ++slices.back().numbers;
        }
    }
    // max keeps an earlier timestamp from pulling the window back.
    latestMs_ = std::max(latestMs_, atMs);
    DropOlderThan(latestMs_ - spanMs_);
}

void TrendBuffer::SetSpanMs(qint64 spanMs)
{
    spanMs = std::clamp(spanMs, kMinSpanMs, kMaxSpanMs);
    if (spanMs == spanMs_)
        return;
    spanMs_ = spanMs;
    DropOlderThan(latestMs_ - spanMs_);
}

void TrendBuffer::DropOlderThan(qint64 limitMs)
{
    for (std::deque<Slot>& slices : series_) {
        while (!slices.empty() && slices.front().atMs < limitMs)
            slices.pop_front();
    }
}

TrendPoint TrendBuffer::PointOf(const Slot& slot)
{
    return {slot.atMs, slot.numbers > 0 ? slot.sum / slot.numbers : NAN};
}

QVector<QVector<TrendPoint>> TrendBuffer::Segments(int channel) const
{
    QVector<QVector<TrendPoint>> segments;
    if (channel < 0 || std::size_t(channel) >= series_.size())
        return segments;
    // Starting as if in a gap makes the first number open a segment; several gaps in a row
    // collapse into one split.
    bool inGap = true;
    for (const Slot& slot : series_[std::size_t(channel)]) {
        const TrendPoint point = PointOf(slot);
        if (point.IsGap()) {
            inGap = true;
            continue;
        }
        if (inGap)
            segments.append(QVector<TrendPoint>{});
        segments.back().append(point);
        inGap = false;
    }
    return segments;
}

qsizetype TrendBuffer::PointCount() const
{
    qsizetype count = 0;
    for (const auto& slices : series_)
        count += qsizetype(slices.size());
    return count;
}
