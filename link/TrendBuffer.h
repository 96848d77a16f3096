// The points of the live trend: for each measured value of the instrument
// (kinds ptMeasure and ptMeasLong) the numbers of the sweeps inside the
// time window, in bounded memory.
//
// A time window of span S keeps at most kMaxPoints points per channel:
// sweeps that fall into the same slice of S / kMaxPoints are merged into one
// point holding their mean, and points older than S are dropped. A value
// the instrument marks as not a number (no measurement "----", a hidden
// channel's four blanks, "High", "Low") is a gap, never a zero: a point
// whose sweeps were all gaps is a gap. Sweeps far apart (the link paused for
// a parameter read, the instrument silent for a while: more than
// kMinBreakMs and three times the interval before) are not joined by a
// line either. Changing the window keeps the points there are: a narrower
// one drops what falls outside it, a wider one goes on at its coarser step
// (nothing older than the narrower window was kept); either way a channel
// holds at most twice kMaxPoints.
#pragma once

#include <QString>
#include <QVector>

#include <cmath>
#include <deque>
#include <optional>

class TDevice;
class TParametr;

// The number a measured value shows, or nullopt when it shows no number.
std::optional<double> PlottedValue(const TParametr& value);

// Positions in the data list of the values a trend plots.
QVector<int> TrendChannelIndexes(const TDevice& device);

struct TrendPoint
{
    qint64 atMs = 0;    // the slice's first sweep, ms since the epoch
    double value = NAN; // NaN: a gap
    bool IsGap() const { return std::isnan(value); }
};

class TrendBuffer
{
public:
    static constexpr int kMaxPoints = 2000;
    static constexpr qint64 kMinSpanMs = 60'000;
    static constexpr qint64 kMaxSpanMs = 24 * 3'600'000LL;
    static constexpr qint64 kMinBreakMs = 5'000;

    explicit TrendBuffer(qint64 spanMs = kMinSpanMs);

    // Starts anew with this many channels (a new instrument).
    void Reset(int channels);
    int Channels() const { return int(series_.size()); }
    // One sweep: a value (or gap) per channel, at atMs.
    void Append(qint64 atMs, const QVector<std::optional<double>>& values);
    // Held between kMinSpanMs and kMaxSpanMs.
    void SetSpanMs(qint64 spanMs);
    qint64 SpanMs() const { return spanMs_; }
    qint64 LatestMs() const { return latestMs_; }

    // The points of a channel, oldest first; each run of numbers between
    // gaps is one segment (gaps themselves are left out).
    QVector<QVector<TrendPoint>> Segments(int channel) const;
    // Points (gaps included) held for all channels together.
    qsizetype PointCount() const;

private:
    struct Slot
    {
        qint64 atMs = 0;
        qint64 slice = 0;
        double sum = 0;
        int numbers = 0;
    };
    qint64 SliceMs() const;
    void DropOlderThan(qint64 limitMs);
    static TrendPoint PointOf(const Slot& slot);

    qint64 spanMs_;
    qint64 latestMs_ = 0;
    qint64 lastIntervalMs_ = 0;
    std::deque<std::deque<Slot>> series_;
};
