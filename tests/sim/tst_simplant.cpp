// A plant file makes a virtual instrument look installed somewhere: channel
// names and units as the instrument serves them, text parameters, preset
// settings, and the levels its processes hold. What does not fit the
// instrument is refused with one line naming the file.
#include "sim/InstrumentLoader.h"
#include "support/RecordingMessages.h"
#include "util/CodePage1250.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Loads one instrument type with a plant file written into the test folder. It runs on a fixed
// wall clock, and the test sets the elapsed time itself.
struct PlantRun
{
    SimInstrument instrument;
    // Milliseconds since start as the instrument sees them. Tests move this value forward by hand.
    qint64 elapsedMs = 0;
    // Filled by loadInstrument in the constructor. An empty setup means the load failed, and error
    // holds the reason.
    LoadedInstrument loaded;
    // Always folder/plant.ini, the path every refusal message names.
    QString plantPath;

    // `plant`: the file's text, written as UTF-8 with a byte order mark;
    // a null string: no file at all.
    PlantRun(const QTemporaryDir& folder, const QString& type, const QString& plant)
        : plantPath(folder.filePath(QStringLiteral("plant.ini")))
    {
        // A file left by an earlier row is removed first, so a null plant really means there is no
        // file.
        QFile::remove(plantPath);
        if (!plant.isNull()) {
            QFile file(plantPath);
            if (file.open(QIODevice::WriteOnly))
                file.write("\xEF\xBB\xBF" + plant.toUtf8());
        }
        // Wall time is fixed and elapsed time comes from elapsedMs, so the served values depend
        // only on what the test sets.
        instrument.setTimeSource([] { return QDateTime(QDate(2024, 5, 6), QTime(7, 0)); },
                                 [this] { return elapsedMs; });
        SimOptions options;
        options.dataFolder = QStringLiteral(DELVO_DATA_DIR);
        options.typeName = type;
        // A fixed seed keeps the simulated values the same on every run.
        options.seed = 3;
        options.plantFile = plantPath;
        loaded = loadInstrument(options, instrument);
    }

    // A function 4 read of count registers from unit 1; only the words are returned.
    QVector<uint16_t> read(uint16_t address, int count = 1)
    {
        return instrument.handle({1, 4, address, uint16_t(count)}).words;
    }
};

// Lines of a text the instrument serves (Windows-1250, CR LF).
QStringList servedLines(const QByteArray& text)
{
    return CodePage1250::decode(text).split(QStringLiteral("\r\n"));
}

} // namespace

class TestSimPlant : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void plantNamesTheChannels_data();
    void plantNamesTheChannels();
    void plantPresetsTextsAndSettings_data();
    void plantPresetsTextsAndSettings();
    void plantSetsLevelsOnScaledInputs();
    void badPlantIsRefusedWithOneLine_data();
    void badPlantIsRefusedWithOneLine();
    void demoPlantsFitTheirInstruments_data();
    void demoPlantsFitTheirInstruments();

private:
    QTemporaryDir folder;
};

void TestSimPlant::init()
{
    QVERIFY(folder.isValid());
}

void TestSimPlant::plantNamesTheChannels_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("plant");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("netBios");

    // [chan16] and its name key are in lower case to check case-insensitive matching. Channel 2 is
    // left out on purpose.
    const QString hub = "[Chan1]\nName=Piec 1\nUnit=°C\n[chan16]\nname=Na "
                        "zewnątrz\n[EtherNet]\nNetBIOSName=PIECOWNIA\n";
    QTest::newRow("named channel") << "DT416T" << hub << 1 << "Piec 1"
                                   << "°C"
                                   << "PIECOWNIA";
    QTest::newRow("names compare without regard to case") << "DT416T" << hub << 16 << "Na zewnątrz"
                                                          << "°C"
                                                          << "PIECOWNIA";
    // Channel 2 keeps its default name, Pomiar2, and its default unit.
    QTest::newRow("a channel left out keeps its name") << "DT416T" << hub << 2 << "Pomiar2"
                                                       << "°C"
                                                       << "PIECOWNIA";
    // DT408 serves °C as *C and has no NetBIOS name.
    QTest::newRow("the instrument writes its degree sign as *")
        << "DT408"
        << "[Chan2]\nName=Suszarnia\nUnit=°C\n"
        << 2 << "Suszarnia"
        << "*C"
        << "";
    QTest::newRow("a humidity in a 32-bit module") << "DA404E"
                                                   << "[Chan4]\nName=Hala A\nUnit=%RH\n"
                                                   << 4 << "Hala A"
                                                   << "%RH"
                                                   << "DA404E";
}

void TestSimPlant::plantNamesTheChannels()
{
    QFETCH(QString, type);
    QFETCH(QString, plant);
    QFETCH(int, channel);
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(QString, netBios);
    RecordingMessages messages;
    PlantRun run(folder, type, plant);
    QVERIFY2(run.loaded.setup, qPrintable(run.loaded.error));

    const ChannelText expected{name, unit};
    // texts().channels is zero-based, so channel n sits at n - 1.
    QCOMPARE(run.instrument.texts().channels.value(channel - 1), expected);
    QCOMPARE(run.instrument.texts().netBiosName, netBios);
    // What the names requests over TCP and UDP answer with.
    const QStringList served = servedLines(run.instrument.channelNamesText());
    QCOMPARE(served.value(2 * (channel - 1)), name);
    QCOMPARE(served.value(2 * (channel - 1) + 1), unit);
    QCOMPARE(messages.messages, QStringList());
}

void TestSimPlant::plantPresetsTextsAndSettings_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("plant");
    QTest::addColumn<int>("address");
    QTest::addColumn<QVector<uint16_t>>("words");
    QTest::addColumn<QStringList>("groupNames"); // the first lines served

    // Registers 300..302 hold AlSrc1=1, an untouched 0 and AlSet1=8600. The next column gives the
    // default first four lines of the group texts.
    QTest::newRow("a choice and a threshold")
        << "DT416T"
        << "[Parameters]\nAlSrc1=1\nAlSet1=8600\n"
        << 300 << QVector<uint16_t>{1, 0, 8600} << QStringList{"admin", "", "5", "Grupa 1"};
    // WWW/Odswiezanie and Grupa1/Nazwa replace the third and fourth of those default lines.
    QTest::newRow("text parameters by section and key")
        << "DT416T"
        << "[WWW]\nOdswiezanie=10\n[Grupa1]\nNazwa=Piece\n"
        << 300 << QVector<uint16_t>{0} << QStringList{"admin", "", "10", "Piece"};
    // -500 is 0xFFFFFE0C, stored low word first at 216 and high word at 217. $3E8 is hexadecimal
    // for 1000 and goes to 218 and 219.
    QTest::newRow("a negative 32-bit setting, high word written first")
        << "DA404E"
        << "[Parameters]\nLo3=-500\nHi3=$3E8\n"
        << 216 << QVector<uint16_t>{0xFE0C, 0xFFFF, 1000, 0} << QStringList{""};
    // Registers 214..217: Input3 is 10, 215 keeps its value of 1, Lo3 is -100 as 0xFF9C, and Hi3
    // is 1000.
    QTest::newRow("an input type with its scale")
        << "DT408"
        << "[Parameters]\nInput3=10\nLo3=-100\nHi3=1000\n"
        << 214 << QVector<uint16_t>{10, 1, 0xFF9C, 1000} << QStringList{"Obiekt", "Hala"};
}

void TestSimPlant::plantPresetsTextsAndSettings()
{
    QFETCH(QString, type);
    QFETCH(QString, plant);
    QFETCH(int, address);
    QFETCH(QVector<uint16_t>, words);
    QFETCH(QStringList, groupNames);
    PlantRun run(folder, type, plant);
    QVERIFY2(run.loaded.setup, qPrintable(run.loaded.error));

    QCOMPARE(run.read(uint16_t(address), int(words.size())), words);
    QCOMPARE(servedLines(run.instrument.groupNamesText()).mid(0, groupNames.size()), groupNames);
}

void TestSimPlant::plantSetsLevelsOnScaledInputs()
{
    // Channel 3 becomes a 4-20 mA humidity scaled 0.0..100.0 %RH: its level
    // is chosen by its unit inside that scale (38 %RH for a third channel). Channel 1 gets its
    // level and swing from the plant.
    PlantRun run(folder, "DT408",
                 "[Parameters]\nInput3=10\nLo3=0\nHi3=1000\n[Chan3]\nName=Hala A\nUnit=%RH\n"
                 "[Chan1]\nLevel=700\nSwing=5\n");
    QVERIFY2(run.loaded.setup, qPrintable(run.loaded.error));
    // Samples every 300 ms over ten simulated minutes. Channel 1 must stay within 6850..7150 raw,
    // around 7000. Channel 3 must stay within 355..405, around 380 raw, which is 38.0 %RH on the
    // 0..1000 scale.
    for (qint64 t = 0; t <= 10 * 60000; t += 300) {
        run.elapsedMs = t;
        const QVector<uint16_t> values = run.read(100, 3);
        QVERIFY2(int16_t(values[0]) >= 6850 && int16_t(values[0]) <= 7150,
                 qPrintable(QString::number(values[0])));
        QVERIFY2(int16_t(values[2]) >= 355 && int16_t(values[2]) <= 405,
                 qPrintable(QString::number(values[2])));
    }
}

void TestSimPlant::badPlantIsRefusedWithOneLine_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("plant"); // null: the file is missing
    QTest::addColumn<QString>("reason");

    // Each row gives only the reason. The common prefix and path are checked in
    // badPlantIsRefusedWithOneLine.
    QTest::newRow("missing file") << "DT408" << QString() << "Brak pliku";
    QTest::newRow("level not a number") << "DT408"
                                        << "[Chan1]\nLevel=dużo\n"
                                        << "Błędna wartość Level=dużo w sekcji [Chan1]";
    QTest::newRow("negative swing") << "DT408"
                                    << "[Chan1]\nSwing=-1\n"
                                    << "Błędna wartość Swing=-1 w sekcji [Chan1]";
    QTest::newRow("misspelt key") << "DT408"
                                  << "[Chan1]\nLevle=5\n"
                                  << "Nieznany klucz Levle w sekcji [Chan1]";
    // DT408 has 8 channels, so [Chan9] is refused.
    QTest::newRow("no such channel") << "DT408"
                                     << "[Chan9]\nName=Piec 9\n"
                                     << "Urządzenie nie ma kanału 9 (kanałów: 8)";
    QTest::newRow("name longer than the instrument holds")
        << "DT408"
        << "[Chan1]\nName=Piec hartowniczy nr 1\n"
        << "Nazwa kanału Piec hartowniczy nr 1 jest dłuższa niż 16 znaków";
    QTest::newRow("unit longer than the instrument holds")
        << "DT408"
        << "[Chan1]\nUnit=°C/min\n"
        << "Jednostka kanału °C/min jest dłuższa niż 4 znaków";
    QTest::newRow("network name too long")
        << "DA404E"
        << "[EtherNet]\nNetBIOSName=POMPOWNIA-GLOWNA-2\n"
        << "Nazwa NetBIOS POMPOWNIA-GLOWNA-2 jest dłuższa niż 16 znaków";
    QTest::newRow("level outside the input range")
        << "DT408"
        << "[Chan1]\nLevel=2500\n"
        << "Poziom 2500 kanału 1 leży poza zakresem wejścia (-1999.9..1999.9)";
    // Input2=10 switches channel 2 to the 0..100 scale, so a level of 150 falls outside it.
    QTest::newRow("level outside the analog scale")
        << "DT408"
        << "[Parameters]\nInput2=10\n[Chan2]\nLevel=150\n"
        << "Poziom 150 kanału 2 leży poza zakresem wejścia (0..100)";
    QTest::newRow("no such parameter") << "DT408"
                                       << "[Parameters]\nBogus=1\n"
                                       << "Opis urządzenia nie ma parametru Bogus";
    QTest::newRow("setting not a number") << "DT408"
                                          << "[Parameters]\nAdr=x\n"
                                          << "Błędna wartość Adr=x w sekcji [Parameters]";
    QTest::newRow("setting beyond its limits") << "DT408"
                                               << "[Parameters]\nAdr=300\n"
                                               << "Wartość 300 jest poza zakresem parametru Adr";
    // ObjName holds text. A text value under [Parameters] counts as a bad value, while a number is
    // refused because the parameter is not kept in registers.
    QTest::newRow("text parameter among the settings")
        << "DT408"
        << "[Parameters]\nObjName=Hala\n"
        << "Błędna wartość ObjName=Hala w sekcji [Parameters]";
    QTest::newRow("text parameter set by a number")
        << "DT408"
        << "[Parameters]\nObjName=1\n"
        << "Parametr ObjName nie jest przechowywany w rejestrach";
    // DotMno1 exists on DA404E but cannot be set from a plant.
    QTest::newRow("read-only setting") << "DA404E"
                                       << "[Parameters]\nDotMno1=2\n"
                                       << "Parametr DotMno1 jest tylko do odczytu";
    QTest::newRow("no such text parameter")
        << "DT408"
        << "[Obiekt]\nAdres=Polna 1\n"
        << "Urządzenie nie ma parametru tekstowego Adres w sekcji [Obiekt]";
    QTest::newRow("text longer than its field")
        << "DT408"
        << "[Obiekt]\nNazwa=Zakład produkcyjny\n"
        << "Tekst Zakład produkcyjny jest dłuższy niż 16 znaków";
}

void TestSimPlant::badPlantIsRefusedWithOneLine()
{
    QFETCH(QString, type);
    QFETCH(QString, plant);
    QFETCH(QString, reason);
    PlantRun run(folder, type, plant);
    // Every refusal leaves setup empty and gives an error of exactly the prefix, the plant path
    // and the reason.
    QVERIFY(!run.loaded.setup);
    QCOMPARE(run.loaded.error, QStringLiteral("Błąd w pliku obiektu ") + run.plantPath +
                                   QStringLiteral(": ") + reason);
}

void TestSimPlant::demoPlantsFitTheirInstruments_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("firstChannel");
    QTest::addColumn<QString>("firstUnit");
    QTest::addColumn<int>("firstAddress");
    QTest::addColumn<int>("firstLow"); // raw
    QTest::addColumn<int>("firstHigh");

    // firstLow and firstHigh bound channel 1's raw reading, taken as a signed word at
    // firstAddress. DR102 keeps channel 1 at register 0; the other types keep it at 100.
    QTest::newRow("DT408") << "DT408"
                           << "Piec 1"
                           << "*C" << 100 << 7900 << 9100;
    QTest::newRow("DR102") << "DR102"
                           << "Kocioł"
                           << "°C" << 0 << 650 << 790;
    QTest::newRow("DT416T") << "DT416T"
                            << "Piec 1"
                            << "°C" << 100 << 7900 << 9100;
    QTest::newRow("DA404E") << "DA404E"
                            << "Ciśn. tłoczenia"
                            << "kPa" << 100 << 370 << 470;
}

// The plants the demo gives its instruments (sim/demo) load without a word.
void TestSimPlant::demoPlantsFitTheirInstruments()
{
    QFETCH(QString, type);
    QFETCH(QString, firstChannel);
    QFETCH(QString, firstUnit);
    QFETCH(int, firstAddress);
    QFETCH(int, firstLow);
    QFETCH(int, firstHigh);
    RecordingMessages messages;
    SimInstrument instrument;
    SimOptions options;
    options.dataFolder = QStringLiteral(DELVO_DATA_DIR);
    options.typeName = type;
    // The demo folder sits beside the data folder: <data>/../sim/demo/<type>.ini.
    options.plantFile =
        QStringLiteral(DELVO_DATA_DIR "/../sim/demo/") + type + QStringLiteral(".ini");
    const LoadedInstrument loaded = loadInstrument(options, instrument);
    QVERIFY2(loaded.setup, qPrintable(loaded.error));
    QCOMPARE(loaded.setup->warnings, QStringList());
    QCOMPARE(messages.messages, QStringList());
    QCOMPARE(instrument.texts().channels.value(0), (ChannelText{firstChannel, firstUnit}));
    const QVector<uint16_t> value = instrument.handle({1, 4, uint16_t(firstAddress), 1}).words;
    QCOMPARE(value.size(), 1);
    // The raw word is read as signed before the bounds are checked.
    QVERIFY2(int16_t(value[0]) >= firstLow && int16_t(value[0]) <= firstHigh,
             qPrintable(QString::number(value[0])));
}

QTEST_GUILESS_MAIN(TestSimPlant)
#include "tst_simplant.moc"
