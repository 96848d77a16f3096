// The front-end steps the core keeps for every front end, without an
// instrument: the profile a connect takes, the connect's failures, the
// catalogue look-up and the monitoring period, a disconnect in any state,
// the status lines, the password rule and the text parameter fill.
#include "PtyPair.h"
#include "link/ConnectionStatus.h"
#include "link/LinkConnection.h"
#include "link/ParameterTexts.h"
#include "link/PasswordCheck.h"
#include "support/RecordingMessages.h"
#include "util/TextFiles.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kDescriptions = QStringLiteral(DELVO_DATA_DIR "/devicecfg/");
const QString kCatalogue = QStringLiteral(DELVO_DATA_DIR "/devices.xml");

// Only the local UDP port is set, to 0, which leaves it to the system; every time-out keeps its
// default.
EngineOptions LocalUdp()
{
    EngineOptions options;
    options.udpLocalPort = 0;
    return options;
}

ConnectionSettings SerialProfile(const QString& comText)
{
    ConnectionSettings profile;
    profile.section = QStringLiteral("Hala");
    profile.type = QStringLiteral("DT408");
    profile.engine = int(tEngineType::etCOM);
    profile.comText = comText;
    profile.baud = 19200;
    profile.adrModbus = 1;
    return profile;
}

// Nothing needs to answer: opening a UDP engine only binds a local port.
ConnectionSettings UdpProfile()
{
    ConnectionSettings profile;
    profile.section = QStringLiteral("Sieć");
    profile.type = QStringLiteral("DA404E");
    profile.engine = int(tEngineType::etUDP2);
    profile.ip = QStringLiteral("127.0.0.1");
    profile.port = QStringLiteral("9");
    return profile;
}

} // namespace

class TestLinkConnection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void profileToConnect_data();
    void profileToConnect();
    void serialPortThatDoesNotOpen_data();
    void serialPortThatDoesNotOpen();
    void catalogueLookUp_data();
    void catalogueLookUp();
    void monitoringPeriod_data();
    void monitoringPeriod();
    void disconnectInAnyState_data();
    void disconnectInAnyState();
    void connectForgetsTheLastInstrument();

    void statusLines_data();
    void statusLines();

    void passwordQuestion_data();
    void passwordQuestion();
    void checkPass_data();
    void checkPass();
    void serviceValue_data();
    void serviceValue();

    void textParameters_data();
    void textParameters();

private:
    // Lines the link logs go to log, which init clears before each test row.
    std::unique_ptr<TDeviceNet> makeLink()
    {
        return CreateProgramLink(
            nullptr, 1000, kDescriptions, [this](const QString& line) { log.append(line); },
            QStringLiteral("pl"), LocalUdp());
    }

    // This is rebuilt in init and dropped in cleanup, so each row starts with no recorded messages
    // and no busy state.
    std::unique_ptr<RecordingMessages> messages;
    QStringList log;
    QTemporaryDir dir;
};

void TestLinkConnection::init()
{
    // Each row starts in Polish. cleanup switches back after rows that change language.
    SwitchLanguage(QStringLiteral("pl"));
    messages = std::make_unique<RecordingMessages>();
    log.clear();
}

void TestLinkConnection::cleanup()
{
    messages.reset();
    SwitchLanguage(QStringLiteral("pl"));
}

void TestLinkConnection::profileToConnect_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("shown");
    // Only Hala exists in the file written below, so Kocioł is a section the connect cannot find.
    QTest::newRow("listed profile") << "pl"
                                    << "Hala" << QStringList{};
    QTest::newRow("removed by hand") << "pl"
                                     << "Kocioł" << QStringList{"Brak konfiguracj"};
    // The English row expects the same text as the Polish ones.
    QTest::newRow("removed, in English too") << "en"
                                             << "Kocioł" << QStringList{"Brak konfiguracj"};
}

void TestLinkConnection::profileToConnect()
{
    QFETCH(QString, language);
    QFETCH(QString, section);
    QFETCH(QStringList, shown);
    QVERIFY(SwitchLanguage(language));
    const QString file = dir.filePath(QStringLiteral("device.ini"));
    // writeLines1250 returns an empty string on success, which each of these checks relies on.
    QVERIFY(TextFiles::writeLines1250(file, {"[Hala]", "Type=DT408", "Engine=0", "adrModbus=7"})
                .isEmpty());
    const TinifilePlus profiles(file);
    const auto profile = ProfileToConnect(profiles, section);
    QCOMPARE(messages->messages, shown);
    // A profile comes back exactly when nothing was shown, and it carries the file's adrModbus of
    // 7.
    QCOMPARE(profile.has_value(), shown.isEmpty());
    if (profile)
        QCOMPARE(profile->adrModbus, 7);
}

// Each failure is told once, in the words the user knows; only a failure
// the program has no words of its own for is logged.
void TestLinkConnection::serialPortThatDoesNotOpen_data()
{
    QTest::addColumn<QString>("port"); // the profile's bracketed text
    QTest::addColumn<QString>("message");
    QTest::newRow("no port named") << ""
                                   << "Wybrany port nie istnieje";
    QTest::newRow("no such device") << "/dev/ttyDelvoMissing"
                                    << "Wybrany port nie istnieje";
    QTest::newRow("held by another program") << "held"
                                             << "Wybrany port został otwarty przez inną aplikację";
    QTest::newRow("not a serial port") << "file"
                                       << "";
}

void TestLinkConnection::serialPortThatDoesNotOpen()
{
    QFETCH(QString, port);
    QFETCH(QString, message);
    PtyPair pty;
    QSerialPort otherProgram;
    // A text with no bracketed path names no port, which is the "no port named" row.
    QString comText = QStringLiteral("Nic");
    if (port == QLatin1String("held")) {
        // The pty's slave side is opened first by a separate QSerialPort, so PlugIn finds the port
        // held.
        QVERIFY(pty.isValid());
        otherProgram.setPortName(pty.slavePath());
        QVERIFY(otherProgram.open(QIODevice::ReadWrite));
        comText = QStringLiteral("Symulator (%1)").arg(pty.slavePath());
    } else if (port == QLatin1String("file")) {
        const QString file = dir.filePath(QStringLiteral("zwykly-plik"));
        QVERIFY(TextFiles::writeLines1250(file, {"x"}).isEmpty());
        comText = QStringLiteral("Plik (%1)").arg(file);
    } else if (!port.isEmpty()) {
        comText = QStringLiteral("Brak (%1)").arg(port);
    }
    auto link = makeLink();

    // No profile file is given and the period is 1000. Each row must fail to connect.
    QVERIFY(!PlugIn(*link, SerialProfile(comText), QString(), 1000));
    // Whatever the cause, the user is shown exactly one message.
    QCOMPARE(messages->messages.size(), 1);
    const QString shown = messages->messages.front();
    if (!message.isEmpty()) {
        QCOMPARE(shown, message);
        // A failure the program has its own words for logs only the port closing, not the error
        // itself.
        QCOMPARE(log, QStringList{"Port zamknięty"});
    } else {
        // the serial layer's own text, also in the log
        QVERIFY(!shown.isEmpty());
        QCOMPARE(log, (QStringList{"Błąd otwarcia portu: " + shown, "Port zamknięty"}));
    }
    // After a failed connect, the busy indicator is off and the link is not left in async mode.
    QVERIFY(!messages->busy);
    QVERIFY(!link->blAsync);
}

void TestLinkConnection::catalogueLookUp_data()
{
    QTest::addColumn<QString>("catalogue"); // "sample", "missing", "broken" or none
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("shortDesc");
    QTest::addColumn<QString>("complaint"); // how the message begins
    QTest::newRow("type marked short") << "sample"
                                       << "DR102" << true << "";
    QTest::newRow("type without the mark") << "sample"
                                           << "DT408" << false << "";
    QTest::newRow("type not in the catalogue") << "sample"
                                               << "XX1" << false << "";
    QTest::newRow("no catalogue file") << "missing"
                                       << "DR102" << false << "Brak pliku konfiguracyjnego: ";
    QTest::newRow("unreadable catalogue") << "broken"
                                          << "DR102" << false << "Błąd w pliku konfiguracyjnym: ";
    // An empty catalogue path means none was given, so there is no complaint and the flag ends
    // false.
    QTest::newRow("no catalogue given") << ""
                                        << "DR102" << false << "";
}

// The connect goes on whatever the catalogue says; here it then fails at
// the port the profile does not name.
void TestLinkConnection::catalogueLookUp()
{
    QFETCH(QString, catalogue);
    QFETCH(QString, type);
    QFETCH(bool, shortDesc);
    QFETCH(QString, complaint);
    QString file;
    if (catalogue == QLatin1String("sample")) {
        file = kCatalogue;
    } else if (catalogue == QLatin1String("missing")) {
        file = dir.filePath(QStringLiteral("devices.xml"));
    } else if (catalogue == QLatin1String("broken")) {
        file = dir.filePath(QStringLiteral("broken.xml"));
        QVERIFY(TextFiles::writeLines1250(file, {"<devices><device type="}).isEmpty());
    }
    auto link = makeLink();
    // The flag is preset to the opposite of the expected value, so the assertion proves PlugIn set
    // it.
    link->channel().showShortDesc = !shortDesc;
    ConnectionSettings profile = SerialProfile(QStringLiteral("Nic"));
    profile.type = type;

    // The fifth argument is the catalogue path. An empty string means none.
    QVERIFY(!PlugIn(*link, profile, QString(), 1000, file));
    QCOMPARE(link->channel().showShortDesc, shortDesc);
    QCOMPARE(link->channel().sDeviceGroup, type);
    // A catalogue complaint comes first, followed by the port failure that every row ends with.
    QCOMPARE(messages->messages.size(), complaint.isEmpty() ? 1 : 2);
    if (!complaint.isEmpty())
        QVERIFY2(messages->messages.front().startsWith(complaint + file),
                 qPrintable(messages->messages.front()));
    QCOMPARE(messages->messages.back(), QStringLiteral("Wybrany port nie istnieje"));
}

void TestLinkConnection::monitoringPeriod_data()
{
    QTest::addColumn<int>("okresM");
    QTest::addColumn<int>("interval");
    // Periods below 300 are raised to 300; the others are kept as given.
    QTest::newRow("below the minimum") << 100 << 300;
    QTest::newRow("the minimum") << 300 << 300;
    QTest::newRow("the default") << 1000 << 1000;
    QTest::newRow("longer") << 2500 << 2500;
}

void TestLinkConnection::monitoringPeriod()
{
    QFETCH(int, okresM);
    QFETCH(int, interval);
    auto link = makeLink();
    QVERIFY(PlugIn(*link, UdpProfile(), QString(), okresM));
    QCOMPARE(link->TmrM->interval(), interval);
    // A UDP engine opens without any peer answering, so PlugIn succeeds and leaves the link in
    // async mode waiting for identification.
    QVERIFY(link->blAsync);
    QVERIFY(log.contains(QStringLiteral("Poprawne otwarcie portu")));
    QVERIFY(log.contains(QStringLiteral("Sprawdzenie obecności urządzenia ")));
    // until the link's first notification
    QVERIFY(messages->busy);
    PlugOut(*link);
}

void TestLinkConnection::disconnectInAnyState_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("wasOpen");
    QTest::newRow("never connected") << "fresh" << false;
    QTest::newRow("identifying over UDP") << "connected" << true;
    QTest::newRow("during a full read") << "reading" << true;
    // The second PlugOut finds the port already closed, so only the monitoring line is logged.
    QTest::newRow("twice in a row") << "disconnected" << false;
}

void TestLinkConnection::disconnectInAnyState()
{
    QFETCH(QString, before);
    QFETCH(bool, wasOpen);
    auto link = makeLink();
    if (before != QLatin1String("fresh"))
        QVERIFY(PlugIn(*link, UdpProfile(), QString(), 1000));
    if (before == QLatin1String("reading")) {
        // This fakes a configuration read in progress without any instrument.
        link->configstart = true;
        link->channel().state = ChState::chReadCfg;
    }
    if (before == QLatin1String("disconnected"))
        PlugOut(*link);
    // The log is cleared so that only the final PlugOut's lines are compared.
    log.clear();

    PlugOut(*link);
    const TEngine& engine = *link->Engine();
    QVERIFY(!engine.RdOpenEng());
    QVERIFY(!engine.RequestOutstanding());
    QVERIFY(!engine.Busy);
    QVERIFY(!link->blAsync);
    QVERIFY(!link->configstart);
    QVERIFY(!link->TmrM->isActive());
    QVERIFY(!link->TmrR->isActive());
    QCOMPARE(link->channel().state, ChState::chStop);
    // Koniec monitorowania is logged in every state. Port zamknięty is logged only when a port was
    // actually open.
    const QStringList expected = wasOpen ? QStringList{"Koniec monitorowania", "Port zamknięty"}
                                         : QStringList{"Koniec monitorowania"};
    QCOMPARE(log, expected);
    QVERIFY(!messages->busy);
    QVERIFY(messages->messages.isEmpty());
}

// A protected instrument's password and network name must not pass for
// those of the next instrument connected.
void TestLinkConnection::connectForgetsTheLastInstrument()
{
    auto link = makeLink();
    TChannel& c = link->channel();
    c.passProt = true;
    c.pass = QStringLiteral("1234");
    c.NetBiosName = QStringLiteral("KOTLOWNIA");
    c.name = QStringLiteral("DT408");
    link->configstart = true; // a read the last connection never ended
    QVERIFY(PlugIn(*link, UdpProfile(), QString(), 1000));
    QVERIFY(!c.passProt);
    QVERIFY(c.pass.isEmpty());
    QVERIFY(c.NetBiosName.isEmpty());
    QVERIFY(c.name.isEmpty());
    QVERIFY(!link->configstart);
    // A fresh connect leaves the channel in chStart.
    QCOMPARE(c.state, ChState::chStart);
    PlugOut(*link);
}

void TestLinkConnection::statusLines_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("lines");
    // These are the four serial lines; the rows below swap only the port line.
    const QStringList serial{"Tryb połączenia: Modbus RTU", "Port: COM3", "Prędkość: 19200 bit/s",
                             "Adres MODBUS: 5"};
    QTest::newRow("COM port") << int(tEngineType::etCOM) << "3"
                              << ""
                              << "pl" << serial;
    QTest::newRow("Linux device") << int(tEngineType::etCOM) << "ttyUSB0"
                                  << ""
                                  << "pl"
                                  << QStringList{serial[0], "Port: ttyUSB0", serial[2], serial[3]};
    QTest::newRow("pseudo-terminal path")
        << int(tEngineType::etCOM) << "/tmp/sim/ttyA"
        << ""
        << "pl" << QStringList{serial[0], "Port: /tmp/sim/ttyA", serial[2], serial[3]};
    // A numeric port, 0 included, is shown as COMn.
    QTest::newRow("no port") << int(tEngineType::etCOM) << "0"
                             << ""
                             << "pl" << QStringList{serial[0], "Port: COM0", serial[2], serial[3]};
    QTest::newRow("UDP") << int(tEngineType::etUDP2) << "8081"
                         << "10.0.0.5"
                         << "pl"
                         << QStringList{"Tryb połączenia: Ethernet", "Port UDP: 8081",
                                        "IP / Nazwa NetBIOS: 10.0.0.5"};
    QTest::newRow("Modbus TCP") << int(tEngineType::etTCP) << "502"
                                << "kotlownia"
                                << "pl"
                                << QStringList{"Tryb połączenia: Ethernet", "Port TCP: 502",
                                               "IP / Nazwa NetBIOS: kotlownia"};
    QTest::newRow("Modbus TCP in English")
        << int(tEngineType::etTCP) << "502"
        << "kotlownia"
        << "en"
        << QStringList{"Connection mode: Ethernet", "TCP port: 502",
                       "IP / NetBIOS name: kotlownia"};
    QTest::newRow("COM port in English") << int(tEngineType::etCOM) << "3"
                                         << ""
                                         << "en"
                                         << QStringList{"Connection mode: Modbus RTU", "Port: COM3",
                                                        "Speed: 19200 bit/s", "MODBUS address: 5"};
}

void TestLinkConnection::statusLines()
{
    QFETCH(int, engine);
    QFETCH(QString, port);
    QFETCH(QString, host);
    QFETCH(QString, language);
    QFETCH(QStringList, lines);
    auto link = makeLink();
    link->channel().adrModbus = 5;
    // Network engines take the port and host. A numeric serial port goes to the number overload,
    // and anything else goes as a device name.
    if (engine != int(tEngineType::etCOM))
        link->ChangeEngine(tEngineType(engine), port, host);
    else if (bool number = false; port.toInt(&number), number)
        link->ChangeEngine(port.toInt(), 19200);
    else
        link->ChangeEngine(port, 19200);
    // The language is switched after ChangeEngine, so the lines are translated when
    // ConnectionStatusLines runs.
    QVERIFY(SwitchLanguage(language));
    QCOMPARE(ConnectionStatusLines(*link), lines);
}

void TestLinkConnection::passwordQuestion_data()
{
    QTest::addColumn<bool>("protectedInstrument");
    QTest::addColumn<bool>("serviceValue");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("needed");
    // The question is needed only for a protected instrument whose password was not accepted
    // before, when the value is not the service one.
    QTest::newRow("protected, first read") << true << false << false << true;
    QTest::newRow("protected, accepted before") << true << false << true << false;
    QTest::newRow("protected, service value") << true << true << false << false;
    QTest::newRow("not protected") << false << false << false << false;
}

void TestLinkConnection::passwordQuestion()
{
    QFETCH(bool, protectedInstrument);
    QFETCH(bool, serviceValue);
    QFETCH(bool, accepted);
    QFETCH(bool, needed);
    TChannel channel(0);
    channel.passProt = protectedInstrument;
    channel.pass = QStringLiteral("1234");
    QCOMPARE(PasswordQuestionNeeded(channel, serviceValue, accepted), needed);
}

void TestLinkConnection::checkPass_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("right");
    QTest::newRow("the same digits") << "1234"
                                     << "1234" << true;
    QTest::newRow("digits swapped") << "1234"
                                    << "1243" << false;
    // A stored number matches four typed digits with leading zeros: 42 against 0042, and 0 against
    // 0000.
    QTest::newRow("four digits for a register of 42") << "42"
                                                      << "0042" << true;
    QTest::newRow("four zeros for a register of 0") << "0"
                                                    << "0000" << true;
    QTest::newRow("another number with zeros") << "42"
                                               << "0043" << false;
    QTest::newRow("both empty") << ""
                                << "" << true;
    // Nothing is trimmed, so a trailing blank makes the match fail.
    QTest::newRow("trailing blank") << "1234"
                                    << "1234 " << false;
    QTest::newRow("nothing typed") << "1234"
                                   << "" << false;
}

void TestLinkConnection::checkPass()
{
    QFETCH(QString, password);
    QFETCH(QString, typed);
    QFETCH(bool, right);
    TChannel channel(0);
    channel.pass = password;
    QCOMPARE(CheckPass(channel, typed), right);
}

void TestLinkConnection::serviceValue_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<bool>("set");
    // Only exactly 73 counts, while section and key names ignore letter case.
    QTest::newRow("the service value") << QStringList{"[Konfiguracja]", "Param=73"} << true;
    QTest::newRow("key in other letter case") << QStringList{"[konfiguracja]", "param=73"} << true;
    QTest::newRow("no key") << QStringList{"[Konfiguracja]", "Lang=pl"} << false;
    QTest::newRow("another two digits") << QStringList{"[Konfiguracja]", "Param=37"} << false;
    QTest::newRow("not a number") << QStringList{"[Konfiguracja]", "Param=73a"} << false;
    QTest::newRow("three digits") << QStringList{"[Konfiguracja]", "Param=730"} << false;
}

void TestLinkConnection::serviceValue()
{
    QFETCH(QStringList, settings);
    QFETCH(bool, set);
    const QString file = dir.filePath(QStringLiteral("DelvoCFG.ini"));
    QVERIFY(TextFiles::writeLines1250(file, settings).isEmpty());
    QCOMPARE(PasswordServiceValueSet(TinifilePlus(file)), set);
}

// One network-name parameter and two INI-kind parameters: a text and a
// number. Each parameter given a text is one progress step.
void TestLinkConnection::textParameters_data()
{
    QTest::addColumn<int>("namesSource");
    QTest::addColumn<QString>("netBiosName");
    QTest::addColumn<QStringList>("namesFile"); // empty: no file
    QTest::addColumn<QStringList>("texts");     // NetBIOS, text, number
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QStringList>("shown");
    // In the names file, Miejsce under Ogolne feeds the text parameter and Port under Siec feeds
    // the number.
    const QStringList file{"[Ogolne]", "Miejsce=Hala 3", "[Siec]", "Port=502"};
    QTest::newRow("names file on the instrument's disk")
        << int(chNamesSourceType::nsRS) << "" << file << QStringList{"", "Hala 3", "502"} << 502
        << 2 << QStringList{};
    // A key missing from the file shows ? as the text, and it still counts as a step.
    QTest::newRow("key missing in the file")
        << int(chNamesSourceType::nsRS) << "" << QStringList{"[Siec]", "Port=502"}
        << QStringList{"", "?", "502"} << 502 << 2 << QStringList{};
    // A word that is not a number keeps its text as written and a value of 0. One message names
    // the bad text, and it still counts as a step.
    QTest::newRow("number that is none")
        << int(chNamesSourceType::nsRS) << "" << QStringList{"[Siec]", "Port=abc"}
        << QStringList{"", "?", "abc"} << 0 << 2 << QStringList{"Błędna wartość parametru abc"};
    // With no file, nothing is filled, no step is taken and one message is shown.
    QTest::newRow("disk not there")
        << int(chNamesSourceType::nsRS) << "" << QStringList{} << QStringList{"", "", ""} << 0 << 0
        << QStringList{"Dysk wymienny urządzenia niedostęny"};
    // Trailing blanks and CR LF are stripped from the instrument's network name, which counts as
    // one step.
    QTest::newRow("network name padded by the instrument")
        << int(chNamesSourceType::nsUDP) << "HALA-3  \r\n"
        << QStringList{} << QStringList{"HALA-3", "", ""} << 0 << 1 << QStringList{};
    QTest::newRow("UDP instrument without a network name")
        << int(chNamesSourceType::nsUDP) << "" << QStringList{} << QStringList{"", "", ""} << 0 << 0
        << QStringList{};
}

void TestLinkConnection::textParameters()
{
    QFETCH(int, namesSource);
    QFETCH(QString, netBiosName);
    QFETCH(QStringList, namesFile);
    QFETCH(QStringList, texts);
    QFETCH(int, number);
    QFETCH(int, steps);
    QFETCH(QStringList, shown);
    auto link = makeLink();
    TChannel& c = link->channel();
    c.chNamesSource = chNamesSourceType(namesSource);
    c.NetBiosName = netBiosName;
    TParametr* netBios = c.AppendParameter(ParType::ptNetBIOS);
    TParametr* place = c.AppendParameter(ParType::ptIniString);
    place->section = QStringLiteral("Ogolne");
    place->keyname = QStringLiteral("Miejsce");
    // The ptDigit parameter between them gets no text and takes no step, which is why steps is 2
    // in the file rows.
    c.AppendParameter(ParType::ptDigit);
    TParametr* port = c.AppendParameter(ParType::ptIniWord);
    port->section = QStringLiteral("Siec");
    port->keyname = QStringLiteral("Port");
    // The range 0..65535 bounds the port word; the file's 502 falls within it.
    port->tmax.setI(0, 65535);
    if (c.chNamesSource == chNamesSourceType::nsRS) {
        c.chNamesDrive = dir.filePath(QStringLiteral("nazwy.ini"));
        // The file is removed first, so the disk-not-there row finds none.
        QFile::remove(c.chNamesDrive);
        if (!namesFile.isEmpty())
            QVERIFY(TextFiles::writeLines1250(c.chNamesDrive, namesFile).isEmpty());
    }

    int stepsTaken = 0;
    // The callback runs once for each parameter that is given a text.
    FillTextParameters(*link, [&] { ++stepsTaken; });
    QCOMPARE(stepsTaken, steps);
    QCOMPARE((QStringList{netBios->text, place->text, port->text}), texts);
    QCOMPARE(port->val(), number);
    QCOMPARE(messages->messages, shown);
}

QTEST_GUILESS_MAIN(TestLinkConnection)
#include "tst_link_connection.moc"
