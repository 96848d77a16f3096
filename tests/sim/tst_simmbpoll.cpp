// delvo-sim driven by mbpoll, an independent Modbus master, over its
// pseudo-terminal (Modbus RTU) and over loopback TCP: reads, writes and the
// exception answers, as a real instrument of the family gives them.
//
// libmodbus names exception codes by the Modbus standard; the family uses
// code 1 for a register it has not (or cannot write), 2 for a value
// outside the limits and 3 for a function it does not know, so mbpoll
// reports them as "Illegal function", "Illegal data address" and "Illegal
// data value" respectively.
#include "SimTestSupport.h"
#include "support/SimProcess.h"

#include <QRegularExpression>
#include <QTest>

namespace {

const QString kIllegalFunction = QStringLiteral("Illegal function");      // code 1
const QString kIllegalAddress = QStringLiteral("Illegal data address");   // code 2
const QString kIllegalValue = QStringLiteral("Illegal data value");       // code 3

// The values mbpoll printed, by register: "[100]: 	7661" (signed form ignored).
QMap<int, int> printedValues(const QString& output)
{
    static const QRegularExpression line(QStringLiteral(R"(^\[(\d+)\]:\s+(-?\d+))"),
                                         QRegularExpression::MultilineOption);
    QMap<int, int> values;
    for (auto it = line.globalMatch(output); it.hasNext();) {
        const auto match = it.next();
        values.insert(match.captured(1).toInt(), match.captured(2).toInt());
    }
    return values;
}

} // namespace

class TestSimMbpoll : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void readsIdentificationAndMeasuredValues_data();
    void readsIdentificationAndMeasuredValues();
    void writtenValueReadsBack_data();
    void writtenValueReadsBack();
    void refusedRequestsGetExceptions_data();
    void refusedRequestsGetExceptions();
    void requestsForOtherAddressesAreIgnored();

private:
    // The simulator's --log output comes through the event loop.
    bool logShows(const QString& text)
    {
        return QTest::qWaitFor([&] { return sim->output().contains(text); }, 2000);
    }
    // mbpoll arguments that reach the simulator over `transport`.
    QStringList target(const QString& transport) const;

    std::unique_ptr<SimProcess> sim;
};

void TestSimMbpoll::init()
{
    sim = std::make_unique<SimProcess>();
    QVERIFY2(sim->start({"--data", sampleData(), "--type", "DT408", "--pty", "--tcp-port", "0", "--log"}),
             qPrintable(sim->error()));
}

void TestSimMbpoll::cleanup()
{
    sim.reset();
}

QStringList TestSimMbpoll::target(const QString& transport) const
{
    if (transport == QLatin1String("rtu"))
        return {"-m", "rtu", "-b", "19200", "-P", "none", "-0", sim->rtuPath()};
    return {"-m", "tcp", "-p", QString::number(sim->tcpPort()), "-0", "127.0.0.1"};
}

void TestSimMbpoll::readsIdentificationAndMeasuredValues_data()
{
    QTest::addColumn<QString>("transport");
    QTest::newRow("rtu") << "rtu";
    QTest::newRow("tcp") << "tcp";
}

void TestSimMbpoll::readsIdentificationAndMeasuredValues()
{
    QFETCH(QString, transport);
    const ProgramRun id = runMbpoll(QStringList{"-a", "1", "-t", "3", "-r", "1", "-c", "1"} + target(transport));
    QCOMPARE(id.exitCode, 0);
    QCOMPARE(printedValues(id.out).value(1), 408);

    const ProgramRun measured = runMbpoll(QStringList{"-a", "1", "-t", "3", "-r", "100", "-c", "8"} + target(transport));
    QCOMPARE(measured.exitCode, 0);
    const QMap<int, int> values = printedValues(measured.out);
    QCOMPARE(values.size(), 8);
    QSet<int> distinct;
    for (int value : values) {
        const int16_t signedValue = int16_t(value);
        QVERIFY2(signedValue >= -19999 && signedValue <= 19999, qPrintable(QString::number(signedValue)));
        distinct.insert(value);
    }
    QVERIFY2(distinct.size() > 4, "the channels draw different waves");
}

void TestSimMbpoll::writtenValueReadsBack_data()
{
    readsIdentificationAndMeasuredValues_data();
}

void TestSimMbpoll::writtenValueReadsBack()
{
    QFETCH(QString, transport);
    // "Adr" at register 12 (1..247, factory 1); mbpoll writes one value with function 6.
    const ProgramRun write = runMbpoll(QStringList{"-a", "1", "-t", "4", "-r", "12"} + target(transport) + QStringList{"17"});
    QCOMPARE(write.exitCode, 0);
    QVERIFY2(write.out.contains("Written 1 references"), qPrintable(write.out + write.err));
    const ProgramRun read = runMbpoll(QStringList{"-a", "1", "-t", "3", "-r", "12", "-c", "1"} + target(transport));
    QCOMPARE(printedValues(read.out).value(12), 17);
    QVERIFY(logShows(" 06 00 0C 00 11"));
}

void TestSimMbpoll::refusedRequestsGetExceptions_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QStringList>("request");
    QTest::addColumn<QString>("value"); // written after the target; empty for a read
    QTest::addColumn<QString>("failure");

    for (const char* transport : {"rtu", "tcp"}) {
        const QString t = QLatin1String(transport);
        QTest::addRow("%s: read across a gap", transport)
            << t << QStringList{"-t", "3", "-r", "1", "-c", "3"} << QString() << kIllegalFunction;
        QTest::addRow("%s: write a measured value", transport)
            << t << QStringList{"-t", "4", "-r", "100"} << "5" << kIllegalFunction;
        QTest::addRow("%s: write above the limit", transport)
            << t << QStringList{"-t", "4", "-r", "12"} << "248" << kIllegalAddress;
        QTest::addRow("%s: write a choice past the list", transport)
            << t << QStringList{"-t", "4", "-r", "13"} << "7" << kIllegalAddress;
        QTest::addRow("%s: read holding registers", transport)
            << t << QStringList{"-t", "4", "-r", "12", "-c", "1"} << QString() << kIllegalValue;
    }
}

void TestSimMbpoll::refusedRequestsGetExceptions()
{
    QFETCH(QString, transport);
    QFETCH(QStringList, request);
    QFETCH(QString, value);
    QFETCH(QString, failure);
    QStringList arguments = QStringList{"-a", "1"} + request + target(transport);
    if (!value.isEmpty())
        arguments << value;
    const ProgramRun run = runMbpoll(arguments);
    QVERIFY2(run.err.contains(failure), qPrintable(run.out + run.err));
    // the registers kept their factory values
    const ProgramRun read = runMbpoll(QStringList{"-a", "1", "-t", "3", "-r", "12", "-c", "2"} + target(transport));
    QCOMPARE(printedValues(read.out).value(12), 1);
    QCOMPARE(printedValues(read.out).value(13), 4);
}

void TestSimMbpoll::requestsForOtherAddressesAreIgnored()
{
    const ProgramRun foreign = runMbpoll(QStringList{"-a", "2", "-t", "3", "-r", "1", "-c", "1"} + target("rtu"));
    QVERIFY(foreign.exitCode != 0);
    QVERIFY2(foreign.err.contains("timed out"), qPrintable(foreign.err));
    QVERIFY(logShows("ramka do innego urządzenia (2) pominięta"));
    const ProgramRun own = runMbpoll(QStringList{"-a", "1", "-t", "3", "-r", "1", "-c", "1"} + target("rtu"));
    QCOMPARE(printedValues(own.out).value(1), 408);
}

QTEST_GUILESS_MAIN(TestSimMbpoll)
#include "tst_simmbpoll.moc"
