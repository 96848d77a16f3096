// The trend's numbers and the measurement record, without an instrument:
// which values plot as which number and which are gaps, how the buffer
// merges, drops, breaks and bounds its points, and the CSV's exact text.
#include "link/MeasurementCsv.h"
#include "link/TrendBuffer.h"
#include "model/TDevice.h"
#include "model/TParametr.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

struct MeasuredValue
{
    ParType kind;
    QList<quint16> words; // register order
    int dotstate;         // fixed decimal places (dotstate 0..3 name them directly)
};

// Appends a data entry of the given kind, sets its decimal places and copies the words into
// tval.wr in the order given, so the list must not hold more words than wr has room for.
TParametr* AddValue(TDevice& device, const MeasuredValue& v)
{
    TParametr* p = device.AppendDataEntry(v.kind);
    p->dotstate = v.dotstate;
    for (int k = 0; k < v.words.size(); ++k)
        p->tval.wr[std::size_t(k)] = v.words[k];
    return p;
}

// One entry per channel, in channel order; std::nullopt stands for a gap in that sweep.
QVector<std::optional<double>> Values(std::initializer_list<std::optional<double>> values)
{
    return QVector<std::optional<double>>(values);
}

// Lengths of the unbroken runs the buffer keeps for one channel, oldest first; a gap or a pause
// between sweeps starts a new run.
QList<int> SegmentSizes(const TrendBuffer& buffer, int channel)
{
    QList<int> sizes;
    for (const auto& segment : buffer.Segments(channel))
        sizes.append(int(segment.size()));
    return sizes;
}

} // namespace

// Lets MeasuredValue be a column type for QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(MeasuredValue)

class TestTrend : public QObject
{
    Q_OBJECT
private slots:
    void plottedValues_data();
    void plottedValues();
    void onlyMeasurementsAreTrendChannels();
    void gapsSplitTheLine();
    void sweepsFarApartAreNotJoined();
    void pointsStayBoundedWithinTheWindow();
    void narrowingTheWindowDropsWhatFallsOutside();
    void csvFileIsUtf8WithCrLfAndCountsItsRows();
};

void TestTrend::plottedValues_data()
{
    QTest::addColumn<MeasuredValue>("value");
    QTest::addColumn<double>("plotted"); // NaN: a gap

    QTest::newRow("whole number") << MeasuredValue{ParType::ptMeasure, {215}, 0} << 215.0;
    QTest::newRow("one decimal") << MeasuredValue{ParType::ptMeasure, {215}, 1} << 21.5;
    // 65526 read as a signed word is -10, and one decimal place makes it -1.0.
    QTest::newRow("negative word") << MeasuredValue{ParType::ptMeasure, {65526}, 1} << -1.0;
    QTest::newRow("no measurement 31999")
        << MeasuredValue{ParType::ptMeasure, {31999}, 0} << qQNaN();
    QTest::newRow("hidden channel 30999")
        << MeasuredValue{ParType::ptMeasure, {30999}, 0} << qQNaN();
    QTest::newRow("above the limit: High")
        << MeasuredValue{ParType::ptMeasure, {30000}, 0} << qQNaN();
    // The first word is the low one: 0x0001 * 65536 + 0x86A0 = 100000, and two decimal places give
    // 1000.0.
    QTest::newRow("32-bit value") << MeasuredValue{ParType::ptMeasLong, {0x86A0, 0x0001}, 2}
                                  << 1000.0;
    QTest::newRow("32-bit hidden channel")
        << MeasuredValue{ParType::ptMeasLong, {0, 30999}, 0} << qQNaN();
    QTest::newRow("32-bit no measurement")
        << MeasuredValue{ParType::ptMeasLong, {5, 31999}, 0} << qQNaN();
    QTest::newRow("not a measurement") << MeasuredValue{ParType::ptOutputState, {1}, 0} << qQNaN();
}

void TestTrend::plottedValues()
{
    QFETCH(MeasuredValue, value);
    QFETCH(double, plotted);
    TDevice device;
    TParametr* p = AddValue(device, value);
    // The limits are set for every row: 9999 puts the 30000 row above the upper limit, and 999999
    // keeps the 32-bit row's 1000.0 inside it.
    p->tmin = IntValRec::fromI64(-19999);
    p->tmax = IntValRec::fromI64(value.kind == ParType::ptMeasLong ? 999999 : 9999);
    const auto result = PlottedValue(*p);
    if (std::isnan(plotted)) {
        // On failure the message shows the parameter's text form, so a wrong row can be read
        // straight from the log.
        QVERIFY2(!result, qPrintable(p->vals()));
        return;
    }
    QVERIFY(result);
    QCOMPARE(*result, plotted);
}

void TestTrend::onlyMeasurementsAreTrendChannels()
{
    TDevice device;
    AddValue(device, {ParType::ptMeasure, {1}, 0});
    AddValue(device, {ParType::ptOutputState, {1}, 0});
    AddValue(device, {ParType::ptMeasLong, {1, 0}, 0});
    AddValue(device, {ParType::ptRTC, {0, 0, 0}, 0});
    // Indexes count data entries in the order they were appended: entries 0 and 2 are the 16- and
    // 32-bit measurements, and the output state and the clock are left out.
    QCOMPARE(TrendChannelIndexes(device), (QVector<int>{0, 2}));
}

void TestTrend::gapsSplitTheLine()
{
    TrendBuffer buffer;
    buffer.Reset(2);
    const qint64 t0 = 1'700'000'000'000;
    buffer.Append(t0, Values({1.0, std::nullopt}));
    buffer.Append(t0 + 300, Values({2.0, std::nullopt}));
    buffer.Append(t0 + 600, Values({std::nullopt, std::nullopt}));
    buffer.Append(t0 + 900, Values({4.0, 7.0}));
    // Channel 0 reads 1, 2, gap, 4: the gap closes the first run of two and the 4.0 opens a second
    // run of one.
    QCOMPARE(SegmentSizes(buffer, 0), (QList<int>{2, 1}));
    QCOMPARE(buffer.Segments(0).last().first().value, 4.0);
    // Channel 1 has gaps until the last sweep, and the leading gaps leave no empty run ahead of
    // its single point.
    QCOMPARE(SegmentSizes(buffer, 1), QList<int>{1});
    // 8 is four sweeps times two channels, which is more than the four values that are plotted, so
    // gap entries are counted as well.
    QCOMPARE(buffer.PointCount(), 8);
}

void TestTrend::sweepsFarApartAreNotJoined()
{
    TrendBuffer buffer(10 * TrendBuffer::kMinSpanMs);
    buffer.Reset(1);
    qint64 t = 1'700'000'000'000;
    for (int i = 0; i < 5; ++i, t += 300)
        buffer.Append(t, Values({double(i)}));
    // After the loop t is already 300 ms past the last sweep, so the pause between the two bursts
    // is kMinBreakMs + 300 ms.
    t += TrendBuffer::kMinBreakMs; // the link paused
    for (int i = 0; i < 3; ++i, t += 300)
        buffer.Append(t, Values({double(i)}));
    QCOMPARE(SegmentSizes(buffer, 0), (QList<int>{5, 3}));
    // A slow period is no pause: ten seconds apart, every time.
    TrendBuffer slow(10 * TrendBuffer::kMinSpanMs);
    slow.Reset(1);
    for (int i = 0; i < 4; ++i)
        slow.Append(t + i * 10'000, Values({1.0}));
    QCOMPARE(SegmentSizes(slow, 0), QList<int>{4});
}

void TestTrend::pointsStayBoundedWithinTheWindow()
{
    // A window of kMinSpanMs, which is one minute, as the 61 points at one-second spacing in the
    // narrowing test show.
    TrendBuffer buffer(TrendBuffer::kMinSpanMs);
    buffer.Reset(3);
    const qint64 t0 = 1'700'000'000'000;
    // Ten minutes of sweeps every 10 ms into a one-minute window.
    for (qint64 t = 0; t < 10 * 60'000; t += 10)
        buffer.Append(t0 + t, Values({1.0, 2.0, 3.0}));
    // 60,000 sweeps across three channels would overflow any fixed store, so the buffer has to
    // merge points to stay within kMaxPoints + 1 per channel.
    QVERIFY(buffer.PointCount() <= 3 * (TrendBuffer::kMaxPoints + 1));
    const auto segment = buffer.Segments(1).first();
    QVERIFY(segment.first().atMs >= buffer.LatestMs() - TrendBuffer::kMinSpanMs);
    // The newest value of channel 1 has to survive merging unchanged.
    QCOMPARE(segment.last().value, 2.0);
}

void TestTrend::narrowingTheWindowDropsWhatFallsOutside()
{
    TrendBuffer buffer(10 * TrendBuffer::kMinSpanMs);
    buffer.Reset(1);
    const qint64 t0 = 1'700'000'000'000;
    for (qint64 t = 0; t < 2 * TrendBuffer::kMinSpanMs; t += 1000)
        buffer.Append(t0 + t, Values({double(t / 1000)}));
    // 120 one-second sweeps over 2 * kMinSpanMs, holding the values 0 to 119.
    QCOMPARE(buffer.PointCount(), 120);
    buffer.SetSpanMs(TrendBuffer::kMinSpanMs);
    // The newest sweep is at 119 s, and one minute back is 59 s, so the points 59 through 119
    // remain: 61 of them.
    QCOMPARE(buffer.PointCount(), 61); // one minute back from the newest sweep
    QCOMPARE(buffer.Segments(0).first().first().value, 59.0);
    buffer.SetSpanMs(1); // held at one minute
    QCOMPARE(buffer.SpanMs(), TrendBuffer::kMinSpanMs);
    // Wider again: nothing older comes back, and new sweeps go on at the coarser step.
    buffer.SetSpanMs(TrendBuffer::kMaxSpanMs);
    for (qint64 t = 0; t < 60'000; t += 1000)
        buffer.Append(t0 + 2 * TrendBuffer::kMinSpanMs + t, Values({1.0}));
    // With 61 old points plus 60 new sweeps, any count below 121 shows that the new sweeps were
    // merged at the step of the wider window.
    QVERIFY(buffer.PointCount() < 61 + 60);
}

void TestTrend::csvFileIsUtf8WithCrLfAndCountsItsRows()
{
    TDevice device;
    TParametr* flow = AddValue(device, {ParType::ptMeasure, {125}, 1});
    flow->title = QStringLiteral("Przepływ, \"wlot\"");
    flow->munit = QStringLiteral("m³/h");
    // The upper limit keeps the raw 125 inside range, so with one decimal place it is written as
    // 12.5.
    flow->tmax = IntValRec::fromI64(9999);
    TParametr* hidden = AddValue(device, {ParType::ptMeasure, {30999}, 0});
    hidden->title = QStringLiteral("Pomiar2");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("record.csv"));
    MeasurementCsvFile file;
    QCOMPARE(file.Open(path, device), QString());
    const QDateTime at(QDate(2024, 3, 7), QTime(14, 5, 9, 120), Qt::OffsetFromUTC, 3600);
    QCOMPARE(file.Append(device, at), QString());
    QCOMPARE(file.Append(device, at.addMSecs(300)), QString());
    QCOMPARE(file.Rows(), 2);
    file.Close();

    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The title holds a comma and quotes, so the header field is quoted, with the inner quotes
    // doubled and the unit in brackets. The 30999 entry is written as four spaces. The offset of
    // 3600 s appears as +01:00, milliseconds are kept, and every line ends in CRLF.
    const QByteArray expected = QStringLiteral("time,\"Przepływ, \"\"wlot\"\" [m³/h]\",Pomiar2\r\n"
                                               "2024-03-07T14:05:09.120+01:00,12.5,    \r\n"
                                               "2024-03-07T14:05:09.420+01:00,12.5,    \r\n")
                                    .toUtf8();
    QCOMPARE(written.readAll(), expected);
    // SizeBytes counts UTF-8 bytes, not characters; ł and ³ each take more than one byte, so the
    // two counts differ here.
    QCOMPARE(file.SizeBytes(), qint64(expected.size()));
    // Opening a file in a folder that does not exist returns non-empty error text, not a crash.
    QVERIFY(!file.Open(dir.filePath(QStringLiteral("missing/record.csv")), device).isEmpty());
}

QTEST_GUILESS_MAIN(TestTrend)
#include "tst_trend.moc"
