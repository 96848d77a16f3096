// The order machine's bookkeeping without an instrument: interval texts,
// timer limits, failure texts, answers that must be ignored, the
// identification answer, and the steps that follow a transfer's end.
#include "link/TDeviceNet.h"
#include "support/RecordingMessages.h"

#include <QSignalSpy>
#include <QTest>

// Drives TDeviceNet's order handling with no instrument attached. Each test sets the channel
// state, engine flags and reply counters by hand, then feeds single answers through AnswerReceive
// or calls a transfer starter directly. Each test builds its own link through makeLink, whose log
// callback appends every line to the shared log list that init empties beforehand. Results are
// read back from the channel, the engine, that log and QSignalSpy counts on the link's end and
// break signals. The metatype declarations let the enums travel as data-driven columns.
Q_DECLARE_METATYPE(AnswerKind)
Q_DECLARE_METATYPE(ChBreak)
Q_DECLARE_METATYPE(ChState)

class TestLinkUnits : public QObject
{
    Q_OBJECT
private slots:
    // Emptying the log here keeps lines from an earlier test out of the log.value(0) and
    // log.last() checks.
    void init() { log.clear(); }
    void intervalText_data();
    void intervalText();
    void timerIntervalsHaveLowerBounds_data();
    void timerIntervalsHaveLowerBounds();
    void noPortWithoutEngineTextShowsGenericText();
    void answerInStopStateIsIgnored();
    void answerWhilePausedReleasesEngine();
    void changeEngineKeepsEngineOfSameKind();
    void writeGivenUpAfterFourFailuresIsReportedEndedOnce_data();
    void writeGivenUpAfterFourFailuresIsReportedEndedOnce();
    void sweepGivingUpHandsOverToAWaitingTransfer_data();
    void sweepGivingUpHandsOverToAWaitingTransfer();
    void emptyTablesNeverHoldTheEngine();
    void readOnlyParametersAreNotWritten();
    void identificationAnswerAnnouncesTheDevice_data();
    void identificationAnswerAnnouncesTheDevice();
    void pollingResumesAfterAFullRead_data();
    void pollingResumesAfterAFullRead();
    void writeEndClearsEveryChangedMark();
    void cancelTellsWhetherTheLinkEndsTheRead_data();
    void cancelTellsWhetherTheLinkEndsTheRead();

private:
    // Defaults to a 1000 ms monitoring and 10000 ms record interval and a descriptions path that
    // points nowhere unless a test passes the real data folder. The channel is marked for
    // monitoring and named DT408, the name the write-failure log line repeats.
    std::unique_ptr<TDeviceNet>
    makeLink(int monit = 1000, int record = 10000,
             const QString& descriptions = QStringLiteral("/nonexistent/"))
    {
        // The log lambda captures this, so each link must end with its test, which the returned
        // unique_ptr ensures.
        auto link = std::make_unique<TDeviceNet>(1, nullptr, monit, record, 1, 9600, descriptions,
                                                 [this](const QString& l) { log.append(l); });
        link->channel().activeMonit = true;
        link->channel().name = QStringLiteral("DT408");
        return link;
    }
    QStringList log;
};

void TestLinkUnits::intervalText_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<QString>("text");
    // Times under a second keep the millisecond figure. From one second up the value is shown in
    // whole units rounded half to even, so 2500 gives 2s but 3500 gives 4s.
    QTest::newRow("below a second") << 300 << "300ms";
    QTest::newRow("one second") << 1000 << "1s";
    QTest::newRow("2.5 s rounds to even") << 2500 << "2s";
    QTest::newRow("3.5 s rounds to even") << 3500 << "4s";
    QTest::newRow("59 s") << 59000 << "59s";
    // 90000 ms is 1.5 min and 150000 ms is 2.5 min. Half-to-even rounding sends both to 2min,
    // where rounding half up would give 2min and 3min.
    QTest::newRow("90 s is 1.5 min, to even") << 90000 << "2min";
    QTest::newRow("150 s is 2.5 min, to even") << 150000 << "2min";
}

void TestLinkUnits::intervalText()
{
    QFETCH(int, ms);
    QFETCH(QString, text);
    QCOMPARE(IntervalText(ms), text);
}

void TestLinkUnits::timerIntervalsHaveLowerBounds_data()
{
    QTest::addColumn<int>("monit");
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("monitActual");
    QTest::addColumn<int>("recordActual");
    // 100 ms monitoring is raised to the 300 ms floor. In the second row a 500 ms record interval
    // under a 2000 ms monitoring interval is raised to 2000 ms.
    QTest::newRow("monitoring raised to 300 ms") << 100 << 10000 << 300 << 10000;
    QTest::newRow("record raised to monitoring") << 2000 << 500 << 2000 << 2000;
}

void TestLinkUnits::timerIntervalsHaveLowerBounds()
{
    QFETCH(int, monit);
    QFETCH(int, record);
    QFETCH(int, monitActual);
    QFETCH(int, recordActual);
    // The timers are read straight after construction, so the bounds are applied while the link is
    // built.
    auto link = makeLink(monit, record);
    QCOMPARE(link->TmrM->interval(), monitActual);
    QCOMPARE(link->TmrR->interval(), recordActual);
}

void TestLinkUnits::noPortWithoutEngineTextShowsGenericText()
{
    RecordingMessages messages;
    auto link = makeLink();
    link->blAsync = true;
    link->channel().state = ChState::chMeas;
    // With the engine's message emptied there is no engine text, so the generic text must appear
    // both in sReplay1 and in the log line, which carries the ' Meas-' state prefix.
    link->Engine()->eMsg.clear();
    link->AnswerReceive(AnswerKind::ansNoPort);
    QCOMPARE(link->channel().sReplay1, QStringLiteral("Błąd komunikacji"));
    QCOMPARE(log.value(0), QStringLiteral(" Meas-Błąd komunikacji"));
    // A port failure counts as one missed reply.
    QCOMPARE(link->channel().NoReplay, 1);
}

void TestLinkUnits::answerInStopStateIsIgnored()
{
    auto link = makeLink();
    link->blAsync = true;
    link->channel().state = ChState::chStop;
    // Busy is set so the test can see that even an ignored answer frees the engine.
    link->Engine()->Busy = true;
    // A good and a wrong answer are both fed; in the stop state neither may log or change the
    // state.
    link->AnswerReceive(AnswerKind::ansOk);
    link->AnswerReceive(AnswerKind::ansErr);
    QVERIFY(log.isEmpty());
    QCOMPARE(link->channel().state, ChState::chStop);
    QVERIFY(!link->Engine()->Busy);
}

void TestLinkUnits::answerWhilePausedReleasesEngine()
{
    auto link = makeLink();
    // blAsync false stands for the paused link in this test.
    link->blAsync = false;
    link->channel().state = ChState::chMeas;
    link->Engine()->Busy = true;
    link->AnswerReceive(AnswerKind::ansErr);
    QVERIFY(log.isEmpty());
    // While paused, the error is not counted as a missed reply.
    QCOMPARE(link->channel().NoReplay, 0);
    // so that the paused link can send again when it resumes
    QVERIFY(!link->Engine()->Busy);
}

void TestLinkUnits::changeEngineKeepsEngineOfSameKind()
{
    auto link = makeLink();
    // A new link starts on the serial engine.
    QCOMPARE(link->EngineType1(), tEngineType::etCOM);
    link->ChangeEngine(tEngineType::etTCP, QStringLiteral("502"), QStringLiteral("127.0.0.1"));
    QCOMPARE(link->EngineType1(), tEngineType::etTCP);
    TEngine* tcp = link->Engine();
    // Asking again for the same kind reconfigures the existing engine instead of replacing it, so
    // the pointer taken before is still the current engine.
    link->ChangeEngine(tEngineType::etTCP, QStringLiteral("x"), QStringLiteral("127.0.0.2"));
    QCOMPARE(link->Engine(), tcp);
    QCOMPARE(qobject_cast<TModbusTCPengine*>(tcp)->domena, QStringLiteral("127.0.0.2"));
    QCOMPARE(tcp->RdPort(), 1); // a port that is no number becomes 1
    QCOMPARE(link->channel().chNamesSource, chNamesSourceType::nsTCP);
    // Switching to another kind replaces the engine and moves the names source with it: nsTCP for
    // etTCP, nsUDP for etUDP2.
    link->ChangeEngine(tEngineType::etUDP2, QStringLiteral("8081"), QStringLiteral("127.0.0.1"));
    QCOMPARE(link->EngineType1(), tEngineType::etUDP2);
    QCOMPARE(link->channel().chNamesSource, chNamesSourceType::nsUDP);
}

// The fourth failure of a write ends it with one notification, whatever
// the failure; "no answer" ends a write by itself already.
void TestLinkUnits::writeGivenUpAfterFourFailuresIsReportedEndedOnce_data()
{
    QTest::addColumn<AnswerKind>("failure");
    QTest::newRow("wrong answer") << AnswerKind::ansErr;
    QTest::newRow("no answer") << AnswerKind::ansNoAns;
    QTest::newRow("CRC error") << AnswerKind::ansBadCRC;
    QTest::newRow("port failure") << AnswerKind::ansNoPort;
}

void TestLinkUnits::writeGivenUpAfterFourFailuresIsReportedEndedOnce()
{
    QFETCH(AnswerKind, failure);
    RecordingMessages messages;
    auto link = makeLink();
    QSignalSpy ended(link.get(), &TDeviceNet::UM_CfgWriteEnd);
    link->blAsync = true;
    link->channel().state = ChState::chCfgWrite;
    // Three failures are already counted, so the next answer is the fourth whatever its kind.
    link->channel().NoReplay = 3;
    link->AnswerReceive(failure);
    // The count of 1 holds in every row, including the one whose failure would end the write on
    // its own.
    QCOMPARE(ended.count(), 1);
    QCOMPARE(link->channel().state, ChState::chWait);
    QCOMPARE(log.last(), QStringLiteral("CfWr-Koniec próby wysłania żądania DT408"));
}

// A transfer started during a sweep waits for the value being read; when that
// value fails four times the transfer must still start. A full read holds
// the monitoring tick off, so a channel left waiting would never move again.
void TestLinkUnits::sweepGivingUpHandsOverToAWaitingTransfer_data()
{
    QTest::addColumn<ChBreak>("waiting");
    QTest::addColumn<ChState>("next");
    QTest::newRow("configuration write") << ChBreak::chBrReadCfg << ChState::chCfgWrite;
    QTest::newRow("full read") << ChBreak::chBrWriteCfg << ChState::chReadCfg;
}

void TestLinkUnits::sweepGivingUpHandsOverToAWaitingTransfer()
{
    QFETCH(ChBreak, waiting);
    QFETCH(ChState, next);
    RecordingMessages messages;
    auto link = makeLink();
    TChannel& c = link->channel();
    // Two changed parameters and one data entry give the waiting transfer something to do, so it
    // starts instead of ending at once.
    c.AppendParameter(ParType::ptDigit)->changed = true;
    c.AppendParameter(ParType::ptDigit)->changed = true;
    c.AppendDataEntry(ParType::ptMeasure);
    link->blAsync = true;
    // configstart is set only in the full-read row, as it would be while a full read is pending.
    link->configstart = waiting == ChBreak::chBrWriteCfg;
    c.state = ChState::chMeas;
    c.break_ = waiting;
    c.breakPar = 1;
    link->Engine()->DataToSend = 1; // as StartCfgWrite leaves it
    // With three failures counted, the no-answer below is the fourth, so the sweep gives up on
    // this value.
    c.NoReplay = 3;
    link->AnswerReceive(AnswerKind::ansNoAns);
    // The channel must leave chMeas for the waiting transfer's state; akp comes out as 1 in both
    // rows.
    QCOMPARE(c.state, next);
    QCOMPARE(c.akp, 1);
}

void TestLinkUnits::emptyTablesNeverHoldTheEngine()
{
    auto link = makeLink();
    QSignalSpy readEnd(link.get(), &TDeviceNet::UM_ParReadEnd);
    link->blAsync = true;
    link->channel().state = ChState::chMeas;
    // With no parameters or data the next order finds nothing to send, so the channel drops to
    // chWait and the engine stays free.
    link->ordNext();
    QCOMPARE(link->channel().state, ChState::chWait);
    QVERIFY(!link->Engine()->Busy);

    // A full read of empty tables ends at once with one UM_ParReadEnd and never takes the engine.
    link->StartFullRead();
    QCOMPARE(readEnd.count(), 1);
    QCOMPARE(link->channel().state, ChState::chWait);
    QVERIFY(!link->Engine()->Busy);
}

void TestLinkUnits::readOnlyParametersAreNotWritten()
{
    auto link = makeLink();
    TParametr* fixed = link->channel().AppendParameter(ParType::ptDigit);
    fixed->readonly = true;
    fixed->changed = true;
    // The only changed parameter is read-only and is skipped, so with nothing to send the write is
    // refused.
    QVERIFY(!link->StartCfgWrite(false));
    TParametr* setting = link->channel().AppendParameter(ParType::ptDigit);
    setting->changed = true;
    link->channel().state = ChState::chWait;
    QVERIFY(link->StartCfgWrite(false));
    // akp is 1, with the read-only parameter at index 0 and the writable one at index 1.
    QCOMPARE(link->channel().akp, 1);
}

// The identification answer loads the description; only then may the
// front end offer the parameters.
void TestLinkUnits::identificationAnswerAnnouncesTheDevice_data()
{
    QTest::addColumn<int>("typeCode");
    QTest::addColumn<bool>("announced");
    QTest::newRow("known type DT408") << 408 << true;
    QTest::newRow("unknown type code") << 31999 << false;
}

void TestLinkUnits::identificationAnswerAnnouncesTheDevice()
{
    QFETCH(int, typeCode);
    QFETCH(bool, announced);
    RecordingMessages messages;
    // The real description folder is passed so that type 408 can be looked up.
    auto link = makeLink(1000, 10000, QStringLiteral(DELVO_DATA_DIR "/devicecfg/"));
    QSignalSpy answered(link.get(), &TDeviceNet::deviceAnswered);
    link->blAsync = true;
    link->channel().state = ChState::chStart;
    // The answer's data is one word in the engine's RejIn holding the type code.
    link->Engine()->RejIn = {Rwrd{quint16(typeCode)}};
    link->AnswerReceive(AnswerKind::ansOk);
    // A code with no description, 31999 here, gives neither the deviceAnswered signal nor the log
    // line.
    QCOMPARE(answered.count(), announced ? 1 : 0);
    QCOMPARE(log.contains(QStringLiteral("Odpowiedź urzadzenia")), announced);
    if (announced)
        QCOMPARE(link->channel().name, QStringLiteral("DT408"));
}

void TestLinkUnits::pollingResumesAfterAFullRead_data()
{
    QTest::addColumn<ChState>("before");
    QTest::addColumn<ChState>("after");
    QTest::newRow("read ended or broken off") << ChState::chWait << ChState::chMeas;
    QTest::newRow("disconnected meanwhile") << ChState::chStop << ChState::chStop;
    QTest::newRow("still connecting") << ChState::chStart << ChState::chStart;
}

void TestLinkUnits::pollingResumesAfterAFullRead()
{
    QFETCH(ChState, before);
    QFETCH(ChState, after);
    auto link = makeLink();
    link->configstart = true;
    link->channel().state = before;
    // configstart is cleared in every row, but only chWait is moved to chMeas; a stopped or
    // still-connecting channel keeps its state.
    link->ResumePolling();
    QVERIFY(!link->configstart);
    QCOMPARE(link->channel().state, after);
}

void TestLinkUnits::writeEndClearsEveryChangedMark()
{
    auto link = makeLink();
    TChannel& c = link->channel();
    // One parameter of each listed kind and one data entry are marked, so ClearChanged must reach
    // both the par and data tables.
    for (ParType kind : {ParType::ptDigit, ParType::ptIniString, ParType::ptNetBIOS})
        c.AppendParameter(kind)->changed = true;
    c.AppendDataEntry(ParType::ptMeasure)->changed = true;
    c.ClearChanged();
    for (auto* table : {&c.par, &c.data})
        for (const auto& p : *table)
            QVERIFY(!p->changed);
}

// "Anuluj" while the read runs is answered by the link; pressed after the
// read has ended, or before a sweep has handed over to it, the window must
// close its progress panel itself.
void TestLinkUnits::cancelTellsWhetherTheLinkEndsTheRead_data()
{
    QTest::addColumn<ChState>("state");
    QTest::addColumn<ChBreak>("pending");
    QTest::addColumn<bool>("linkEndsIt");
    QTest::newRow("reading") << ChState::chReadCfg << ChBreak::chBrNo << true;
    QTest::newRow("read ended") << ChState::chWait << ChBreak::chBrNo << false;
    QTest::newRow("waiting for the sweep to hand over")
        << ChState::chMeas << ChBreak::chBrWriteCfg << false;
}

void TestLinkUnits::cancelTellsWhetherTheLinkEndsTheRead()
{
    QFETCH(ChState, state);
    QFETCH(ChBreak, pending);
    QFETCH(bool, linkEndsIt);
    auto link = makeLink();
    TChannel& c = link->channel();
    c.AppendParameter(ParType::ptDigit);
    c.AppendDataEntry(ParType::ptMeasure);
    QSignalSpy broken(link.get(), &TDeviceNet::UM_ParReadBreak);
    link->blAsync = true;
    link->configstart = true;
    c.state = state;
    c.break_ = pending;
    // Only a read in chReadCfg makes CancelFullRead return true. It returns false in chWait and
    // while a sweep still holds the read pending in break_.
    QCOMPARE(link->CancelFullRead(), linkEndsIt);

    // The answer outstanding at the cancel arrives.
    if (state != ChState::chWait) {
        // Busy is set again so the answer is taken as the reply to the order sent before the
        // cancel.
        link->Engine()->Busy = true;
        link->AnswerReceive(AnswerKind::ansOk);
    }
    // The break signal comes only when the link ended the read itself. Afterwards no row is left
    // in chReadCfg or with a pending break.
    QCOMPARE(broken.count(), linkEndsIt ? 1 : 0);
    QVERIFY(c.state != ChState::chReadCfg);
    QCOMPARE(c.break_, ChBreak::chBrNo);
}

QTEST_GUILESS_MAIN(TestLinkUnits)
#include "tst_link_units.moc"
