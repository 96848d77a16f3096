// The link against the virtual instrument over a real pseudo-terminal,
// loopback TCP and loopback UDP: identification, initial read, names,
// measurement sweeps, the full parameter read with its text parameters, the
// configuration write, disconnecting in the middle of a request and a serial
// port that goes away while connected.
#include "LinkRig.h"

#include "link/ParameterTexts.h"
#include "model/ParType.h"
#include "util/TinifilePlus.h"

#include <QRegularExpression>
#include <QTest>

// Runs the link end to end against the instrument simulator. Each test builds a LinkRig, which
// starts the simulator for one instrument type and transport and connects the link to it. The test
// then drives the link through public calls such as StartFullRead, StartCfgWrite, CancelFullRead,
// ResumePolling and TmrMTimer. Results are checked through the rig's counters of emitted link
// signals, the log lines it collects, the messages shown to the user, the register writes the
// simulator reports and the channel's own state. Waits use the QTRY macros and rig helpers, so
// checks see answers the event loop has delivered. Transport is declared as a metatype so
// data-driven rows can carry it as a column.
Q_DECLARE_METATYPE(Transport)

namespace {

// Returns the first writable parameter of the given kind in channel order, or nullptr when the
// channel has none.
TParametr* firstOfKind(TChannel& c, ParType kind)
{
    for (auto& p : c.par)
        if (p->typ == kind && !p->readonly)
            return p.get();
    return nullptr;
}

// Builds a fixed-size field as the names message lays it out: the text cut to size bytes, then
// zero bytes up to size. For example, "KOTLOWNIA" (9 bytes) with size 16 gives 9 bytes plus 7
// zeros; text longer than size is cut and gets no padding.
QByteArray padded(const QByteArray& text, int size)
{
    QByteArray field = text.left(size);
    field.append(QByteArray(size - field.size(), '\0'));
    return field;
}

} // namespace

// QtTest runs each private slot as a test, and a slot with a _data companion runs once per row of
// that table.
class TestLinkSim : public QObject
{
    Q_OBJECT
private slots:
    void identifiesAndSweeps_data();
    void identifiesAndSweeps();
    void passwordProtection_data();
    void passwordProtection();
    void channelNamesFromTheNetwork_data();
    void channelNamesFromTheNetwork();
    void customNamesFromProfile();
    void fullReadReportsEveryParameter();
    void fullReadCancelled();
    void textParametersAfterTheFullRead_data();
    void textParametersAfterTheFullRead();
    void cfgWriteHighestRegisterFirst_data();
    void cfgWriteHighestRegisterFirst();
    void cfgWriteSetsClockFromComputer();
    void passwordWriteIsMaskedInLog();
    void cfgWriteRequestedDuringSweep();
    void noAnswerEndsWrite();
    void threeFailuresLoggedFourthGivesUp();
    void refusedValueDoesNotStopTheLaterOnes();
    void noDevice();
    void disconnectEndsTheOutstandingRequest_data();
    void disconnectEndsTheOutstandingRequest();
    void serialPortVanishingEndsTheConnection();
};

void TestLinkSim::identifiesAndSweeps_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<Transport>("transport");
    QTest::newRow("DT408 over pty") << "DT408" << Transport::Rtu;
    QTest::newRow("DR102 at register 200 over pty") << "DR102" << Transport::Rtu;
    QTest::newRow("DT416T over TCP") << "DT416T" << Transport::Tcp;
    QTest::newRow("DA404E over UDP") << "DA404E" << Transport::Udp;
}

void TestLinkSim::identifiesAndSweeps()
{
    QFETCH(QString, type);
    QFETCH(Transport, transport);
    LinkRig rig;
    // Waiting for two sweeps lets start-up finish and polling go round before the counters are
    // checked.
    QVERIFY2(rig.startConnected(type, transport), qPrintable(rig.failure()));
    QVERIFY(rig.waitForSweep());
    QVERIFY(rig.waitForSweep());

    TChannel& c = rig.channel();
    QCOMPARE(c.sNameDeviceID, type);
    QCOMPARE(c.name, type);
    // Identification is answered and logged exactly once per connection, and the 300 ms monitoring
    // start is logged once too.
    QCOMPARE(rig.logCount(QStringLiteral("Odpowiedź urzadzenia")), 1);
    QCOMPARE(rig.devicesAnswered, 1);
    QCOMPARE(rig.logCount(QStringLiteral("Monitorowanie okres=300ms")), 1);
    QVERIFY(rig.link->monitstart);
    // The initial read walked the whole list of initial parameters, and each input or dot
    // parameter in it was counted once in InpRead or DotRead.
    QCOMPARE(c.ixParInit, c.tabParInit.size());
    QCOMPARE(c.InpRead + c.DotRead, int(std::count_if(c.tabParInit.cbegin(), c.tabParInit.cend(),
        [&](int i) { auto t = c.par[std::size_t(i)]->typ; return t == ParType::ptInput || t == ParType::ptDot; })));
    // No message was raised for the user; on failure the joined messages show which.
    QVERIFY2(rig.messages.messages.isEmpty(), qPrintable(rig.messages.messages.join('|')));
    // Every measured value was decoded from the instrument's answer.
    for (auto& value : c.data)
        QVERIFY2(value->vals() != QLatin1String("err"), qPrintable(value->Name));
    QVERIFY(c.sReplay1.isEmpty());
}

void TestLinkSim::passwordProtection_data()
{
    // Per the rows, protection levels 1 and 3 make the link read the password, while 2 and 0 do
    // not.
    QTest::addColumn<int>("protection");
    QTest::addColumn<bool>("passwordRead");
    QTest::newRow("parameters protected") << 1 << true;
    QTest::newRow("parameters and menu protected") << 3 << true;
    QTest::newRow("menu only") << 2 << false;
    QTest::newRow("off") << 0 << false;
}

void TestLinkSim::passwordProtection()
{
    QFETCH(int, protection);
    QFETCH(bool, passwordRead);
    LinkRig rig;
    // The simulator is started with a protection level and the password 1234, so the read value
    // can be compared with a known number.
    QVERIFY2(rig.startConnected(QStringLiteral("DT408"), Transport::Rtu,
                                {QStringLiteral("--pprot"), QString::number(protection),
                                 QStringLiteral("--pass"), QStringLiteral("1234")}),
             qPrintable(rig.failure()));
    TChannel& c = rig.channel();
    QCOMPARE(c.passProt, passwordRead);
    if (passwordRead) {
        // When read, the password parameter holds 1234 and the channel's pass text is that
        // parameter's text form.
        QCOMPARE(c.par[std::size_t(c.passIndex)]->val(), 1234);
        QCOMPARE(c.pass, c.par[std::size_t(c.passIndex)]->vals());
    } else {
        QVERIFY(c.pass.isEmpty());
    }
}

void TestLinkSim::channelNamesFromTheNetwork_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<Transport>("transport");
    QTest::newRow("UDP") << "DA404E" << Transport::Udp;
    QTest::newRow("Modbus TCP") << "DT416T" << Transport::Tcp;
}

void TestLinkSim::channelNamesFromTheNetwork()
{
    QFETCH(QString, type);
    QFETCH(Transport, transport);
    LinkRig rig;
    QVERIFY2(rig.startConnected(type, transport), qPrintable(rig.failure()));
    // The number of input values read at start-up gives how many name and unit pairs the names
    // message must carry.
    const int channels = rig.channel().InpRead;
    QVERIFY(channels > 0);

    // Give the instrument new names through its own names message, then
    // connect again: the link must take them over.
    const bool udp = transport == Transport::Udp;
    // For UDP the message starts with the "NamesWr" prefix; then each channel gets a 16-byte name
    // and a 4-byte unit, and a 16-byte network name ends it. With 4 channels over UDP that is 7 +
    // 4 × 20 + 16 = 103 bytes, and Modbus TCP gets the same fields without the prefix. The unit is
    // spelled differently per transport, yet both are expected back as the same unit text.
    QByteArray message = udp ? QByteArray("NamesWr") : QByteArray();
    for (int n = 1; n <= channels; ++n) {
        message += padded("Kocio\xB3 " + QByteArray::number(n), 16);
        message += padded(udp ? "*C" : "\xB0" "C", 4);
    }
    message += padded("KOTLOWNIA", 16);
    // The names are sent through the engine of the transport in use, so the cast matches the row's
    // transport.
    if (udp)
        QVERIFY(qobject_cast<TUDPengine*>(rig.link->Engine())->SendNames(message));
    else
        QVERIFY(qobject_cast<TModbusTCPengine*>(rig.link->Engine())->SendNames(message));
    // The short wait lets the names reach the instrument before the link disconnects. Reconnecting
    // makes the link read names again, and waiting two measurement steps past the earlier count
    // gives the start-up time to take them over.
    QTest::qWait(100);
    rig.disconnect();
    QVERIFY(rig.connect());
    const int before = rig.measSteps;
    QVERIFY(rig.waitForMeasSteps(before + 2));

    TChannel& c = rig.channel();
    // Only the first channel's name and unit are compared, plus the network name trimmed of its
    // padding, and no names read error may be logged.
    QCOMPARE(c.data[0]->title, QStringLiteral("Kocioł 1"));
    QCOMPARE(c.data[0]->munit, QStringLiteral("°C"));
    QCOMPARE(c.NetBiosName.trimmed(), QStringLiteral("KOTLOWNIA"));
    QCOMPARE(rig.logCount(QStringLiteral("Błąd odczytu nazw kanałów")), 0);
}

void TestLinkSim::customNamesFromProfile()
{
    LinkRig rig;
    // Only the simulator is started, so the profile can be written before the link connects.
    QVERIFY2(rig.startSim(QStringLiteral("DR102"), Transport::Rtu), qPrintable(rig.sim.error()));
    // Writes into section Piec of device.ini: key ch2 renames the second value and key u1 sets the
    // first value's unit, as the comparisons below show.
    TinifilePlus profiles(rig.dir.filePath(QStringLiteral("device.ini")));
    profiles.WriteString(QStringLiteral("Piec"), QStringLiteral("ch2"), QStringLiteral("Strefa górna"));
    profiles.WriteString(QStringLiteral("Piec"), QStringLiteral("u1"), QStringLiteral("K"));
    QVERIFY(rig.connect(rig.profile(QStringLiteral("Piec"))));
    QVERIFY(rig.waitForMeasSteps(1));
    TChannel& c = rig.channel();
    // A separate device read from the same XML configuration and language gives the names and
    // units the instrument has without the profile.
    TDevice reference;
    reference.sNameDeviceID = QStringLiteral("DR102");
    reference.lang = c.lang;
    QVERIFY(reference.ReadDeviceFromXML(rig.link->CFGpath, ParTypeSet::all()));

    // Each value keeps the field the profile did not override: the first value its XML title, the
    // second its XML unit.
    QCOMPARE(c.data[0]->title, reference.data[0]->title);
    QCOMPARE(c.data[0]->munit, QStringLiteral("K"));
    QCOMPARE(c.data[1]->title, QStringLiteral("Strefa górna"));
    QCOMPARE(c.data[1]->munit, reference.data[1]->munit);
}

void TestLinkSim::fullReadReportsEveryParameter()
{
    LinkRig rig;
    QVERIFY2(rig.startConnected(QStringLiteral("DT416T"), Transport::Tcp),
             qPrintable(rig.failure()));
    TChannel& c = rig.channel();
    // Counts the register-kind parameters from index 1 onward; parameter 0 is read regardless, so
    // the expected step count is this number plus one.
    int registerParameters = 0;
    for (int i = 1; i < c.NrOfPar(); ++i)
        registerParameters += ParKinds::Register.contains(c.par[std::size_t(i)]->typ) ? 1 : 0;

    rig.link->StartFullRead();
    QTRY_COMPARE_WITH_TIMEOUT(rig.parReadEnds, 1, 20000);
    // parameter 0 is always read, after it only the register kinds
    QCOMPARE(rig.parReadSteps, registerParameters + 1);
    QCOMPARE(rig.parReadBreaks, 0);
    // After the read the channel is back in chWait, with no break counted and one end-of-read log
    // line.
    QCOMPARE(c.state, ChState::chWait);
    QCOMPARE(rig.logCount(QStringLiteral("koniec odczytu konfiguracji urządzenia")), 1);
    // a fresh instrument holds its factory values
    for (auto& p : c.par) {
        if (p->typ == ParType::ptDigit && !p->readonly)
            QCOMPARE(p->val(), p->firm());
    }
}

void TestLinkSim::fullReadCancelled()
{
    LinkRig rig;
    QVERIFY2(rig.startConnected(QStringLiteral("DT408"), Transport::Rtu),
             qPrintable(rig.failure()));
    // On the third stored step the cancel is queued with a zero timer. It therefore runs from the
    // event loop after the step handler returns, while the fourth read is outstanding.
    QObject::connect(rig.link.get(), &TDeviceNet::UM_ParReadStep, rig.link.get(), [&] {
        if (rig.parReadSteps == 3) // the user presses cancel while the next read is out
            QTimer::singleShot(0, rig.link.get(), [&] { QVERIFY(rig.link->CancelFullRead()); });
    });
    rig.link->StartFullRead();
    QTRY_COMPARE_WITH_TIMEOUT(rig.parReadBreaks, 1, 10000);
    // the answer outstanding at the cancel is still stored
    QCOMPARE(rig.parReadSteps, 4);
    QCOMPARE(rig.parReadEnds, 0);
    QCOMPARE(rig.logCount(QStringLiteral("odczyt konfiguracji urządzenia przerwany")), 1);

    // what the main window does on the break: polling resumes
    rig.link->ResumePolling();
    QVERIFY(rig.waitForSweep());
}

// The window fills the text parameters once the read has ended and counts
// one progress step per parameter: group names over Modbus TCP, the network
// name from the channel names answer over UDP.
void TestLinkSim::textParametersAfterTheFullRead_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<Transport>("transport");
    QTest::addColumn<QString>("parameter"); // a key whose text the instrument holds
    QTest::addColumn<QString>("text");
    QTest::newRow("Modbus TCP group names") << "DT416T" << Transport::Tcp << "Uzytkownik"
                                            << "admin";
    // An empty key means the holder is the network name parameter (ptNetBIOS), whose text is
    // expected to equal the instrument type.
    QTest::newRow("UDP network name") << "DA404E" << Transport::Udp << ""
                                      << "DA404E";
}

void TestLinkSim::textParametersAfterTheFullRead()
{
    QFETCH(QString, type);
    QFETCH(Transport, transport);
    QFETCH(QString, parameter);
    QFETCH(QString, text);
    LinkRig rig;
    QVERIFY2(rig.startConnected(type, transport), qPrintable(rig.failure()));
    TChannel& c = rig.channel();
    // One progress step per INI parameter plus one per network name parameter; the total must be
    // positive for the step check to mean anything.
    int expectedSteps = c.NrOfINI();
    for (const auto& p : c.par)
        expectedSteps += p->typ == ParType::ptNetBIOS ? 1 : 0;
    QVERIFY(expectedSteps > 0);

    rig.link->StartFullRead();
    QTRY_COMPARE_WITH_TIMEOUT(rig.parReadEnds, 1, 20000);
    int steps = 0;
    // FillTextParameters is called directly after the read has ended, with a callback that counts
    // its progress steps.
    FillTextParameters(*rig.link, [&] { ++steps; });
    QCOMPARE(steps, expectedSteps);
    QVERIFY2(rig.messages.messages.isEmpty(), qPrintable(rig.messages.messages.join(u'|')));
    // Finds the parameter whose text is checked: by key, or the first ptNetBIOS one when the key
    // is empty.
    const auto holder = std::find_if(c.par.cbegin(), c.par.cend(), [&](const auto& p) {
        return parameter.isEmpty() ? p->typ == ParType::ptNetBIOS : p->keyname == parameter;
    });
    QVERIFY(holder != c.par.cend());
    QCOMPARE((*holder)->text, text);

    // the link runs on as it did, and measuring resumes
    QVERIFY(rig.link->blAsync);
    rig.link->ResumePolling();
    QVERIFY(rig.waitForSweep());
}

void TestLinkSim::cfgWriteHighestRegisterFirst_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<Transport>("transport");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QVector<int>>("wordsWritten"); // highest register first
    // 0x12345 splits into high word 0x0001, written first to adr + 1, and low word 0x2345, written
    // to adr.
    QTest::newRow("ptLong over UDP") << "DA404E" << Transport::Udp << int(ParType::ptLong)
                                     << qint64(0x12345) << QVector<int>{0x0001, 0x2345};
    // -2 as two 16-bit words is 0xFFFF high and 0xFFFE low.
    QTest::newRow("ptLong negative over UDP") << "DA404E" << Transport::Udp << int(ParType::ptLong)
                                              << qint64(-2) << QVector<int>{0xFFFF, 0xFFFE};
    // With the factor 60, the value 600 goes out as the single word 10.
    QTest::newRow("ptMper with factor 60 over pty") << "DR102" << Transport::Rtu
                                                    << int(ParType::ptMper) << qint64(600)
                                                    << QVector<int>{10};
    // A value of -1 means the test picks one itself, and only the addresses are compared, not the
    // words.
    QTest::newRow("ptDigit over TCP") << "DT416T" << Transport::Tcp << int(ParType::ptDigit)
                                      << qint64(-1) << QVector<int>{};
}

void TestLinkSim::cfgWriteHighestRegisterFirst()
{
    QFETCH(QString, type);
    QFETCH(Transport, transport);
    QFETCH(int, kind);
    QFETCH(qint64, value);
    QFETCH(QVector<int>, wordsWritten);
    LinkRig rig;
    QVERIFY2(rig.startConnected(type, transport), qPrintable(rig.failure()));
    TChannel& c = rig.channel();
    TParametr* p = firstOfKind(c, ParType(kind));
    QVERIFY(p);
    // Flips between the limits so the write really changes the value: at max it picks min,
    // otherwise max.
    if (value == -1) // any value inside the limits other than the current one
        value = p->val() == p->max() ? p->min() : p->max();
    p->setVal(value);
    QCOMPARE(p->val(), value);
    // setVal must keep the value unchanged for the read-back compare to mean anything; changed
    // marks it as the one parameter to write.
    p->changed = true;

    QVERIFY(rig.link->StartCfgWrite(false));
    QTRY_COMPARE_WITH_TIMEOUT(rig.cfgWriteEnds, 1, 10000);
    // Exactly NrOfRej writes are expected, the k-th at adr + (n - 1 - k); for a two-register value
    // that is adr + 1, then adr.
    const auto writes = rig.simWrites();
    const int n = p->NrOfRej();
    QCOMPARE(writes.size(), n);
    for (int k = 0; k < n; ++k)
        QCOMPARE(writes[k].first, p->adr + (n - 1 - k));
    if (!wordsWritten.isEmpty()) {
        for (int k = 0; k < n; ++k)
            QCOMPARE(writes[k].second, wordsWritten[k]);
    }
    // One log line names the type, the parameter and its new value.
    QCOMPARE(rig.logCount(QStringLiteral("Zmiana ") + type + QLatin1Char(' ') + p->Name + QLatin1Char('=')), 1);

    // read back: the instrument holds the new value
    c.ClearChanged();
    p->setVal(p->val() == p->min() ? p->max() : p->min());
    rig.link->StartFullRead();
    QTRY_COMPARE_WITH_TIMEOUT(rig.parReadEnds, 1, 20000);
    QCOMPARE(p->val(), value);
}

void TestLinkSim::cfgWriteSetsClockFromComputer()
{
    LinkRig rig;
    QVERIFY2(rig.startConnected(QStringLiteral("DT408"), Transport::Rtu),
             qPrintable(rig.failure()));
    TParametr* clock = firstOfKind(rig.channel(), ParType::ptRTC);
    QVERIFY(clock);
    // Sets the clock parameter to a fixed time far in the past, so after the write the value can
    // only be near the present if the link replaced it with the computer's time.
    clock->Date2Val(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    clock->changed = true;
    // With true passed, the write ends with three register writes and one confirmation line.
    QVERIFY(rig.link->StartCfgWrite(true));
    QTRY_COMPARE_WITH_TIMEOUT(rig.cfgWriteEnds, 1, 10000);
    QCOMPARE(rig.simWrites().size(), 3);
    QCOMPARE(rig.logCount(QStringLiteral(" zatwierdzona")), 1);
    // the clock now shows the computer's time
    QVERIFY(qAbs(clock->valdt().secsTo(QDateTime::currentDateTime())) < 5);
}

void TestLinkSim::passwordWriteIsMaskedInLog()
{
    LinkRig rig;
    QVERIFY2(rig.startConnected(QStringLiteral("DT408"), Transport::Rtu),
             qPrintable(rig.failure()));
    TChannel& c = rig.channel();
    // The password parameter is found through passIndex, not by kind, and must be named Pass for
    // the log text checked below.
    TParametr* password = c.par[std::size_t(c.passIndex)].get();
    QCOMPARE(password->Name, QStringLiteral("Pass"));
    password->setVal(4321);
    password->changed = true;
    QVERIFY(rig.link->StartCfgWrite(false));
    QTRY_COMPARE_WITH_TIMEOUT(rig.cfgWriteEnds, 1, 10000);
    // The first write carries the plain value 4321; only the log is masked.
    QCOMPARE(rig.simWrites().value(0).second, 4321);
    QCOMPARE(rig.logCount(QStringLiteral("Zmiana DT408 Pass=****")), 1);
    // The value's text form appears in no log line.
    QCOMPARE(rig.logCount(password->vals()), 0);
}

void TestLinkSim::cfgWriteRequestedDuringSweep()
{
    LinkRig rig;
    QVERIFY2(rig.startSim(QStringLiteral("DT408"), Transport::Rtu), qPrintable(rig.sim.error()));
    QVERIFY(rig.connect());
    QVERIFY(rig.waitForMeasSteps(2));
    TChannel& c = rig.channel();
    TParametr* p = firstOfKind(c, ParType::ptDigit);
    QVERIFY(p);
    // Picks the other limit, chosen as in cfgWriteHighestRegisterFirst.
    const qint64 value = p->val() == p->max() ? p->min() : p->max();

    // ask while a measured value is on its way
    bool requested = false;
    // On the first measurement step while the channel is measuring, a zero-delay timer makes the
    // request from the event loop; by then a further measurement request is outstanding, which the
    // first check in it proves.
    QObject::connect(rig.link.get(), &TDeviceNet::UM_MeasStep, rig.link.get(), [&] {
        if (requested || c.state != ChState::chMeas)
            return;
        requested = true;
        QTimer::singleShot(0, rig.link.get(), [&] {
            QVERIFY(rig.link->Engine()->RequestOutstanding());
            p->setVal(value);
            p->changed = true;
            QVERIFY(rig.link->StartCfgWrite(false));
            // StartCfgWrite accepts the request while the measurement request is out and records a
            // chBrReadCfg break; once the write has ended, the break is back to chBrNo.
            QCOMPARE(c.break_, ChBreak::chBrReadCfg);
        });
    });
    QTRY_COMPARE_WITH_TIMEOUT(rig.cfgWriteEnds, 1, 10000);
    QCOMPARE(c.break_, ChBreak::chBrNo);
    const int stepsAfterWrite = rig.measSteps;
    // After two sweeps' worth of measurement steps there is still one register write and one write
    // end: the write was not repeated, and monitoring went on by itself.
    QVERIFY(rig.waitForMeasSteps(stepsAfterWrite + 2 * c.NrOfData()));
    // written once, and monitoring went on without starting it again
    QCOMPARE(rig.simWrites().size(), 1);
    QCOMPARE(rig.cfgWriteEnds, 1);
}

void TestLinkSim::noAnswerEndsWrite()
{
    LinkRig rig;
    QVERIFY2(rig.startConnected(QStringLiteral("DA404E"), Transport::Udp),
             qPrintable(rig.failure()));
    // Waits for the idle chWait state so the write starts from rest.
    QTRY_COMPARE_WITH_TIMEOUT(rig.channel().state, ChState::chWait, 5000);
    TParametr* p = firstOfKind(rig.channel(), ParType::ptLong);
    p->setVal(p->val() == p->max() ? p->min() : p->max());
    p->changed = true;
    // Records the channel state at the moment the write-end signal fires; chStart is only the
    // initial value.
    ChState stateAtEnd = ChState::chStart;
    QObject::connect(rig.link.get(), &TDeviceNet::UM_CfgWriteEnd, rig.link.get(),
                     [&] { stateAtEnd = rig.channel().state; });
    // Frozen, the simulator leaves the write unanswered. The write must still end once, with the
    // channel back in chWait and one CfWr no-answer line, and then the simulator is thawed.
    rig.sim.freeze();
    QVERIFY(rig.link->StartCfgWrite(false));
    QTRY_COMPARE_WITH_TIMEOUT(rig.cfgWriteEnds, 1, 5000);
    QCOMPARE(stateAtEnd, ChState::chWait);
    QCOMPARE(rig.logCount(QStringLiteral("CfWr-Brak odpowiedzi")), 1);
    rig.sim.thaw();
}

void TestLinkSim::threeFailuresLoggedFourthGivesUp()
{
    LinkRig rig;
    QVERIFY2(rig.startSim(QStringLiteral("DT408"), Transport::Rtu), qPrintable(rig.sim.error()));
    QVERIFY(rig.connect());
    // After three measurement steps, the simulator stays frozen until the first give-up line is
    // logged.
    QVERIFY(rig.waitForMeasSteps(3));
    rig.sim.freeze();
    QTRY_VERIFY_WITH_TIMEOUT(rig.logCount(QStringLiteral("Koniec próby wysłania żądania ")) >= 1, 5000);
    rig.sim.thaw();

    const qsizetype end =
        rig.log.indexOf(QStringLiteral(" Meas-Koniec próby wysłania żądania DT408"));
    QVERIFY2(end >= 3, qPrintable(rig.log.join(QLatin1Char('\n'))));
    for (qsizetype i = end - 3; i < end; ++i)
        QCOMPARE(rig.log[i], QStringLiteral(" Meas-Brak odpowiedzi DT408"));
    // The instrument answers again and sweeps go on. The give-up reset the
    // failure count, so "answer received" is logged only when a request
    // failed again between the give-up and the thaw.
    QVERIFY(rig.waitForSweep());
    // A no-answer line after the give-up means the count restarted, and the next answer is logged
    // once as received; otherwise nothing is logged. Either way, NoReplay ends at 0.
    const bool failedAfterGiveUp = rig.log.indexOf(QStringLiteral(" Meas-Brak odpowiedzi DT408"), end) > end;
    QCOMPARE(rig.logCount(QStringLiteral("Odebrano odpowiedź")), failedAfterGiveUp ? 1 : 0);
    QCOMPARE(rig.channel().NoReplay, 0);
}

void TestLinkSim::refusedValueDoesNotStopTheLaterOnes()
{
    // Where the instrument keeps its second and last measured value.
    int refused = 0;
    int last = 0;
    {
        LinkRig probe;
        QVERIFY2(probe.startConnected(QStringLiteral("DT416T"), Transport::Tcp),
                 qPrintable(probe.failure()));
        QVERIFY(probe.channel().NrOfData() > 2);
        refused = int(probe.channel().data[1]->adr);
        last = int(probe.channel().data.back()->adr);
    }
    LinkRig rig;
    // The second simulator answers reads at the refused address with an exception.
    QVERIFY2(rig.startSim(QStringLiteral("DT416T"), Transport::Tcp,
                          {QStringLiteral("--exception-at"), QString::number(refused)}),
             qPrintable(rig.sim.error()));
    QVERIFY(rig.connect());
    // Each sweep gives the refused value up after four tries; the values
    // after it are still read rather than left showing what they never had.
    const QRegularExpression readOfLast(
        QStringLiteral("odczyt \\d+ rejestrów od adresu %1,").arg(last));
    QTRY_VERIFY_WITH_TIMEOUT(rig.sim.output().count(readOfLast) >= 2, 15000);
    QVERIFY(rig.logCount(QStringLiteral("Koniec próby wysłania żądania ")) >= 1);
}

void TestLinkSim::noDevice()
{
    LinkRig rig;
    // With --silent-after 0, the identification gets no answer.
    QVERIFY2(rig.startSim(QStringLiteral("DT408"), Transport::Rtu,
                          {QStringLiteral("--silent-after"), QStringLiteral("0")}),
             qPrintable(rig.sim.error()));
    QVERIFY(rig.connect());
    // The link gives up with one noDevice signal and the channel in chStop. It also raises one
    // user message starting with the no-answer text, logs three start-phase no-answer lines and
    // logs one give-up line.
    QTRY_COMPARE_WITH_TIMEOUT(rig.noDevice, 1, 5000);
    QCOMPARE(rig.channel().state, ChState::chStop);
    QCOMPARE(rig.messages.messages.size(), 1);
    QVERIFY(rig.messages.messages[0].startsWith(QStringLiteral("Brak odpowiedzi urządzenia.\r")));
    QCOMPARE(rig.logCount(QStringLiteral("Start-Brak odpowiedzi")), 3);
    QCOMPARE(rig.logCount(QStringLiteral("Start-Koniec próby wysłania żądania ")), 1);
    // nothing more is asked, not even at the next monitoring tick
    const int requests = rig.logCount(QStringLiteral("Sprawdzenie obecności urządzenia"));
    QVERIFY(!rig.link->Engine()->RequestOutstanding());
    rig.link->TmrMTimer();
    QVERIFY(!rig.link->Engine()->RequestOutstanding());
    QCOMPARE(rig.logCount(QStringLiteral("Sprawdzenie obecności urządzenia")), requests);
}

// "Odłącz" while the identification request waits for its answer, then
// "Połącz" at once: the new connection asks again, and no answer or time-out
// of the old request counts for it.
void TestLinkSim::disconnectEndsTheOutstandingRequest_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<Transport>("transport");
    QTest::newRow("RTU over a pty") << "DT408" << Transport::Rtu;
    QTest::newRow("Modbus TCP") << "DT416T" << Transport::Tcp;
    QTest::newRow("UDP") << "DA404E" << Transport::Udp;
}

void TestLinkSim::disconnectEndsTheOutstandingRequest()
{
    QFETCH(QString, type);
    QFETCH(Transport, transport);
    LinkRig rig;
    // The silent simulator keeps the identification request outstanding, so the disconnect happens
    // mid-request.
    QVERIFY2(rig.startSim(type, transport, {QStringLiteral("--silent-after"), QStringLiteral("0")}),
             qPrintable(rig.sim.error()));
    const QString asking = QStringLiteral("Sprawdzenie obecności urządzenia");
    QVERIFY(rig.connect());
    QVERIFY(rig.link->Engine()->RequestOutstanding());
    rig.disconnect();
    QVERIFY(!rig.link->Engine()->RequestOutstanding());

    QVERIFY(rig.connect());
    // Two presence checks are logged: the old one and the new connection's own.
    QCOMPARE(rig.logCount(asking), 2);
    QVERIFY(rig.link->Engine()->RequestOutstanding());
    // The first failure logged is the new request's own, after its time-out.
    QTRY_VERIFY_WITH_TIMEOUT(rig.logCount(QStringLiteral("Start-")) >= 1, 5000);
    const auto firstFailure = std::find_if(rig.log.cbegin(), rig.log.cend(), [](const QString& l) {
        return l.startsWith(QStringLiteral("Start-"));
    });
    QCOMPARE(std::count_if(rig.log.cbegin(), firstFailure,
                           [&](const QString& l) { return l.startsWith(asking); }),
             2);
    QCOMPARE(rig.noDevice, 0);
}

// A USB adapter pulled out while connected: here the simulator dies and its
// end of the pseudo-terminal goes with it. The link stops, says why once,
// and the front end's disconnect then finds nothing left to do.
void TestLinkSim::serialPortVanishingEndsTheConnection()
{
    LinkRig rig;
    QVERIFY2(rig.startConnected(QStringLiteral("DT408"), Transport::Rtu),
             qPrintable(rig.failure()));
    QVERIFY(rig.waitForSweep());
    // The pty path is kept before stopping, to compare with the reason text.
    const QString port = rig.sim.rtuPath();
    // Stopping the simulator takes its end of the pseudo-terminal away while the link is
    // connected.
    rig.sim.stop();

    // Expects one transport-lost report, whose reason names the port and appears in the log. The
    // link has then left its running mode, its monitoring timer is stopped, the channel is in
    // chStop, the engine is closed and no request is outstanding.
    QTRY_COMPARE_WITH_TIMEOUT(rig.transportsLost.size(), 1, 5000);
    const QString reason = rig.transportsLost.front();
    QVERIFY2(reason.startsWith(QStringLiteral("Utracono połączenie z portem ") + port + u':'),
             qPrintable(reason));
    QVERIFY(rig.log.contains(reason));
    QVERIFY(!rig.link->blAsync);
    QVERIFY(!rig.link->TmrM->isActive());
    QCOMPARE(rig.channel().state, ChState::chStop);
    QVERIFY(!rig.link->Engine()->RdOpenEng());
    QVERIFY(!rig.link->Engine()->RequestOutstanding());

    // The later disconnect only adds the end-of-monitoring line as the last log entry. A forced
    // timer tick raises no second loss, no noDevice and no user message.
    rig.disconnect();
    QCOMPARE(rig.log.last(), QStringLiteral("Koniec monitorowania"));
    rig.link->TmrMTimer();
    QCOMPARE(rig.transportsLost.size(), 1);
    QCOMPARE(rig.noDevice, 0);
    QVERIFY2(rig.messages.messages.isEmpty(), qPrintable(rig.messages.messages.join(u'|')));
}

// QTEST_GUILESS_MAIN runs the tests with a QCoreApplication, whose event loop carries the timers,
// sockets and signals the waits depend on.
QTEST_GUILESS_MAIN(TestLinkSim)
#include "tst_link_sim.moc"
