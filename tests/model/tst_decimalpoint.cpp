// Decimal-point resolution: the places, divisor, tenths rule and step of a
// parameter in every decimal-point mode, and the fallbacks when links are
// missing, out of range or run in a circle.
#include "ModelBuilders.h"
#include "support/RecordingMessages.h"

#include "model/TDevice.h"

#include <QTest>

#include <memory>

// Each test builds parameters on a fresh device and checks places, divisor, tenths rule and step
// through dotposition, mno, blTerm10 and step.
class TestDecimalPoint : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function: a new recorder and an empty device.
    void init();
    // The device is destroyed before the check, so anything recorded while it is torn down also
    // counts. Any message recorded during a test fails that test.
    void cleanup();

    void fixedModesGiveTheirNumber_data();
    void fixedModesGiveTheirNumber();
    void linkedModesFollowTheSettingAndTheTenthsRule_data();
    void linkedModesFollowTheSettingAndTheTenthsRule();
    void missingLinksFallBack_data();
    void missingLinksFallBack();
    void modeTenTakesPlacesAndMultiplierFromBytes_data();
    void modeTenTakesPlacesAndMultiplierFromBytes();
    void modeTwelveFollowsTheChosenEntry_data();
    void modeTwelveFollowsTheChosenEntry();
    void modeFourteenTakesFirstMatchingLinkIndex_data();
    void modeFourteenTakesFirstMatchingLinkIndex();
    void modeEightFirstAssignmentInTableOrderWins();
    void modeEightWithoutMatchClearsItsSource();
    void circularLinksGiveZeroPlaces();
    void placesBeyondWhatDivisorHolds();

private:
    // The parameter under test: group 1, step 2.
    TParametr* subject(int mode);

    std::unique_ptr<RecordingMessages> recorder;
    // Owns every parameter the tests create. The raw pointers in each test are valid only until
    // cleanup resets it.
    std::unique_ptr<TDevice> device;
};

void TestDecimalPoint::init()
{
    recorder = std::make_unique<RecordingMessages>();
    device = std::make_unique<TDevice>();
}

void TestDecimalPoint::cleanup()
{
    device.reset();
    QVERIFY(recorder->messages.isEmpty());
    recorder.reset();
}

TParametr* TestDecimalPoint::subject(int mode)
{
    // Group 1 is the channel number that mode 8 looks for in assignment texts. Step 2 is the raw
    // step, which the tenths rule multiplies by 10.
    TParametr* p = addParameter(*device, ParType::ptDigit, QStringLiteral("SP1"));
    p->grId = 1;
    p->tstep = 2;
    p->dotstate = mode;
    return p;
}

void TestDecimalPoint::fixedModesGiveTheirNumber_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("places");

    // Modes 0 to 3 give as many places as their number.
    for (int mode = 0; mode <= 3; ++mode)
        QTest::addRow("mode %d", mode) << mode << mode;
    // Set directly on a parameter, 5 and 7 give 0 places. The row names state what the description
    // reader stores for them.
    QTest::newRow("mode 5 is stored as 4 by the reader") << 5 << 0;
    QTest::newRow("mode 7 is stored as 0 by the reader") << 7 << 0;
    QTest::newRow("unknown mode 9") << 9 << 0;
    QTest::newRow("unknown mode 99") << 99 << 0;
    QTest::newRow("negative") << -1 << 0;
}

void TestDecimalPoint::fixedModesGiveTheirNumber()
{
    QFETCH(int, mode);
    QFETCH(int, places);

    TParametr* p = subject(mode);
    QCOMPARE(p->dotposition(), places);
    int divisor = 1;
    // The expected divisor is 10 to the power of places, e.g. 3 places gives 1000.
    for (int i = 0; i < places; ++i)
        divisor *= 10;
    QCOMPARE(p->mno(), divisor);
    QVERIFY(!p->blTerm10());
    QCOMPARE(p->step(), qint64{2});
}

void TestDecimalPoint::linkedModesFollowTheSettingAndTheTenthsRule_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("places");
    QTest::addColumn<bool>("temperature");
    QTest::addColumn<int>("divisor");
    QTest::addColumn<bool>("tenths");

    // For each linked mode: a temperature input with 0 places gets divisor 10 and the tenths rule.
    // With 1 place it gets divisor 10 without the rule. An analog input gets divisor 1 or 100 for
    // 0 or 2 places.
    for (int mode : {4, 6, 8, 11, 17}) {
        QTest::addRow("mode %d, temperature, 0 places", mode) << mode << 0 << true << 10 << true;
        QTest::addRow("mode %d, temperature, 1 place", mode) << mode << 1 << true << 10 << false;
        QTest::addRow("mode %d, analog, 0 places", mode) << mode << 0 << false << 1 << false;
        QTest::addRow("mode %d, analog, 2 places", mode) << mode << 2 << false << 100 << false;
    }
}

// Every mode that follows a decimal-point setting, each wired the way the
// description reader wires it: the setting "dot3" of input "inP".
void TestDecimalPoint::linkedModesFollowTheSettingAndTheTenthsRule()
{
    QFETCH(int, mode);
    QFETCH(int, places);
    QFETCH(bool, temperature);
    QFETCH(int, divisor);
    QFETCH(bool, tenths);

    // The third argument selects the input type: 0 for a temperature input, 1 for an analog one.
    TParametr* input = addInputType(*device, QStringLiteral("inP"), temperature ? 0 : 1);
    TParametr* dot = addDotSetting(*device, QStringLiteral("dot3"), places, input);
    TParametr* p = subject(mode);
    switch (mode) {
    // Mode 4 reads the setting through its own dotptr.
    case 4:
        p->dotptr = dot;
        break;
    // Mode 6 reads the setting through the dotptr of the assignment it points to.
    case 6: {
        TParametr* assignment = addParameter(*device, ParType::ptAssig, QStringLiteral("AS1"));
        assignment->dotptr = dot;
        p->assigptr = assignment;
        break;
    }
    case 8: {
        // Output 3 is assigned to channels "1,2": channel 1 finds "dot" + 3.
        TParametr* assignment = addParameter(*device, ParType::ptAssig, QStringLiteral("OUT3"));
        assignment->grId = 3;
        assignment->vallit = {QStringLiteral("1,2")};
        p->dotptrname = QStringLiteral("dot");
        break;
    }
    // Mode 11 follows another parameter, which is itself in mode 4 on the setting.
    case 11: {
        TParametr* followed = addParameter(*device, ParType::ptDigit, QStringLiteral("LO1"));
        followed->dotstate = 4;
        followed->dotptr = dot;
        p->assigptr = followed;
        break;
    }
    // Mode 17 picks an entry of dotptrtab by its value: value 1 selects the setting.
    case 17:
        p->dotptrtab = {nullptr, dot};
        p->tval.wr[0] = 1;
        break;
    }

    QCOMPARE(p->dotposition(), places);
    QCOMPARE(p->mno(), divisor);
    QCOMPARE(p->blTerm10(), tenths);
    // Under the tenths rule the step 2 becomes 2 × 10 = 20.
    QCOMPARE(p->step(), tenths ? qint64{20} : qint64{2});
    // Mode 8 keeps the setting it found in dotptr.
    if (mode == 8)
        QCOMPARE(p->dotptr, dot);
}

void TestDecimalPoint::missingLinksFallBack_data()
{
    QTest::addColumn<int>("mode");
    // No links are set, and for the choice modes the value 1 points past any table.
    for (int mode : {4, 6, 8, 10, 11, 12, 14, 17})
        QTest::addRow("mode %d", mode) << mode;
}

void TestDecimalPoint::missingLinksFallBack()
{
    QFETCH(int, mode);

    TParametr* p = subject(mode);
    p->tval.wr[0] = 1;
    QCOMPARE(p->dotposition(), 0);
    QCOMPARE(p->mno(), 1);
    QVERIFY(!p->blTerm10());
    QCOMPARE(p->step(), qint64{2});

    // Links present but leading nowhere: an assignment without a setting,
    // choice tables shorter than the choice.
    p->assigptr = addParameter(*device, ParType::ptAssig, QStringLiteral("AS1"));
    p->dotptrtab = {nullptr};
    QCOMPARE(p->dotposition(), 0);
    QCOMPARE(p->mno(), 1);
    QVERIFY(!p->blTerm10());
}

void TestDecimalPoint::modeTenTakesPlacesAndMultiplierFromBytes_data()
{
    // Low byte is the number of places, high byte the multiplier.
    QTest::addColumn<int>("word"); // high byte multiplier, low byte places
    QTest::addColumn<int>("places");
    QTest::addColumn<int>("divisor");

    // 0x0A02: 2 places and multiplier 10 give 100 × 10 = 1000. 0x0103 gives 1000 × 1. 0x0500 gives
    // 1 × 5. Multiplier 0 gives 1, not 100.
    QTest::newRow("2 places, multiplier 10") << 0x0A02 << 2 << 1000;
    QTest::newRow("3 places, multiplier 1") << 0x0103 << 3 << 1000;
    QTest::newRow("0 places, multiplier 5") << 0x0500 << 0 << 5;
    QTest::newRow("multiplier 0 gives divisor 1") << 0x0002 << 2 << 1;
}

void TestDecimalPoint::modeTenTakesPlacesAndMultiplierFromBytes()
{
    QFETCH(int, word);
    QFETCH(int, places);
    QFETCH(int, divisor);

    // The tenths rule never applies to mode 10, even on a temperature input.
    TParametr* input = addInputType(*device, QStringLiteral("inP"), 0);
    // The source is linked to a temperature input, which would bring in the tenths rule in the
    // linked modes.
    TParametr* source = addParameter(*device, ParType::ptDotMno, QStringLiteral("DM1"));
    source->inpptr = input;
    source->tval.wr[0] = static_cast<quint16>(word);
    TParametr* p = subject(10);
    p->dotptr = source;

    QCOMPARE(p->dotposition(), places);
    QCOMPARE(p->mno(), divisor);
    QVERIFY(!p->blTerm10());
}

void TestDecimalPoint::modeTwelveFollowsTheChosenEntry_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("places");

    // Choice 0 is the entry in mode 2: 2 places, divisor 100. Choice 2 is an entry following a
    // 0-place setting on a temperature input: 0 places, and its divisor 10 is not taken over.
    // Choices 1 and 3 find no entry.
    QTest::newRow("entry in mode 2") << 0 << 2;
    QTest::newRow("empty entry") << 1 << 0;
    QTest::newRow("entry following a setting") << 2 << 0;
    QTest::newRow("choice beyond the table") << 3 << 0;
}

void TestDecimalPoint::modeTwelveFollowsTheChosenEntry()
{
    QFETCH(int, choice);
    QFETCH(int, places);

    TParametr* input = addInputType(*device, QStringLiteral("inP"), 0);
    TParametr* dot = addDotSetting(*device, QStringLiteral("dot"), 0, input);
    TParametr* fixed = addParameter(*device, ParType::ptDigit, QStringLiteral("HI1"));
    fixed->dotstate = 2;
    TParametr* following = addParameter(*device, ParType::ptDigit, QStringLiteral("HI2"));
    following->dotstate = 4;
    following->dotptr = dot;

    TParametr* p = subject(12);
    p->dotptrtab = {fixed, nullptr, following};
    p->tval.wr[0] = static_cast<quint16>(choice);

    QCOMPARE(p->dotposition(), places);
    // Mode 12 shows what its entry shows but keeps no tenths rule itself.
    QVERIFY(!p->blTerm10());
    // Only choice 0 gives 100. Every other row, including the entry under the tenths rule, gives
    // 1.
    QCOMPARE(p->mno(), choice == 0 ? 100 : 1);
}

void TestDecimalPoint::modeFourteenTakesFirstMatchingLinkIndex_data()
{
    QTest::addColumn<int>("linkIx");
    QTest::addColumn<bool>("unlinkedFirst");
    QTest::addColumn<int>("places");

    // A candidate matches when ixtab at its chosen position equals linkIx. SRCa gives 1, SRCb
    // gives 4 and SRCc gives 4. So 4 takes SRCb, first in the table, with mode 2. Linking 2 finds
    // nothing, because SRCa's chosen entry is 1.
    QTest::newRow("first candidate") << 1 << false << 1;
    QTest::newRow("first of two equal candidates") << 4 << false << 2;
    QTest::newRow("no candidate") << 2 << false << 0;
    QTest::newRow("candidate without link index fails") << 4 << true << 0;
}

void TestDecimalPoint::modeFourteenTakesFirstMatchingLinkIndex()
{
    QFETCH(int, linkIx);
    QFETCH(bool, unlinkedFirst);
    QFETCH(int, places);

    // Each candidate is a literal whose value is its chosen position in ixtab and whose dotstate
    // is what it reports.
    auto candidate = [this](const QString& name, QVector<int> ixtab, quint16 choice, int mode) {
        TParametr* c = addParameter(*device, ParType::ptLiteral, name);
        c->ixtab = std::move(ixtab);
        c->tval.wr[0] = choice;
        c->dotstate = mode;
        return c;
    };
    TParametr* unlinked = candidate(QStringLiteral("SRCx"), {}, 0, 3);
    TParametr* first = candidate(QStringLiteral("SRCa"), {1, 2}, 0, 1);
    TParametr* second = candidate(QStringLiteral("SRCb"), {3, 4}, 1, 2);
    TParametr* third = candidate(QStringLiteral("SRCc"), {4}, 0, 3);

    TParametr* p = subject(14);
    p->linkIx = linkIx;
    p->dotptrtab = {first, second, third};
    if (unlinkedFirst)
        p->dotptrtab.prepend(unlinked);
    QCOMPARE(p->dotposition(), places);
    QVERIFY(!p->blTerm10());
}

void TestDecimalPoint::modeEightFirstAssignmentInTableOrderWins()
{
    TParametr* dot5 = addParameter(*device, ParType::ptDot, QStringLiteral("dot5"));
    dot5->tval.wr[0] = 3;
    TParametr* dot6 = addParameter(*device, ParType::ptDot, QStringLiteral("dot6"));
    dot6->tval.wr[0] = 2;
    // Output 4 has no setting "dot4": the search goes on to output 5, whose
    // text "12" contains group 1 as well; output 6 never gets its turn.
    for (int output : {4, 5, 6}) {
        TParametr* a = addParameter(*device, ParType::ptAssig, QStringLiteral("OUT%1").arg(output));
        a->grId = output;
        a->vallit = {QStringLiteral("1"), QStringLiteral("12")};
        // Output 4 chooses "1", outputs 5 and 6 choose "12". Each text contains group 1, so the
        // search order alone decides.
        a->tval.wr[0] = output == 4 ? 0 : 1;
    }
    TParametr* p = subject(8);
    p->dotptrname = QStringLiteral("dot");

    // dot5's value 3 gives 3 places and divisor 1000.
    QCOMPARE(p->dotposition(), 3);
    QCOMPARE(p->dotptr, dot5);
    QCOMPARE(p->mno(), 1000);
}

void TestDecimalPoint::modeEightWithoutMatchClearsItsSource()
{
    TParametr* dot2 = addParameter(*device, ParType::ptDot, QStringLiteral("dot2"));
    dot2->tval.wr[0] = 2;
    TParametr* a = addParameter(*device, ParType::ptAssig, QStringLiteral("OUT2"));
    a->grId = 2;
    a->vallit = {QStringLiteral("3"), QStringLiteral("1")};
    TParametr* p = subject(8);
    p->dotptrname = QStringLiteral("dot");

    // Choice 1 selects text "1", which contains group 1, so dot2 is found with 2 places.
    a->tval.wr[0] = 1;
    QCOMPARE(p->dotposition(), 2);
    QCOMPARE(p->dotptr, dot2);

    a->tval.wr[0] = 0; // output 2 now goes to channel 3 only
    QCOMPARE(p->dotposition(), 0);
    // The result is not kept from the earlier call: dotptr is cleared to null.
    QCOMPARE(p->dotptr, nullptr);
}

void TestDecimalPoint::circularLinksGiveZeroPlaces()
{
    // Two mode-11 parameters follow each other. The cycle ends with 0 places, divisor 1 and no
    // tenths rule.
    TParametr* a = subject(11);
    TParametr* b = addParameter(*device, ParType::ptDigit, QStringLiteral("B"));
    b->dotstate = 11;
    a->assigptr = b;
    b->assigptr = a;
    QCOMPARE(a->dotposition(), 0);
    QVERIFY(!a->blTerm10());
    QCOMPARE(a->mno(), 1);

    // A mode-12 parameter whose only table entry is itself.
    TParametr* self = addParameter(*device, ParType::ptLiteral, QStringLiteral("C"));
    self->dotstate = 12;
    self->dotptrtab = {self};
    QCOMPARE(self->dotposition(), 0);
}

void TestDecimalPoint::placesBeyondWhatDivisorHolds()
{
    TParametr* dot = addParameter(*device, ParType::ptDot, QStringLiteral("dot"));
    // Limits up to 65535 let the setting hold place counts far beyond any real display.
    setLimits(dot, 0, 65535);
    TParametr* p = subject(4);
    p->dotptr = dot;

    dot->tval.wr[0] = 9;
    // 9 places give 10^9, which still fits a 32-bit int.
    QCOMPARE(p->mno(), 1'000'000'000);
    dot->tval.wr[0] = 10; // 10^10 does not fit the 32-bit divisor
    // The place count is still reported as 10, while the divisor falls back to 1.
    QCOMPARE(p->dotposition(), 10);
    QCOMPARE(p->mno(), 1);
    dot->tval.wr[0] = 65535; // no number shows that many decimals
    QCOMPARE(p->dotposition(), 0);
    QCOMPARE(p->mno(), 1);
}

// Builds main around a QCoreApplication, so the tests run without a GUI.
QTEST_GUILESS_MAIN(TestDecimalPoint)
#include "tst_decimalpoint.moc"
