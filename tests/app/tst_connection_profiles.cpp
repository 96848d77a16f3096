// Connection profiles on disk: what a connect reads, saving, removing, the
// name proposal and the address histories.
#include "app/ConnectionProfiles.h"
#include "util/TextFiles.h"
#include "util/Translate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Each test gets a new temporary folder and a TinifilePlus for device.ini inside it; each test
// writes the file's sections and keys itself before calling the profile functions.
class TestConnectionProfiles : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void comPortNumber_data();
    void comPortNumber();
    void bracketedPortName_data();
    void bracketedPortName();
    void connectReadsDefaultsAndStaleKeys();
    void saveWritesOnlyTheTransportsKeysInOrder();
    void addRefusesAUsedNameWhateverItsCase();
    void editUnderANewNameErasesTheOldSection();
    void renameDropsTheOldSectionAndItsStaleKeys_data();
    void renameDropsTheOldSectionAndItsStaleKeys();
    void editRefusesTheNameOfAnotherProfile();
    void valuesThatWereNoNumbersAreNotWritten();
    void failedEditKeepsTheOldProfile();
    void removeSelectsThePreviousEntry_data();
    void removeSelectsThePreviousEntry();
    void proposalSkipsTakenNames();
    void proposalIsInTheUserInterfaceLanguage();
    void historyTakesOnlyNewTypedEntries();
    void unreadableHistoryIsLeftAlone_data();
    void unreadableHistoryIsLeftAlone();

private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TinifilePlus> ini;
};

void TestConnectionProfiles::init()
{
    dir = std::make_unique<QTemporaryDir>();
    ini = std::make_unique<TinifilePlus>(dir->filePath(QStringLiteral("device.ini")));
}

// A number is taken only from a final bracket that holds COM followed by digits, with no other
// closing bracket before it. USB Serial Port (COM12) gives 12, while a bare COM3, a missing or
// non-digit number and a non-COM device give 0.
void TestConnectionProfiles::comPortNumber_data()
{
    QTest::addColumn<QString>("com");
    QTest::addColumn<int>("number");
    QTest::newRow("display name ending in (COM12)") << "USB Serial Port (COM12)" << 12;
    QTest::newRow("bare COM3") << "COM3" << 0;
    QTest::newRow("closing bracket before (COM4)") << "x) Port (COM4)" << 0;
    QTest::newRow("nothing between") << "Port (COM)" << 0;
    QTest::newRow("not a number") << "Port (COMx1)" << 0;
    QTest::newRow("Linux device") << "Adapter (ttyUSB0)" << 0;
}

void TestConnectionProfiles::comPortNumber()
{
    QFETCH(QString, com);
    QFETCH(int, number);
    QCOMPARE(ProfileComPortNumber(com), number);
}

// The name is the text inside the last bracket pair, so the description may contain brackets:
// Symulator (DT408) (/tmp/sim/ttyA) gives /tmp/sim/ttyA. Without brackets, the result is empty.
void TestConnectionProfiles::bracketedPortName_data()
{
    QTest::addColumn<QString>("com");
    QTest::addColumn<QString>("port");
    QTest::newRow("windows port") << "USB Serial Port (COM12)"
                                  << "COM12";
    QTest::newRow("device name") << "FT232 (ttyUSB0)"
                                 << "ttyUSB0";
    QTest::newRow("absolute path, brackets in the description")
        << "Symulator (DT408) (/tmp/sim/ttyA)"
        << "/tmp/sim/ttyA";
    QTest::newRow("no brackets") << "COM3"
                                 << "";
}

void TestConnectionProfiles::bracketedPortName()
{
    QFETCH(QString, com);
    QFETCH(QString, port);
    QCOMPARE(BracketedPortName(com), port);
}

void TestConnectionProfiles::connectReadsDefaultsAndStaleKeys()
{
    ini->WriteString(QStringLiteral("Eth"), QStringLiteral("Type"), QStringLiteral("DT416T"));
    ini->WriteInteger(QStringLiteral("Eth"), QStringLiteral("Engine"), 2);
    ini->WriteString(QStringLiteral("Old"), QStringLiteral("Type"), QStringLiteral("DA404E"));
    ini->WriteInteger(QStringLiteral("Old"), QStringLiteral("Engine"), 1);
    ini->WriteInteger(QStringLiteral("Old"), QStringLiteral("adrModbus"),
                      7); // left by a serial version

    const auto eth = ReadConnectionSettings(*ini, QStringLiteral("eth"));
    QVERIFY(eth);
    QCOMPARE(eth->adrModbus, 0);
    QCOMPARE(eth->idRej, 1);
    QCOMPARE(eth->ip, QStringLiteral("192.0.0.1"));
    QCOMPARE(eth->port, QStringLiteral("80"));
    QCOMPARE(eth->baud, 5600);
    // A stale adrModbus is still read even when Engine selects Ethernet, while a missing section
    // gives no settings at all.
    QCOMPARE(ReadConnectionSettings(*ini, QStringLiteral("Old"))->adrModbus, 7);
    QVERIFY(!ReadConnectionSettings(*ini, QStringLiteral("Gone")));
}

void TestConnectionProfiles::saveWritesOnlyTheTransportsKeysInOrder()
{
    ProfileRecord r;
    r.name = QStringLiteral("Kotłownia");
    r.type = QStringLiteral("DA404E");
    r.interfaceText = QStringLiteral("Ethernet");
    r.engine = 1;
    r.ethernet = true;
    r.port = 8081;
    r.ip = QStringLiteral("127.0.0.1");
    QCOMPARE(SaveProfile(*ini, r, ProfileSaveMode::Add), QString());
    // An Ethernet profile writes the common keys in a fixed order, then Port and IP, and no serial
    // key.
    QCOMPARE(ini->ReadSection(r.name), (QStringList{"Type", "Interface", "Name", "DeviceType",
                                                    "Engine", "RejID", "Port", "IP"}));

    r.name = QStringLiteral("Piec");
    r.ethernet = false;
    r.engine = 0;
    r.serialWithBaud = true;
    r.com = QStringLiteral("FT232 (ttyUSB0)");
    r.baud = 9600;
    r.adrModbus = 12;
    r.channelNames = {QStringLiteral("Góra"), QStringLiteral("Dół")};
    r.channelUnits = {QStringLiteral("°C"), QStringLiteral("°C")};
    QCOMPARE(SaveProfile(*ini, r, ProfileSaveMode::Add), QString());
    // A serial profile with a baud rate writes COM, Baud and adrModbus, then one ch and u pair for
    // each channel, numbered from 1. New sections follow the earlier ones in the file.
    QCOMPARE(ini->ReadSection(r.name),
             (QStringList{"Type", "Interface", "Name", "DeviceType", "Engine", "RejID", "COM",
                          "Baud", "adrModbus", "ch1", "u1", "ch2", "u2"}));
    QCOMPARE(ini->ReadSections(), (QStringList{"Kotłownia", "Piec"}));
}

void TestConnectionProfiles::addRefusesAUsedNameWhateverItsCase()
{
    ProfileRecord r;
    r.name = QStringLiteral("Piec");
    r.type = QStringLiteral("DR102");
    QCOMPARE(SaveProfile(*ini, r, ProfileSaveMode::Add), QString());
    r.name = QStringLiteral("PIEC");
    r.type = QStringLiteral("DT408");
    // The check for a used name ignores case, so PIEC is refused while Piec exists, and the stored
    // profile keeps its type.
    QCOMPARE(SaveProfile(*ini, r, ProfileSaveMode::Add),
             QStringLiteral("Wybrana nazwa urzadzenia jest już używana"));
    QCOMPARE(ini->ReadString(QStringLiteral("piec"), QStringLiteral("Type"), {}),
             QStringLiteral("DR102"));
}

void TestConnectionProfiles::editUnderANewNameErasesTheOldSection()
{
    ProfileRecord r;
    r.name = QStringLiteral("A");
    QCOMPARE(SaveProfile(*ini, r, ProfileSaveMode::Add), QString());
    r.name = QStringLiteral("B");
    // Edit is given the old name, so after the new section is written, the section under the old
    // name is removed.
    QCOMPARE(SaveProfile(*ini, r, ProfileSaveMode::Edit, QStringLiteral("A")), QString());
    QCOMPARE(ini->ReadSections(), QStringList{"B"});
}

void TestConnectionProfiles::renameDropsTheOldSectionAndItsStaleKeys_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QStringList>("sections");
    // Even a change of letter case alone drops the old section, so only PIEC remains, placed after
    // Kociol.
    QTest::newRow("letter case only") << "PIEC" << QStringList{"Kociol", "PIEC"};
    QTest::newRow("another name") << "Piec 2" << QStringList{"Kociol", "Piec 2"};
}

void TestConnectionProfiles::renameDropsTheOldSectionAndItsStaleKeys()
{
    QFETCH(QString, newName);
    QFETCH(QStringList, sections);
    ini->WriteString(QStringLiteral("Piec"), QStringLiteral("COM"), QStringLiteral("A (ttyS0)"));
    ini->WriteString(QStringLiteral("Kociol"), QStringLiteral("Type"), QStringLiteral("DT408"));
    ProfileRecord r;
    r.name = newName;
    r.type = QStringLiteral("DA404E");
    r.interfaceText = QStringLiteral("Ethernet");
    r.engine = 1;
    r.ethernet = true;
    r.ip = QStringLiteral("10.0.0.1");
    QCOMPARE(SaveProfile(*ini, r, ProfileSaveMode::Edit, QStringLiteral("Piec")), QString());
    QCOMPARE(ini->ReadSections(), sections);
    QCOMPARE(ini->ReadSection(newName), (QStringList{"Type", "Interface", "Name", "DeviceType",
                                                     "Engine", "RejID", "Port", "IP"}));
    // The whole file is compared byte for byte: CRLF line ends, no blank lines, and no stale COM
    // key. DeviceType comes from the interface text, and RejID 1 and Port 80 come from
    // ProfileRecord's defaults.
    QCOMPARE(TextFiles::readBytes(ini->FileName()).value(),
             "[Kociol]\r\nType=DT408\r\n[" + newName.toUtf8() +
                 "]\r\nType=DA404E\r\nInterface=Ethernet\r\nName=" + newName.toUtf8() +
                 "\r\nDeviceType=Ethernet\r\nEngine=1\r\nRejID=1\r\nPort=80\r\nIP=10.0.0.1\r\n");
}

void TestConnectionProfiles::editRefusesTheNameOfAnotherProfile()
{
    ini->WriteString(QStringLiteral("Piec"), QStringLiteral("Type"), QStringLiteral("DT408"));
    ini->WriteString(QStringLiteral("Suszarnia"), QStringLiteral("Type"), QStringLiteral("DR102"));
    // The file's bytes before the refused edit, so the check below can prove that nothing was
    // written.
    const QByteArray before = TextFiles::readBytes(ini->FileName()).value();
    ProfileRecord r;
    r.name = QStringLiteral("SUSZARNIA");
    r.type = QStringLiteral("DA404E");
    QCOMPARE(SaveProfile(*ini, r, ProfileSaveMode::Edit, QStringLiteral("Piec")),
             QStringLiteral("Wybrana nazwa urzadzenia jest już używana"));
    QCOMPARE(TextFiles::readBytes(ini->FileName()).value(), before);
    // The third argument names the profile being edited and is left out of the comparison, which
    // ignores case: PIEC counts as free when editing Piec but as taken when no profile is
    // excluded.
    QVERIFY(ProfileNameTaken(*ini, QStringLiteral("suszarnia"), QStringLiteral("Piec")));
    QVERIFY(!ProfileNameTaken(*ini, QStringLiteral("PIEC"), QStringLiteral("Piec")));
    QVERIFY(ProfileNameTaken(*ini, QStringLiteral("PIEC"), QString()));
}

void TestConnectionProfiles::valuesThatWereNoNumbersAreNotWritten()
{
    ProfileRecord r;
    r.name = QStringLiteral("Piec");
    r.type = QStringLiteral("DR102");
    r.com = QStringLiteral("FT232 (ttyUSB0)");
    // A reset field means no number was entered. RejID and adrModbus are then omitted rather than
    // written with a default, and without a baud rate no Baud key is written either.
    r.rejId.reset();
    r.adrModbus.reset();
    QCOMPARE(SaveProfile(*ini, r, ProfileSaveMode::Add), QString());
    QCOMPARE(ini->ReadSection(r.name),
             (QStringList{"Type", "Interface", "Name", "DeviceType", "Engine", "COM"}));
}

void TestConnectionProfiles::failedEditKeepsTheOldProfile()
{
    ProfileRecord r;
    r.name = QStringLiteral("A");
    r.type = QStringLiteral("DT408");
    QCOMPARE(SaveProfile(*ini, r, ProfileSaveMode::Add), QString());
    const QByteArray before = TextFiles::readBytes(ini->FileName()).value_or("?");
    // The name cannot be a section name, so the edit must fail before the file changes.
    r.name = QStringLiteral("B]"); // no section name
    QVERIFY(!SaveProfile(*ini, r, ProfileSaveMode::Edit, QStringLiteral("A")).isEmpty());
    // value_or("?") lets the two readings be compared even if the file could not be read.
    QCOMPARE(TextFiles::readBytes(ini->FileName()).value_or("?"), before);
    QCOMPARE(ini->ReadString(QStringLiteral("A"), QStringLiteral("Type"), {}),
             QStringLiteral("DT408"));
}

void TestConnectionProfiles::removeSelectsThePreviousEntry_data()
{
    QTest::addColumn<QStringList>("profiles");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("left");
    // The result is the entry to select next: the previous one, or 0 when the first entry goes and
    // others remain, and -1 when none are left. Index -1 gives an empty name through value(), so
    // nothing is removed.
    QTest::newRow("the only one") << QStringList{"A"} << 0 << -1 << QStringList{};
    QTest::newRow("first of several")
        << QStringList{"A", "B", "C"} << 0 << 0 << QStringList{"B", "C"};
    QTest::newRow("middle") << QStringList{"A", "B", "C"} << 1 << 0 << QStringList{"A", "C"};
    QTest::newRow("last") << QStringList{"A", "B", "C"} << 2 << 1 << QStringList{"A", "B"};
    QTest::newRow("nothing selected") << QStringList{"A", "B"} << -1 << -1 << QStringList{"A", "B"};
}

void TestConnectionProfiles::removeSelectsThePreviousEntry()
{
    QFETCH(QStringList, profiles);
    QFETCH(int, removed);
    QFETCH(int, selected);
    QFETCH(QStringList, left);
    for (const QString& name : profiles)
        ini->WriteString(name, QStringLiteral("Type"), QStringLiteral("DT408"));
    QCOMPARE(RemoveProfile(*ini, profiles.value(removed), removed), selected);
    QCOMPARE(ini->ReadSections(), left);
}

void TestConnectionProfiles::proposalSkipsTakenNames()
{
    // The proposal is the base name with the smallest number from 1 up that is not taken. With
    // sections device1 and Urządzenie2, both 1 and 2 count as taken, so the proposal is
    // Urządzenie3.
    QCOMPARE(ProposeProfileName(*ini), QStringLiteral("Urządzenie1"));
    ini->WriteString(QStringLiteral("device1"), QStringLiteral("Type"), QStringLiteral("x"));
    ini->WriteString(QStringLiteral("Urządzenie2"), QStringLiteral("Type"), QStringLiteral("x"));
    QCOMPARE(ProposeProfileName(*ini), QStringLiteral("Urządzenie3"));
}

void TestConnectionProfiles::proposalIsInTheUserInterfaceLanguage()
{
    // The base name follows the current language: in English, Device1 is taken, so the proposal is
    // Device2.
    QVERIFY(SwitchLanguage(QStringLiteral("en")));
    ini->WriteString(QStringLiteral("Device1"), QStringLiteral("Type"), QStringLiteral("x"));
    const QString proposal = ProposeProfileName(*ini);
    // Polish is restored before the comparison, because a failing QCOMPARE returns at once and
    // would leave English for the tests that follow.
    SwitchLanguage(QStringLiteral("pl"));
    QCOMPARE(proposal, QStringLiteral("Device2"));
}

void TestConnectionProfiles::historyTakesOnlyNewTypedEntries()
{
    const QString path = dir->filePath(QStringLiteral("ip.txt"));
    QCOMPARE(AppendHistory(path, QStringLiteral("10.0.0.5"), false), QString());
    QCOMPARE(AppendHistory(path, QStringLiteral("10.0.0.5"), false), QString());
    QCOMPARE(AppendHistory(path, QStringLiteral("10.0.0.6"), true), QString());
    QCOMPARE(AppendHistory(path, QString(), false), QString());
    QCOMPARE(AppendHistory(path, QStringLiteral("Piec"), false), QString());
    QCOMPARE(AppendHistory(path, QStringLiteral("PIEC"), false), QString());
    QCOMPARE(ReadHistory(path), (QStringList{"10.0.0.5", "Piec", "PIEC"}));
    QCOMPARE(TextFiles::readBytes(path).value(), QByteArray("10.0.0.5\r\nPiec\r\nPIEC\r\n"));
}

// A history that is there but cannot be read keeps its entries: it is
// neither replaced by the new entry alone nor touched at all.
void TestConnectionProfiles::unreadableHistoryIsLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a link to itself") << "loop";
    QTest::newRow("a folder") << "folder";
}

void TestConnectionProfiles::unreadableHistoryIsLeftAlone()
{
    QFETCH(QString, kind);
    const QString path = dir->filePath(QStringLiteral("ip.txt"));
    // A link to itself and a folder both exist under the history's name but cannot be read as a
    // file.
    if (kind == QLatin1String("loop"))
        QVERIFY(QFile::link(path, path));
    else
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("ip.txt")));
    const QString message = AppendHistory(path, QStringLiteral("10.0.0.7"), false);
    // The read error is returned as a message, and the history is neither replaced nor changed:
    // the link is still a link and the folder still a folder.
    QCOMPARE(message, QStringLiteral("Błąd odczytu pliku ") + path +
                          QStringLiteral(" - historia nie została zmieniona"));
    const QFileInfo after(path);
    QCOMPARE(after.isSymLink(), kind == QLatin1String("loop"));
    QCOMPARE(after.isDir(), kind == QLatin1String("folder"));
}

QTEST_GUILESS_MAIN(TestConnectionProfiles)
#include "tst_connection_profiles.moc"
