// The parameter model: kind names and register counts, the value record's
// word order, value reading and writing with limits, storing register words,
// input kinds, and the device's tables and cursors.
#include "ModelBuilders.h"
#include "support/RecordingMessages.h"

#include "model/IntValRec.h"
#include "model/ParType.h"
#include "model/TDevice.h"

#include <QTest>

#include <array>
#include <memory>

class TestParameterModel : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function and every data row, so messages and table entries never
    // carry over from one row to the next.
    void init();
    void cleanup();

    void kindNamesMatchExactly_data();
    void kindNamesMatchExactly();
    void everyKindNameRoundTrips();
    void registerCountFollowsKindAndKindName_data();
    void registerCountFollowsKindAndKindName();

    void valueRecordIsLittleEndian();

    void valueReadsOneWordKindsUnsigned();
    void limitsAreSignExtended();
    void writingTheValueClampsNumericKindsAndPeriods_data();
    void writingTheValueClampsNumericKindsAndPeriods();
    void decimalSettingOfTemperatureInputAllowsOneDecimal();
    void stepWriteKeepsLow32Bits();

    void readStoresRegisterWordsInRegisterOrder();
    void readMultipliesPeriodsAndDropsOverflow_data();
    void readMultipliesPeriodsAndDropsOverflow();
    void readLeavesTextKindsAlone();
    void readUsesAtMostFourWords();

    void inputKindFollowsSelectedChoice_data();
    void inputKindFollowsSelectedChoice();

    void appendedEntriesTakeIndexAsAddressAndName();
    void findParTakesFirstExactName();
    void countsFollowTheTables();
    void akparResetsCursorOutsideTable_data();
    void akparResetsCursorOutsideTable();
    void cursorsOfEmptyTablesGiveNone();
    void currentDataFallsBackToFirstEntry();
    void setAssigLinksByValue();

private:
    // Collects the messages raised while it exists; kindNamesMatchExactly compares its list with
    // the one message it expects.
    std::unique_ptr<RecordingMessages> recorder;
    std::unique_ptr<TDevice> device;
};

void TestParameterModel::init()
{
    recorder = std::make_unique<RecordingMessages>();
    device = std::make_unique<TDevice>();
}

void TestParameterModel::cleanup()
{
    // Destroys the device and the recorder in the reverse order of their creation.
    device.reset();
    recorder.reset();
}

void TestParameterModel::kindNamesMatchExactly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("matched");

    QTest::newRow("ptLiteral") << "ptLiteral" << int(ParType::ptLiteral) << true;
    QTest::newRow("ptSuppLong is the last") << "ptSuppLong" << int(ParType::ptSuppLong) << true;
    // The kind's name in files is spelled "ptMPer", with a capital P. The next row shows the
    // enumerator's own spelling, "ptMper", is not accepted.
    QTest::newRow("files write ptMPer") << "ptMPer" << int(ParType::ptMper) << true;
    QTest::newRow("ptMper is unknown") << "ptMper" << int(ParType::ptNoname) << false;
    // Matching is exact: letter case counts, blanks are not trimmed, and an empty name fails too.
    QTest::newRow("other letter case") << "ptdigit" << int(ParType::ptNoname) << false;
    QTest::newRow("leading blank") << " ptDigit" << int(ParType::ptNoname) << false;
    QTest::newRow("empty name") << "" << int(ParType::ptNoname) << false;
    // ptNoname is what a failed lookup returns, so its own name is not a valid input either.
    QTest::newRow("ptNoname has no file name") << "ptNoname" << int(ParType::ptNoname) << false;
}

void TestParameterModel::kindNamesMatchExactly()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(bool, matched);

    QCOMPARE(int(ParTypeFromName(name)), kind);
    // An unmatched name returns ptNoname and records exactly one message: the fixed text followed
    // by the name exactly as given. A matched name records nothing.
    const QStringList expected =
        matched ? QStringList{} : QStringList{QStringLiteral("Nieznana nazwa parametru: ") + name};
    QCOMPARE(recorder->messages, expected);
}

void TestParameterModel::everyKindNameRoundTrips()
{
    // Walks every ordinal from 0 to kParTypeCount − 1, so a kind with no unique name, or a name
    // that parses back to another kind, fails here.
    for (int ordinal = 0; ordinal < kParTypeCount; ++ordinal) {
        const auto kind = static_cast<ParType>(ordinal);
        if (kind == ParType::ptNoname)
            continue;
        QCOMPARE(int(ParTypeFromName(ParTypeName(kind))), ordinal);
    }
    // Even a full round trip of all the names must record no message.
    QVERIFY(recorder->messages.isEmpty());
}

void TestParameterModel::registerCountFollowsKindAndKindName_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("registers");

    // Date/time and clock kinds take 3 registers; IP and the long kinds take 2; the rest take 1.
    QTest::newRow("ptDateTime") << int(ParType::ptDateTime) << 3;
    QTest::newRow("ptRTC") << int(ParType::ptRTC) << 3;
    QTest::newRow("ptIP") << int(ParType::ptIP) << 2;
    QTest::newRow("ptMeasLong") << int(ParType::ptMeasLong) << 2;
    QTest::newRow("ptLong") << int(ParType::ptLong) << 2;
    // Despite "Long" in its name, ptSuppLong counts as one register.
    QTest::newRow("ptSuppLong has one") << int(ParType::ptSuppLong) << 1;
    QTest::newRow("ptIniString outside registers") << int(ParType::ptIniString) << 1;
    QTest::newRow("ptDigit") << int(ParType::ptDigit) << 1;
}

void TestParameterModel::registerCountFollowsKindAndKindName()
{
    QFETCH(int, kind);
    QFETCH(int, registers);

    const auto parType = static_cast<ParType>(kind);
    QCOMPARE(NrOfRej(parType), registers);
    // The three routes must agree: the free function on the kind, a parameter built with index 0
    // on the device, and the static lookup by the kind's file name.
    QCOMPARE(TParametr(0, device.get(), parType).NrOfRej(), registers);
    QCOMPARE(TDevice::NrOfRej(ParTypeName(parType)), registers);
}

void TestParameterModel::valueRecordIsLittleEndian()
{
    IntValRec record;
    record.wr = {1, 2, 0, 0};
    // Word 0 is the least significant: {1, 2} reads as 2 × 65536 + 1 = 131073. i64 gives the same
    // because words 2 and 3 are zero.
    QCOMPARE(record.i(0), 2 * 65536 + 1);
    QCOMPARE(record.i64(), qint64{131073});

    record.wr = {0x0A02, 0, 0, 0};
    // b(0) is the low byte of word 0 and b(1) its high byte: 0x0A02 gives 0x02, then 0x0A.
    QCOMPARE(int(record.b(0)), 0x02);
    QCOMPARE(int(record.b(1)), 0x0A);

    record.setI64(-1);
    QCOMPARE(record.wr, (std::array<quint16, 4>{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}));
    // With all four words 0xFFFF, both 32-bit halves read as −1, because i() is signed.
    QCOMPARE(record.i(0), -1);
    QCOMPARE(record.i(1), -1);

    record.setI64(0);
    record.setI(1, 0x12345678);
    // i(1) is the pair of words 2 and 3: 0x12345678 goes in as 0x5678 in word 2 and 0x1234 in word
    // 3.
    QCOMPARE(record.wr, (std::array<quint16, 4>{0, 0, 0x5678, 0x1234}));
    record.setB(7, 0xAB);
    // Byte 7 is the high byte of word 3, so setB(7, 0xAB) changes 0x1234 into 0xAB34 and leaves
    // its low byte alone.
    QCOMPARE(record.wr[3], quint16(0xAB34));
    QCOMPARE(record.i64(), qint64(0xAB34567800000000ULL));
}

void TestParameterModel::valueReadsOneWordKindsUnsigned()
{
    TParametr* digit = addParameter(*device, ParType::ptDigit, QStringLiteral("SP"));
    digit->tval.wr[0] = 0xFFFF;
    // A one-word kind reads 0xFFFF as 65535, not as −1.
    QCOMPARE(digit->val(), qint64{65535});

    TParametr* output = device->AppendDataEntry(ParType::ptOutputState);
    output->tval.wr[0] = 0x0104;
    // For an output state, index picks a bit of word 0: 0x0104 has bit 2 set, so index 2 reads 1
    // and index 0 reads 0.
    output->index = 2;
    QCOMPARE(output->val(), qint64{1});
    output->index = 0;
    QCOMPARE(output->val(), qint64{0});
    output->index = 9; // beyond the low byte: no output there
    QCOMPARE(output->val(), qint64{0});

    TParametr* address = addParameter(*device, ParType::ptIP, QStringLiteral("IP"));
    address->tval.wr = {49320, 1, 0, 0};
    // An IP joins its two words: 1 × 65536 + 49320 = 114856.
    QCOMPARE(address->val(), qint64{65536 + 49320});
}

void TestParameterModel::limitsAreSignExtended()
{
    TParametr* p = addParameter(*device, ParType::ptDigit, QStringLiteral("SP"));
    // These are the limits, firm value and step that a parameter made by addParameter starts with.
    QCOMPARE(p->min(), qint64{-999999});
    QCOMPARE(p->max(), qint64{999999});
    QCOMPARE(p->firm(), qint64{0});
    QCOMPARE(p->step(), qint64{1});

    // Limits are two words read as a signed 32-bit value even though words 2 and 3 are zero:
    // 0xFFFFFE0C is −500 and 0xFFFFFFFF is −1.
    p->tmin.wr = {0xFE0C, 0xFFFF, 0, 0};
    p->tfirm.wr = {0xFFFF, 0xFFFF, 0, 0};
    QCOMPARE(p->min(), qint64{-500});
    QCOMPARE(p->firm(), qint64{-1});
}

void TestParameterModel::writingTheValueClampsNumericKindsAndPeriods_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("written");
    QTest::addColumn<qint64>("stored");

    QTest::newRow("digit inside") << int(ParType::ptDigit) << qint64{-1000} << qint64{-1000};
    // Every row uses the limits −1000 to 1000. Numeric kinds and periods clamp to them, so a
    // 64-bit 5'000'000'000, a word's 65535 and a period's 3600 are all stored as 1000.
    QTest::newRow("digit above") << int(ParType::ptDigit) << qint64{1001} << qint64{1000};
    QTest::newRow("digit below") << int(ParType::ptDigit) << qint64{-1001} << qint64{-1000};
    QTest::newRow("long above") << int(ParType::ptLong) << qint64{5'000'000'000} << qint64{1000};
    QTest::newRow("word above") << int(ParType::ptIniWord) << qint64{65535} << qint64{1000};
    QTest::newRow("period above") << int(ParType::ptMper) << qint64{3600} << qint64{1000};
    // Choices and measurements are stored as written, with no clamping.
    QTest::newRow("choice not clamped") << int(ParType::ptLiteral) << qint64{5000} << qint64{5000};
    QTest::newRow("measurement not clamped")
        << int(ParType::ptMeasure) << qint64{-5000} << qint64{-5000};
}

void TestParameterModel::writingTheValueClampsNumericKindsAndPeriods()
{
    QFETCH(int, kind);
    QFETCH(qint64, written);
    QFETCH(qint64, stored);

    TParametr* p = addParameter(*device, static_cast<ParType>(kind), QStringLiteral("P"));
    setLimits(p, -1000, 1000);
    p->setVal(written);
    // The raw record is read, not val(), so the clamp is seen in what setVal actually stores.
    QCOMPARE(p->tval.i64(), stored);
}

void TestParameterModel::decimalSettingOfTemperatureInputAllowsOneDecimal()
{
    TParametr* input = addInputType(*device, QStringLiteral("inP"), 0);
    TParametr* dot = addDotSetting(*device, QStringLiteral("dot"), 0, input);

    // With the linked input on choice 0 (the temperature kind, see
    // inputKindFollowsSelectedChoice), the maximum is 1 and setVal(3) stores 1.
    QCOMPARE(dot->max(), qint64{1});
    dot->setVal(3);
    QCOMPARE(dot->val(), qint64{1});

    input->tval.wr[0] = 1; // analog: the description's maximum applies
    // With the input switched to choice 1 (analog), the maximum becomes 3 and setVal(3) stores 3.
    QCOMPARE(dot->max(), qint64{3});
    dot->setVal(3);
    QCOMPARE(dot->val(), qint64{3});
}

void TestParameterModel::stepWriteKeepsLow32Bits()
{
    TParametr* p = addParameter(*device, ParType::ptDigit, QStringLiteral("SP"));
    // Only the low 32 bits are kept: 0x1'0000'0005 becomes 5.
    p->setStep(0x1'0000'0005);
    QCOMPARE(p->step(), qint64{5});
    p->setStep(-10);
    // A negative step survives because the 32-bit value is read back as signed.
    QCOMPARE(p->step(), qint64{-10});
}

void TestParameterModel::readStoresRegisterWordsInRegisterOrder()
{
    TParametr* counter = addParameter(*device, ParType::ptLong, QStringLiteral("CNT"));
    const std::array<quint16, 2> words{1, 2};
    // Register words go to tval in order, word 0 first, so {1, 2} is both the returned text
    // "131073" and the value 131073.
    QCOMPARE(counter->Read(words), QStringLiteral("131073"));
    QCOMPARE(counter->val(), qint64{131073});

    // A negative 32-bit value read after a negative one was typed: the
    // words above the two registers do not change the number.
    counter->tval.setI64(-7);
    const std::array<quint16, 2> minusFive{0xFFFB, 0xFFFF};
    counter->Read(minusFive);
    QCOMPARE(counter->val(), qint64{-5});
    // Words 2 and 3 still hold 0xFFFF from −7, yet the value reads 5, so val() of a two-register
    // kind uses only the register words.
    const std::array<quint16, 2> five{5, 0};
    counter->Read(five);
    QCOMPARE(counter->val(), qint64{5});
}

void TestParameterModel::readMultipliesPeriodsAndDropsOverflow_data()
{
    QTest::addColumn<int>("factor");
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("stored");

    QTest::newRow("minutes") << 60 << 30 << 1800;
    // A period stores word × factor in word 0 only if the product fits 16 bits: 1092 × 60 = 65520
    // fits, while 1200 × 60 = 72000 does not and stores 0.
    QTest::newRow("largest that fits") << 60 << 1092 << 65520;
    QTest::newRow("72000 does not fit") << 60 << 1200 << 0;
    // A negative product (5 × −1) also stores 0.
    QTest::newRow("negative factor") << -1 << 5 << 0;
    QTest::newRow("factor 1") << 1 << 65535 << 65535;
}

void TestParameterModel::readMultipliesPeriodsAndDropsOverflow()
{
    QFETCH(int, factor);
    QFETCH(int, word);
    QFETCH(int, stored);

    TParametr* period = addParameter(*device, ParType::ptMper, QStringLiteral("T"));
    period->factor = factor;
    const std::array<quint16, 1> words{static_cast<quint16>(word)};
    period->Read(words);
    // Only word 0 is checked; the period takes one register.
    QCOMPARE(int(period->tval.wr[0]), stored);
}

void TestParameterModel::readLeavesTextKindsAlone()
{
    // Each pass adds a new parameter of a text kind; for each one, Read leaves the record at zero
    // even though word 7 arrives.
    for (ParType kind : {ParType::ptIniString, ParType::ptIniPass, ParType::ptNetBIOS}) {
        TParametr* p = addParameter(*device, kind, QStringLiteral("T"));
        p->text = QStringLiteral("Kocioł");
        const std::array<quint16, 1> words{7};
        p->Read(words);
        QCOMPARE(p->tval.i64(), qint64{0});
    }
}

void TestParameterModel::readUsesAtMostFourWords()
{
    TParametr* clock = addParameter(*device, ParType::ptRTC, QStringLiteral("RTC"));
    clock->tval.wr = {9, 9, 9, 9};
    const std::array<quint16, 2> two{1, 2};
    // Read copies as many words as it is given, up to four, whatever the kind's register count:
    // two words replace words 0 and 1 and leave the 9s.
    clock->Read(two);
    QCOMPARE(clock->tval.wr, (std::array<quint16, 4>{1, 2, 9, 9}));
    const std::array<quint16, 5> five{1, 2, 3, 4, 5};
    clock->Read(five);
    // Of five words, the first four fill the record and the fifth is dropped.
    QCOMPARE(clock->tval.wr, (std::array<quint16, 4>{1, 2, 3, 4}));
}

void TestParameterModel::inputKindFollowsSelectedChoice_data()
{
    QTest::addColumn<bool>("linked");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("kind");

    // Without a linked input, and for choices past the list (3 or 0xFFFF), the kind falls back to
    // analog. Choices 0, 1 and 2 map to temperature, analog and off.
    QTest::newRow("no input parameter") << false << 0 << int(InpType::inpAnalog);
    QTest::newRow("temperature") << true << 0 << int(InpType::inpTerm);
    QTest::newRow("analog") << true << 1 << int(InpType::inpAnalog);
    QTest::newRow("off") << true << 2 << int(InpType::inpOff);
    QTest::newRow("choice beyond the list") << true << 3 << int(InpType::inpAnalog);
    QTest::newRow("word 0xFFFF") << true << 0xFFFF << int(InpType::inpAnalog);
}

void TestParameterModel::inputKindFollowsSelectedChoice()
{
    QFETCH(bool, linked);
    QFETCH(int, choice);
    QFETCH(int, kind);

    // The last argument of addInputType is the selected choice, stored as a word.
    TParametr* input = addInputType(*device, QStringLiteral("inP"), static_cast<quint16>(choice));
    TParametr* dot = addDotSetting(*device, QStringLiteral("dot"), 1, linked ? input : nullptr);
    QCOMPARE(int(dot->InputKind()), kind);
}

void TestParameterModel::appendedEntriesTakeIndexAsAddressAndName()
{
    device->AppendParameter(ParType::ptDigit);
    TParametr* second = device->AppendParameter(ParType::ptLiteral);
    TParametr* data = device->AppendDataEntry(ParType::ptMeasure);

    // An appended parameter is named "p" plus its index and takes that index as its address. Its
    // title starts as "?" and its parent is the device.
    QCOMPARE(second->Name, QStringLiteral("p1"));
    QCOMPARE(int(second->adr), 1);
    QCOMPARE(second->parent, device.get());
    QCOMPARE(second->typ, ParType::ptLiteral);
    QCOMPARE(second->title, QStringLiteral("?"));
    // The data table counts on its own, so its first entry is "p0" even though parameters already
    // exist.
    QCOMPARE(data->Name, QStringLiteral("p0"));
    QCOMPARE(device->NrOfPar(), 2);
    QCOMPARE(device->NrOfData(), 1);
}

void TestParameterModel::findParTakesFirstExactName()
{
    TParametr* first = addParameter(*device, ParType::ptDigit, QStringLiteral("AL1"));
    addParameter(*device, ParType::ptDigit, QStringLiteral("AL1"));
    addParameter(*device, ParType::ptDigit, QStringLiteral("AL12"));

    // With duplicate names, FindPar returns the first entry. The name must match exactly: "al1"
    // and the prefix "AL" find nothing.
    QCOMPARE(device->FindPar(QStringLiteral("AL1")), first);
    QCOMPARE(device->IndexOfPar(QStringLiteral("AL12")), 2);
    QCOMPARE(device->FindPar(QStringLiteral("al1")), nullptr);
    QCOMPARE(device->IndexOfPar(QStringLiteral("AL")), -1);
}

void TestParameterModel::countsFollowTheTables()
{
    device->AppendDataEntry(ParType::ptMeasure);
    device->AppendDataEntry(ParType::ptOutputState);
    device->AppendDataEntry(ParType::ptMeasLong);
    device->AppendParameter(ParType::ptIniString);
    device->AppendParameter(ParType::ptIniList);
    device->AppendParameter(ParType::ptNetBIOS);
    device->tabParInit = {1};
    device->gr.resize(2);

    // Two of the three data entries count as measurements, and two of the three parameters count
    // for NrOfINI.
    QCOMPARE(device->NrOfMeas(), 2);
    QCOMPARE(device->NrOfINI(), 2);

    // Clear empties both tables, the groups and tabParInit.
    device->Clear();
    QCOMPARE(device->NrOfPar(), 0);
    QCOMPARE(device->NrOfData(), 0);
    QCOMPARE(device->NrOfMeas(), 0);
    QVERIFY(device->gr.isEmpty());
    QVERIFY(device->tabParInit.isEmpty());
}

void TestParameterModel::akparResetsCursorOutsideTable_data()
{
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("expected");

    QTest::newRow("inside") << 2 << 2;
    // A cursor equal to the count, or a negative one, lies outside [0, count) and is reset to 0.
    QTest::newRow("equal to the count") << 3 << 0;
    QTest::newRow("negative") << -1 << 0;
}

void TestParameterModel::akparResetsCursorOutsideTable()
{
    QFETCH(int, cursor);
    QFETCH(int, expected);

    for (int i = 0; i < 3; ++i)
        device->AppendParameter(ParType::ptDigit);
    device->akp = cursor;
    QCOMPARE(device->akpar(), device->par.at(expected).get());
    // akpar also writes the corrected cursor back to akp.
    QCOMPARE(device->akp, expected);
}

void TestParameterModel::cursorsOfEmptyTablesGiveNone()
{
    device->akp = 5;
    device->akm = 5;
    QCOMPARE(device->akpar(), nullptr);
    QCOMPARE(device->currentData(), nullptr);
    // With no entries, both cursors give nullptr whatever their values, and SetAssig must run
    // without touching anything.
    device->SetAssig(); // nothing to link, nothing to break
}

void TestParameterModel::currentDataFallsBackToFirstEntry()
{
    device->AppendDataEntry(ParType::ptMeasure);
    TParametr* second = device->AppendDataEntry(ParType::ptMeasure);
    device->akm = 1;
    QCOMPARE(device->currentData(), second);
    device->akm = 2;
    QCOMPARE(device->currentData(), device->data.front().get());
    // Unlike akpar, currentData falls back to the first entry but leaves the out-of-range akm as
    // it is.
    QCOMPARE(device->akm, 2);
}

void TestParameterModel::setAssigLinksByValue()
{
    TParametr* dot1 = addParameter(*device, ParType::ptDot, QStringLiteral("dot1"));
    TParametr* dot2 = addParameter(*device, ParType::ptDot, QStringLiteral("dot2"));
    TParametr* assignment = addParameter(*device, ParType::ptAssig, QStringLiteral("AS"));
    assignment->dotptrname = QStringLiteral("dot");
    device->akp = 2;

    // SetAssig links to the parameter named dotptrname plus the value + 1: value 1 gives "dot2"
    // and value 0 gives "dot1".
    assignment->tval.wr[0] = 1;
    device->SetAssig();
    QCOMPARE(assignment->dotptr, dot2);

    assignment->tval.wr[0] = 0;
    device->SetAssig();
    QCOMPARE(assignment->dotptr, dot1);

    assignment->tval.wr[0] = 7; // no "dot8": the link stays
    device->SetAssig();
    QCOMPARE(assignment->dotptr, dot1);
}

QTEST_GUILESS_MAIN(TestParameterModel)
#include "tst_parametermodel.moc"
