// Every instrument of the sample family becomes a simulator instrument the
// way its description says: identification, factory values, write limits
// (including limits that follow other registers), channels, alarms, texts.
#include "GeneratedInstrument.h"
#include "model/TDevice.h"
#include "sim/InstrumentLoader.h"
#include "support/RecordingMessages.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Picks the instrument by its identification code when a code is given, otherwise by type name,
// using the build's data folder.
LoadedInstrument load(SimInstrument& instrument, const QString& type, std::optional<int> code = {})
{
    SimOptions options;
    options.dataFolder = QStringLiteral(DELVO_DATA_DIR);
    if (code)
        options.idCode = code;
    else
        options.typeName = type;
    return loadInstrument(options, instrument);
}

// Sends a function 6 single-register write to unit 1. The result is the exception code, or nullopt
// when the write is accepted.
std::optional<uint8_t> writeRefusal(SimInstrument& instrument, uint16_t address, uint16_t word)
{
    return instrument.handle({1, 6, address, word}).exception;
}

} // namespace

class TestSimLoader : public QObject
{
    Q_OBJECT
private slots:
    void everySampleInstrumentLoads_data();
    void everySampleInstrumentLoads();
    void codesFromSixteenBitsUpAreFoundAsNegativeKeys_data();
    void codesFromSixteenBitsUpAreFoundAsNegativeKeys();
    void writeLimitsFollowTheDescription();
    void decimalPointFollowsTheInputType();
    void thirtyTwoBitLimitsAreJudgedOnTheLowWord();
    void generatedInstrumentLoads_data();
    void generatedInstrumentLoads();
};

void TestSimLoader::everySampleInstrumentLoads_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("idRegister");
    QTest::addColumn<int>("idWord");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("alarms");
    QTest::addColumn<QString>("namesFile");
    QTest::addColumn<int>("textParameters");
    QTest::addColumn<QString>("netBios");

    // An empty names file or NetBIOS column means the type has none. DR102 is the only row
    // identified outside register 1.
    QTest::newRow("DT408") << "DT408" << 1 << 408 << 8 << 4 << "nazwy.ini" << 2 << "";
    QTest::newRow("DA404E") << "DA404E" << 1 << 404 << 4 << 4 << "names.ini" << 0 << "DA404E";
    QTest::newRow("DT416T") << "DT416T" << 1 << 0xA014 << 16 << 8 << "names.ini" << 11 << "DT416T";
    QTest::newRow("DR102") << "DR102" << 200 << 102 << 2 << 2 << "" << 0 << "";
}

void TestSimLoader::everySampleInstrumentLoads()
{
    QFETCH(QString, type);
    QFETCH(int, idRegister);
    QFETCH(int, idWord);
    QFETCH(int, channels);
    QFETCH(int, alarms);
    QFETCH(QString, namesFile);
    QFETCH(int, textParameters);
    QFETCH(QString, netBios);
    RecordingMessages messages;
    SimInstrument instrument;

    const LoadedInstrument loaded = load(instrument, type);

    QVERIFY2(loaded.setup, qPrintable(loaded.error));
    // A sample must load with no warnings and no recorded messages.
    QCOMPARE(loaded.setup->warnings, QStringList());
    QCOMPARE(messages.messages, QStringList());
    QCOMPARE(loaded.setup->typeName, type);
    QCOMPARE(int(loaded.setup->idRegister), idRegister);
    // A function 4 read of one register at the identification address must return the type's code.
    QCOMPARE(instrument.handle({1, 4, uint16_t(idRegister), 1}).words, QVector<uint16_t>{uint16_t(idWord)});
    QCOMPARE(instrument.texts().channels.size(), channels);
    QCOMPARE(instrument.liveValues().alarmCount(), alarms);
    QCOMPARE(loaded.setup->namesFile ? loaded.setup->namesFile->fileName : QString(), namesFile);
    QCOMPARE(instrument.texts().iniTexts.size(), textParameters);
    QCOMPARE(instrument.texts().netBiosName, netBios);
}

void TestSimLoader::codesFromSixteenBitsUpAreFoundAsNegativeKeys_data()
{
    QTest::addColumn<int>("code");
    // 40980 is 0xA014. As a signed 16-bit value it is 40980 - 65536 = -24556, the other row.
    QTest::newRow("as the register holds it") << 40980;
    QTest::newRow("as the table lists it") << -24556;
}

void TestSimLoader::codesFromSixteenBitsUpAreFoundAsNegativeKeys()
{
    QFETCH(int, code);
    SimInstrument instrument;
    // With a code given, the empty type name is ignored and the search goes by code.
    const LoadedInstrument loaded = load(instrument, {}, code);
    QVERIFY2(loaded.setup, qPrintable(loaded.error));
    QCOMPARE(loaded.setup->typeName, QStringLiteral("DT416T"));
    QCOMPARE(instrument.handle({1, 4, 1, 1}).words, QVector<uint16_t>{0xA014});
}

void TestSimLoader::writeLimitsFollowTheDescription()
{
    SimInstrument instrument;
    QVERIFY(load(instrument, "DR102").setup);
    // Factory values: SP1 500, Func1 0 (heating), Flt 50.
    QCOMPARE(instrument.handle({1, 4, 20, 1}).words, QVector<uint16_t>{500});
    QCOMPARE(instrument.handle({1, 4, 13, 1}).words, QVector<uint16_t>{50});
    // Dly1 counts minutes (factor 60) up to 5940 s.
    QCOMPARE(writeRefusal(instrument, 23, 99), std::nullopt);
    QCOMPARE(writeRefusal(instrument, 23, 100), std::optional<uint8_t>(2));
    // Func1 has four choices.
    QCOMPARE(writeRefusal(instrument, 22, 3), std::nullopt);
    QCOMPARE(writeRefusal(instrument, 22, 4), std::optional<uint8_t>(2));
    // Corr -100..100, a signed word.
    QCOMPARE(writeRefusal(instrument, 12, uint16_t(-100)), std::nullopt);
    QCOMPARE(writeRefusal(instrument, 12, uint16_t(-101)), std::optional<uint8_t>(2));
    // Measured values and the identification register are not writable.
    QCOMPARE(writeRefusal(instrument, 0, 1), std::optional<uint8_t>(1));
    QCOMPARE(writeRefusal(instrument, 200, 1), std::optional<uint8_t>(1));
}

void TestSimLoader::decimalPointFollowsTheInputType()
{
    // DT408 channel 1: Input1 (register 200) chooses the input, dot1
    // (register 201, 0..3) its decimal places; a temperature input allows 1.
    SimInstrument instrument;
    QVERIFY(load(instrument, "DT408").setup);
    QCOMPARE(instrument.handle({1, 4, 200, 1}).words, QVector<uint16_t>{1}); // Pt100
    // Two decimal places are refused while Input1 is a temperature. After Input1 becomes 10, the
    // same write passes, but 4 is still past 0..3.
    QCOMPARE(writeRefusal(instrument, 201, 2), std::optional<uint8_t>(2));
    QCOMPARE(writeRefusal(instrument, 200, 10), std::nullopt); // 4-20 mA
    QCOMPARE(writeRefusal(instrument, 201, 2), std::nullopt);
    QCOMPARE(writeRefusal(instrument, 201, 4), std::optional<uint8_t>(2));
}

void TestSimLoader::thirtyTwoBitLimitsAreJudgedOnTheLowWord()
{
    // DA404E Lo1 (registers 202, 203): -999999..999999, written high word first.
    SimInstrument instrument;
    QVERIFY(load(instrument, "DA404E").setup);
    // The factory value 400 sits in 202 with 0 in 203, so 202 is the low word and 203 the high
    // word.
    QCOMPARE(instrument.handle({1, 4, 202, 2}).words, (QVector<uint16_t>{400, 0}));
    // The high word is accepted on its own. The low word then completes the value that is judged:
    // 0x000F4240 is 1000000 and is refused.
    QCOMPARE(writeRefusal(instrument, 203, 0x000F), std::nullopt);
    QCOMPARE(writeRefusal(instrument, 202, 0x4240), std::optional<uint8_t>(2)); // 1000000
    QCOMPARE(writeRefusal(instrument, 202, 0x423F), std::nullopt);              // 999999
    // 0xFFF0 with the stored low word 0x423F would make -1031617, beyond the limit, yet the
    // high-word write passes because only the low-word write is checked. 0xFFF0BDC1 is then
    // -999999.
    QCOMPARE(writeRefusal(instrument, 203, 0xFFF0), std::nullopt);
    QCOMPARE(writeRefusal(instrument, 202, 0xBDC1), std::nullopt);              // -999999
}

void TestSimLoader::generatedInstrumentLoads_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("parameters");
    QTest::addColumn<int>("firstChannel");

    QTest::newRow("the full-read benchmark's 1000 parameters") << 1 << 1000 << 50;
    QTest::newRow("64 channels for the polling benchmark") << 64 << 100 << 10000;
}

void TestSimLoader::generatedInstrumentLoads()
{
    QFETCH(int, channels);
    QFETCH(int, parameters);
    QFETCH(int, firstChannel);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    GeneratedInstrument generated;
    generated.typeName = QStringLiteral("GEN");
    generated.typeCode = 777;
    generated.channels = channels;
    generated.parameters = parameters;
    // An empty string means the files were written.
    QCOMPARE(writeGeneratedInstrument(folder.path(), generated), QString());
    RecordingMessages messages;

    // The program reads it in both languages without a word.
    for (const QString lang : {"pl", "en"}) {
        TDevice device;
        device.lang = lang;
        QVERIFY(device.NameDeviceIDRead(folder.filePath("devicecfg/dv_id"), 777));
        QVERIFY(device.ReadDeviceFromXML(folder.filePath("devicecfg/"), ParTypeSet::all()));
        QCOMPARE(device.NrOfMeas(), channels);
        // A multi-channel instrument counts two extra parameters per channel on top of the
        // generated ones: 100 + 2 × 64 = 228 for the second row.
        QCOMPARE(device.NrOfPar(), parameters + (channels > 1 ? 2 * channels : 0));
        if (lang == QLatin1String("en"))
            QCOMPARE(device.data[0]->title, channels > 1 ? QStringLiteral("Measurement 1") : QStringLiteral("Measurement"));
    }
    QCOMPARE(messages.messages, QStringList());

    // The simulator serves it.
    SimInstrument instrument;
    SimOptions options;
    options.dataFolder = folder.path();
    options.typeName = QStringLiteral("GEN");
    const LoadedInstrument loaded = loadInstrument(options, instrument);
    QVERIFY2(loaded.setup, qPrintable(loaded.error));
    QCOMPARE(loaded.setup->warnings, QStringList());
    QCOMPARE(instrument.handle({1, 4, 1, 1}).words, QVector<uint16_t>{777});
    QCOMPARE(instrument.texts().channels.size(), channels);
    const RegisterReply values = instrument.handle({1, 4, uint16_t(firstChannel), uint16_t(channels)});
    QCOMPARE(values.words.size(), channels);
    // Parameter registers start at 100 and each holds its own number. The last one, at 99 +
    // parameters, holds parameters; for example, register 1099 holds 1000.
    QCOMPARE(instrument.handle({1, 4, 100, 1}).words, QVector<uint16_t>{1});
    QCOMPARE(instrument.handle({1, 4, uint16_t(99 + parameters), 1}).words,
             QVector<uint16_t>{uint16_t(parameters)});
    // A names file exists only when there is more than one channel.
    QCOMPARE(loaded.setup->namesFile.has_value(), channels > 1);
}

QTEST_GUILESS_MAIN(TestSimLoader)
#include "tst_simloader.moc"
