// The value codec: the text rule of every kind, measurement error codes and
// limits, rounding in both directions, typed numbers, addresses and texts,
// dates and periods, under a point and a comma decimal separator.
#include "ModelBuilders.h"
#include "support/RecordingMessages.h"

#include "model/RegionalSettings.h"
#include "model/TDevice.h"

#include <QTest>

#include <memory>

namespace {

// The recorder's messages are compared with these texts word for word.
const QString kBadData = QStringLiteral("Błędne dane");
const QString kNotSupported = QStringLiteral("Parametr nie obsługiwany");

QLocale localeNamed(const QString& name)
{
    // "pl" gives the Polish locale, with a decimal comma; every other name gives the C locale,
    // with a point.
    return name == QLatin1String("pl") ? QLocale(QLocale::Polish, QLocale::Poland) : QLocale::c();
}

} // namespace

// init installs a C-locale regional override, so slots that set no locale of their own format with
// a point. cleanup releases the three members in the reverse order of init.
class TestValueCodec : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyKindHasItsTextRule_data();
    void everyKindHasItsTextRule();
    void kindsWithoutTextRuleRaise();
    void measurementCodesComeBeforeLimits_data();
    void measurementCodesComeBeforeLimits();
    void longValuesLookForCodesInHighWord_data();
    void longValuesLookForCodesInHighWord();
    void limitAndFactoryTexts();

    void numberTextRoundsHalvesAwayFromZero_data();
    void numberTextRoundsHalvesAwayFromZero();
    void scaledNumberUsesUnsignedValue();

    void typedNumberIsScaledSteppedAndLimited_data();
    void typedNumberIsScaledSteppedAndLimited();
    void typedNumberRoundsHalvesToEven_data();
    void typedNumberRoundsHalvesToEven();
    void zeroStepRefusesInput();
    void tenthsRuleAppliesToInput();
    void decimalSettingOfTemperatureInputTakesAtMostOne();
    void typedAddress_data();
    void typedAddress();
    void typedTextIsCutToSize_data();
    void typedTextIsCutToSize();
    void kindsThatCannotBeTypedAreRefused_data();
    void kindsThatCannotBeTypedAreRefused();

    void dateTimeWordsShowInRegionalFormats_data();
    void dateTimeWordsShowInRegionalFormats();
    void invalidDateWordsGiveDateTimeZero_data();
    void invalidDateWordsGiveDateTimeZero();
    void dateTimeIntoWords();
    void yearsOutsideTheWordAreRefused_data();
    void yearsOutsideTheWordAreRefused();
    void periodSplitsIntoHoursMinutesSeconds();

private:
    TParametr* make(ParType typ, int places = 0);

    std::unique_ptr<RecordingMessages> recorder;
    std::unique_ptr<RegionalSettingsOverride> regional;
    std::unique_ptr<TDevice> device;
};

void TestValueCodec::init()
{
    recorder = std::make_unique<RecordingMessages>();
    regional = std::make_unique<RegionalSettingsOverride>(QLocale::c());
    device = std::make_unique<TDevice>();
}

void TestValueCodec::cleanup()
{
    device.reset();
    regional.reset();
    recorder.reset();
}

TParametr* TestValueCodec::make(ParType typ, int places)
{
    // Each call adds one more parameter named "P" to the shared device, so a slot that calls make
    // in a loop gets separate parameters. places goes into dotstate.
    TParametr* p = addParameter(*device, typ, QStringLiteral("P"));
    p->dotstate = places;
    return p;
}

void TestValueCodec::everyKindHasItsTextRule_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("words");
    QTest::addColumn<int>("bit");
    QTest::addColumn<QString>("text");

    // bit defaults to 0 and is written to index for every row; only the output-state rows choose
    // it.
    const auto row = [](const char* name, ParType kind, QList<int> words, QString text,
                        int bit = 0) { QTest::newRow(name) << int(kind) << words << bit << text; };
    row("literal", ParType::ptLiteral, {1}, "Zał.");
    // The slot sets three choices numbered 0 to 2. So 3 is past the end and 0xFFFF, read as -1, is
    // before the start; both show "err".
    row("literal one past the list", ParType::ptLiteral, {3}, "err");
    row("literal 0xFFFF is -1", ParType::ptLiteral, {0xFFFF}, "err");
    row("assignment", ParType::ptAssig, {2}, "Alarm");
    row("input type", ParType::ptInput, {0}, "Wył.");
    row("names-file choice", ParType::ptIniList, {1}, "Zał.");
    row("names-file text", ParType::ptIniString, {5}, "Kocioł");
    row("network name", ParType::ptNetBIOS, {5}, "Kocioł");
    // 0x0104 has bit 2 set and bit 0 clear in its low byte. 0x0400 sets only a high-byte bit,
    // which does not count as bit 2.
    row("output bit set", ParType::ptOutputState, {0x0104}, "1", 2);
    row("output bit clear", ParType::ptOutputState, {0x0104}, "0", 0);
    row("output bits of the high byte do not count", ParType::ptOutputState, {0x0400}, "0", 2);
    row("names-file number unsigned", ParType::ptIniWord, {0xFFFF}, "65535");
    row("edited number unsigned", ParType::ptEditHex, {0x8000}, "32768");
    row("monitored number unsigned", ParType::ptHex, {7}, "7");
    // Signed kinds read 0xFFFF as -1, which shows as -0.1 with the one place make sets. The
    // unsigned kinds above show 65535 and 32768 instead.
    row("digit signed", ParType::ptDigit, {0xFFFF}, "-0.1");
    row("supplement", ParType::ptSupplement, {235}, "23.5");
    row("decimal setting", ParType::ptDot, {1}, "0.1");
    // 0xFF9C is -100 as a signed word, which shows as -10.0 with one place.
    row("one-register long", ParType::ptSuppLong, {0xFF9C}, "-10.0");
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds; 0xFFFF is 65535 seconds, which shows as
    // 18:12:15.
    row("period", ParType::ptMper, {3725}, "01:02:05");
    row("short period", ParType::ptMper, {90}, "00:01:30");
    row("longest period", ParType::ptMper, {0xFFFF}, "18:12:15");
    // The high and low bytes of the first word give the first two parts, and those of the second
    // word give the last two.
    row("address", ParType::ptIP, {192 * 256 + 168, 1}, "192.168.0.1");
    row("places and multiplier", ParType::ptDotMno, {0x0A02}, "2.10");
}

void TestValueCodec::everyKindHasItsTextRule()
{
    QFETCH(int, kind);
    QFETCH(QList<int>, words);
    QFETCH(int, bit);
    QFETCH(QString, text);

    // Every row gets the same three choices, the same text and the index from bit. vals() and
    // v2s() on the current value must agree.
    TParametr* p = make(static_cast<ParType>(kind), 1);
    p->vallit = {QStringLiteral("Wył."), QStringLiteral("Zał."), QStringLiteral("Alarm")};
    p->text = QStringLiteral("Kocioł");
    p->index = bit;
    for (int j = 0; j < words.size(); ++j)
        p->tval.wr[j] = static_cast<quint16>(words[j]);

    QCOMPARE(p->vals(), text);
    QCOMPARE(p->v2s(p->tval), text);
}

void TestValueCodec::kindsWithoutTextRuleRaise()
{
    // For these kinds v2s and mins throw TCodecError, while vals and maxs must not throw; they
    // give "err" and "?" instead.
    for (ParType kind : {ParType::ptNoname, ParType::ptIniPass}) {
        TParametr* p = make(kind);
        try {
            p->v2s(p->tval);
            QFAIL("no error raised");
        } catch (const TCodecError& error) {
            QCOMPARE(error.message, QStringLiteral("Niezidentyfikowany typ parametru"));
        }
        QVERIFY_THROWS_EXCEPTION(TCodecError, p->mins());
        QCOMPARE(p->vals(), QStringLiteral("err"));
        QCOMPARE(p->maxs(), QStringLiteral("?"));
    }
}

void TestValueCodec::measurementCodesComeBeforeLimits_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<QString>("text");

    // The limits are -50.0 to 150.0 with one place. The codes 31999 and 30999 are checked before
    // the maximum, so they show as codes although both exceed 1500, while 31998 is just a large
    // number and shows High.
    QTest::newRow("31999 no measurement") << 31999 << "----";
    QTest::newRow("30999 channel not shown") << 30999 << "    ";
    QTest::newRow("above maximum") << 1501 << "High";
    QTest::newRow("equal to maximum") << 1500 << "150.0";
    QTest::newRow("0xFFFF is -0.1") << 0xFFFF << "-0.1";
    // 0xFE0C is -500, exactly the minimum; 0xFE0B is -501, one below it.
    QTest::newRow("equal to minimum") << 0xFE0C << "-50.0";
    QTest::newRow("below minimum") << 0xFE0B << "Low";
    QTest::newRow("31998 is just high") << 31998 << "High";
}

void TestValueCodec::measurementCodesComeBeforeLimits()
{
    QFETCH(int, word);
    QFETCH(QString, text);

    TParametr* p = make(ParType::ptMeasure, 1);
    setLimits(p, -500, 1500);
    p->tval.wr[0] = static_cast<quint16>(word);
    QCOMPARE(p->vals(), text);
}

void TestValueCodec::longValuesLookForCodesInHighWord_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<QString>("text");

    const int measLong = int(ParType::ptMeasLong);
    const int plainLong = int(ParType::ptLong);
    // Long values keep the low word first, so low 1 and high 2 read as 2 × 65536 + 1 = 131073.
    // Codes are looked for only in the high word, and ptLong recognises 31999 but not 30999.
    QTest::newRow("measurement 31999") << measLong << 123 << 31999 << "----";
    QTest::newRow("measurement 30999") << measLong << 0xFFFF << 30999 << "    ";
    QTest::newRow("31999 in the low word is a number") << measLong << 31999 << 0 << "31999";
    QTest::newRow("long 31999") << plainLong << 0 << 31999 << "----";
    QTest::newRow("long 30999 is a number") << plainLong << 0 << 30999 << "High";
    QTest::newRow("low word first") << plainLong << 1 << 2 << "131073";
    QTest::newRow("negative") << plainLong << 0xFFFB << 0xFFFF << "-5";
    // 0x000F423F is 999999 and 0xFFF0BDC1 is -999999. With the limits make leaves, these values
    // show as numbers, and one step beyond them shows High or Low.
    QTest::newRow("equal to maximum") << plainLong << 0x423F << 0x000F << "999999";
    QTest::newRow("above maximum") << plainLong << 0x4240 << 0x000F << "High";
    QTest::newRow("equal to minimum") << measLong << 0xBDC1 << 0xFFF0 << "-999999";
    QTest::newRow("below minimum") << measLong << 0xBDC0 << 0xFFF0 << "Low";
}

void TestValueCodec::longValuesLookForCodesInHighWord()
{
    QFETCH(int, kind);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(QString, text);

    TParametr* p = make(static_cast<ParType>(kind));
    p->tval.wr = {static_cast<quint16>(low), static_cast<quint16>(high), 0, 0};
    QCOMPARE(p->vals(), text);
}

void TestValueCodec::limitAndFactoryTexts()
{
    TParametr* digit = make(ParType::ptDigit, 1);
    setLimits(digit, -500, 1500);
    // tfirm holds -5, which shows as -0.5 with one place. For the three text kinds below, firms
    // shows defaulttext.
    digit->tfirm.setI(0, -5);
    QCOMPARE(digit->mins(), QStringLiteral("-50.0"));
    QCOMPARE(digit->maxs(), QStringLiteral("150.0"));
    QCOMPARE(digit->firms(), QStringLiteral("-0.5"));

    TParametr* address = make(ParType::ptIP);
    address->tfirm.wr = {192 * 256 + 168, 1, 0, 0};
    QCOMPARE(address->firms(), QStringLiteral("192.168.0.1"));

    for (ParType kind : {ParType::ptIniString, ParType::ptIniPass, ParType::ptNetBIOS}) {
        TParametr* p = make(kind);
        p->defaulttext = QStringLiteral("Hasło");
        QCOMPARE(p->firms(), QStringLiteral("Hasło"));
    }
}

void TestValueCodec::numberTextRoundsHalvesAwayFromZero_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("setting"); // ptDotMno word: multiplier, places; 0 = tenths rule
    QTest::addColumn<int>("raw");
    QTest::addColumn<QString>("text");

    // onePlace and 0x0A01 keep one decimal place. tenths selects the tenths rule through an input
    // type and a decimal setting, under which stored tenths show as whole numbers.
    const int onePlace = 0x0101;
    const int tenths = 0;
    QTest::newRow("one place") << "C" << onePlace << 235 << "23.5";
    QTest::newRow("one place negative") << "C" << onePlace << -5 << "-0.5";
    QTest::newRow("comma separator") << "pl" << onePlace << 235 << "23,5";
    QTest::newRow("comma separator negative") << "pl" << onePlace << -5 << "-0,5";
    // Halves round away from zero: 23.5 and 24.5 go up to 24 and 25, and -23.5 goes to -24. -0.4
    // rounds to 0 with no minus sign.
    QTest::newRow("tenths 23.5 up") << "C" << tenths << 235 << "24";
    QTest::newRow("tenths 24.5 away from zero") << "C" << tenths << 245 << "25";
    QTest::newRow("tenths -23.5 away from zero") << "C" << tenths << -235 << "-24";
    QTest::newRow("tenths 0.5") << "C" << tenths << 5 << "1";
    QTest::newRow("tenths -0.4 shows no minus") << "C" << tenths << -4 << "0";
    QTest::newRow("no places") << "C" << 0x0100 << -32768 << "-32768";
    QTest::newRow("divisor 100, one place down") << "C" << 0x0A01 << 1234 << "12.3";
    QTest::newRow("divisor 100, half up") << "C" << 0x0A01 << 1235 << "12.4";
    QTest::newRow("divisor 100, half away below zero") << "C" << 0x0A01 << -1235 << "-12.4";
    // 9995 with divisor 100 is 99.95, which rounds up to 100.0 and carries into the whole part.
    QTest::newRow("carry into the whole part") << "pl" << 0x0A01 << 9995 << "100,0";
    // int(0x80000000) is -2147483648, and the expected text shows its magnitude is kept on the
    // most negative value.
    QTest::newRow("most negative 32-bit") << "C" << 0x0102 << int(0x80000000) << "-21474836.48";
}

void TestValueCodec::numberTextRoundsHalvesAwayFromZero()
{
    QFETCH(QString, locale);
    QFETCH(int, setting);
    QFETCH(int, raw);
    QFETCH(QString, text);

    RegionalSettingsOverride regionalScope(localeNamed(locale));
    TParametr* p = make(ParType::ptDigit);
    // A setting of 0 links the parameter through dotstate 4 to a decimal setting. Any other
    // setting goes into a ptDotMno word, linked through dotstate 10.
    if (setting == 0) {
        TParametr* input = addInputType(*device, QStringLiteral("inP"), 0);
        p->dotstate = 4;
        p->dotptr = addDotSetting(*device, QStringLiteral("dot"), 0, input);
    } else {
        TParametr* source = addParameter(*device, ParType::ptDotMno, QStringLiteral("DM"));
        source->tval.wr[0] = static_cast<quint16>(setting);
        p->dotstate = 10;
        p->dotptr = source;
    }
    QCOMPARE(p->DigitVal2Str(raw), text);
}

void TestValueCodec::scaledNumberUsesUnsignedValue()
{
    TParametr* p = make(ParType::ptDigit, 1);
    p->tval.wr[0] = 0xFFFF;
    // DigitVal reads the word as unsigned, 65535 / 10 = 6553.5, while vals reads it as signed and
    // shows -0.1.
    QCOMPARE(p->DigitVal(), 6553.5);
    QCOMPARE(p->vals(), QStringLiteral("-0.1"));
}

void TestValueCodec::typedNumberIsScaledSteppedAndLimited_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("message");

    const qint64 unchanged = 77;
    const auto ok = [](const char* name, const char* locale, const char* typed, qint64 stored,
                       bool result) {
        QTest::newRow(name) << locale << typed << stored << result << QString();
    };
    const auto bad = [unchanged](const char* name, const char* locale, const char* typed) {
        QTest::newRow(name) << locale << typed << unchanged << false << kBadData;
    };
    // The parameter has two places, step 5, limits -1000 to 1000 and start value 77. "1.23" is 123
    // hundredths, cut down to 120; "-0.17" is -17, cut toward zero to -15.
    ok("down to the step", "C", "1.23", 120, true);
    // A number outside the limits is clamped to the limit and stored, but StrToVal returns false
    // and shows no message. "9e16" is 9e18 hundredths, which still fits 64 bits, so it is clamped
    // the same way.
    ok("above maximum", "C", "20", 1000, false);
    ok("below minimum", "C", "-20", -1000, false);
    ok("equal to maximum", "C", "10", 1000, true);
    ok("negative truncates toward zero", "C", "-0.17", -15, true);
    ok("exponent", "C", "1e-1", 10, true);
    ok("blanks around", "C", " 1.5 ", 150, true);
    ok("plus sign", "C", "+2", 200, true);
    ok("comma separator", "pl", "1,23", 120, true);
    ok("vanishingly small", "C", "1e-400", 0, true);
    ok("large but within 64 bits", "C", "9e16", 1000, false);
    bad("point under comma settings", "pl", "1.23");
    bad("comma under point settings", "C", "1,23");
    bad("empty", "C", "");
    bad("blanks only", "C", "   ");
    bad("letters", "C", "abc");
    bad("trailing letters", "C", "12abc");
    // Text that is no number, or whose scaled value passes 64 bits as "1e17" does, leaves 77 in
    // place and shows the bad-data message.
    bad("1e400", "C", "1e400");
    bad("past 64 bits", "C", "1e17");
    bad("30 digits", "C", "123456789012345678901234567890");
    bad("nan", "C", "nan");
    bad("inf", "C", "inf");
    bad("minus inf", "C", "-inf");
    bad("sign only", "C", "-");
    bad("two signs", "C", "--1");
    bad("exponent without digits", "C", "1e");
    bad("separator only", "C", ".");
}

void TestValueCodec::typedNumberIsScaledSteppedAndLimited()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(qint64, stored);
    QFETCH(bool, result);
    QFETCH(QString, message);

    RegionalSettingsOverride regionalScope(localeNamed(locale));
    TParametr* p = make(ParType::ptDigit, 2);
    p->tstep = 5;
    setLimits(p, -1000, 1000);
    // The start value 77 makes any write by a refused input visible.
    p->tval.setI64(77);

    QCOMPARE(p->StrToVal(typed), result);
    QCOMPARE(p->tval.i64(), stored);
    QCOMPARE(recorder->messages, message.isEmpty() ? QStringList{} : QStringList{message});
}

void TestValueCodec::typedNumberRoundsHalvesToEven_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("stored");

    // Unlike the displayed text, typed input rounds halves to even. With one place, 0.25 is 2.5
    // and is stored as 2, 0.35 gives 4 and 0.45 gives 4, while 0.2500001 is past the half and
    // gives 3.
    QTest::newRow("0.25 down to 2") << "C"
                                    << "0.25" << qint64{2};
    QTest::newRow("0.75 up to 8") << "C"
                                  << "0.75" << qint64{8};
    QTest::newRow("0.35 up to 4") << "C"
                                  << "0.35" << qint64{4};
    QTest::newRow("0.45 down to 4") << "C"
                                    << "0.45" << qint64{4};
    QTest::newRow("-0.25 to -2") << "C"
                                 << "-0.25" << qint64{-2};
    QTest::newRow("-0.35 to -4") << "C"
                                 << "-0.35" << qint64{-4};
    QTest::newRow("just above a half") << "C"
                                       << "0.2500001" << qint64{3};
    QTest::newRow("half through an exponent") << "C"
                                              << "25e-2" << qint64{2};
    QTest::newRow("comma separator") << "pl"
                                     << "0,75" << qint64{8};
}

void TestValueCodec::typedNumberRoundsHalvesToEven()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(qint64, stored);

    RegionalSettingsOverride regionalScope(localeNamed(locale));
    TParametr* p = make(ParType::ptDigit, 1);
    QVERIFY(p->StrToVal(typed));
    QCOMPARE(p->tval.i64(), stored);
}

void TestValueCodec::zeroStepRefusesInput()
{
    TParametr* p = make(ParType::ptDigit);
    // A step of 0 refuses every input: the old value stays and the bad-data message is shown.
    p->tstep = 0;
    p->tval.setI64(3);
    QVERIFY(!p->StrToVal(QStringLiteral("5")));
    QCOMPARE(p->tval.i64(), qint64{3});
    QCOMPARE(recorder->messages, QStringList{kBadData});
}

void TestValueCodec::tenthsRuleAppliesToInput()
{
    // Before the decimal setting is changed, the value is stored in tenths but typed and shown
    // whole, so the step is 10. "25.4" is 254, cut to 250, and "-3.7" is -37, cut toward zero to
    // -30.
    TParametr* input = addInputType(*device, QStringLiteral("inP"), 0);
    TParametr* dot = addDotSetting(*device, QStringLiteral("dot"), 0, input);
    TParametr* p = make(ParType::ptDigit);
    p->dotstate = 4;
    p->dotptr = dot;
    setLimits(p, -2000, 8500);

    QVERIFY(p->StrToVal(QStringLiteral("25")));
    QCOMPARE(p->tval.i64(), qint64{250});
    QCOMPARE(p->vals(), QStringLiteral("25"));
    QVERIFY(p->StrToVal(QStringLiteral("25.4"))); // 254 down to the step of 10
    QCOMPARE(p->tval.i64(), qint64{250});
    QVERIFY(p->StrToVal(QStringLiteral("-3.7")));
    QCOMPARE(p->tval.i64(), qint64{-30});

    dot->tval.wr[0] = 1; // one decimal: tenths as they are, step 1
    QVERIFY(p->StrToVal(QStringLiteral("25.4")));
    QCOMPARE(p->tval.i64(), qint64{254});
    QCOMPARE(p->vals(), QStringLiteral("25.4"));
}

void TestValueCodec::decimalSettingOfTemperatureInputTakesAtMostOne()
{
    // The maximum of the decimal setting follows its input type. With the input at 0 the maximum
    // is 1, so "3" leaves 1 and returns false without a message; with the input at 1 the maximum
    // is 3.
    TParametr* input = addInputType(*device, QStringLiteral("inP"), 0);
    TParametr* dot = addDotSetting(*device, QStringLiteral("dot"), 0, input);

    QVERIFY(!dot->StrToVal(QStringLiteral("3")));
    QCOMPARE(dot->val(), qint64{1});
    QCOMPARE(dot->maxs(), QStringLiteral("1"));
    QVERIFY(dot->StrToVal(QStringLiteral("0")));
    QCOMPARE(dot->val(), qint64{0});

    input->tval.wr[0] = 1;
    QVERIFY(dot->StrToVal(QStringLiteral("3")));
    QCOMPARE(dot->val(), qint64{3});
    QCOMPARE(dot->maxs(), QStringLiteral("3"));
    QVERIFY(recorder->messages.isEmpty());
}

void TestValueCodec::typedAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("low");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("message");

    const int was0 = 10 * 256;
    const int was1 = 1;
    QTest::newRow("address") << "192.168.0.1" << 192 * 256 + 168 << 1 << true << QString();
    QTest::newRow("blanks around") << " 10.0.0.254 " << 10 * 256 << 254 << true << QString();
    // A part above 255 is refused without a message, while a malformed address shows the bad-data
    // message.
    QTest::newRow("part of 300") << "192.168.0.300" << was0 << was1 << false << QString();
    QTest::newRow("part of 256") << "256.0.0.0" << was0 << was1 << false << QString();
    QTest::newRow("three parts") << "192.168.0" << was0 << was1 << false << kBadData;
    QTest::newRow("five parts") << "1.2.3.4.5" << was0 << was1 << false << kBadData;
    QTest::newRow("negative part") << "-1.2.3.4" << was0 << was1 << false << kBadData;
    QTest::newRow("empty part") << "1..3.4" << was0 << was1 << false << kBadData;
    QTest::newRow("letters") << "a.b.c.d" << was0 << was1 << false << kBadData;
    QTest::newRow("blank inside") << "1. 2.3.4" << was0 << was1 << false << kBadData;
    QTest::newRow("part past 32 bits") << "99999999999.1.1.1" << was0 << was1 << false << kBadData;
    QTest::newRow("empty") << "" << was0 << was1 << false << kBadData;
}

void TestValueCodec::typedAddress()
{
    QFETCH(QString, typed);
    QFETCH(int, high);
    QFETCH(int, low);
    QFETCH(bool, result);
    QFETCH(QString, message);

    TParametr* p = make(ParType::ptIP);
    p->tval.wr = {10 * 256, 1, 0, 0};
    QCOMPARE(p->StrToVal(typed), result);
    QCOMPARE(int(p->tval.wr[0]), high);
    QCOMPARE(int(p->tval.wr[1]), low);
    QCOMPARE(recorder->messages, message.isEmpty() ? QStringList{} : QStringList{message});
}

void TestValueCodec::typedTextIsCutToSize_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");

    // The typed text is stored cut to size characters, and nothing is stored for 0 or a negative
    // size. Even so, StrToVal returns false and shows no message.
    QTest::newRow("cut") << int(ParType::ptIniString) << 8 << "ABCDEFGHIJ"
                         << "ABCDEFGH";
    QTest::newRow("fits") << int(ParType::ptIniString) << 8 << "Kocioł"
                          << "Kocioł";
    QTest::newRow("exactly the size") << int(ParType::ptNetBIOS) << 3 << "ABC"
                                      << "ABC";
    QTest::newRow("size 0") << int(ParType::ptNetBIOS) << 0 << "ABC"
                            << "";
    QTest::newRow("negative size") << int(ParType::ptNetBIOS) << -1 << "ABC"
                                   << "";
}

void TestValueCodec::typedTextIsCutToSize()
{
    QFETCH(int, kind);
    QFETCH(int, size);
    QFETCH(QString, typed);
    QFETCH(QString, stored);

    TParametr* p = make(static_cast<ParType>(kind));
    p->size = size;
    QVERIFY(!p->StrToVal(typed));
    QCOMPARE(p->text, stored);
    QCOMPARE(p->vals(), stored);
    QVERIFY(recorder->messages.isEmpty());
}

void TestValueCodec::kindsThatCannotBeTypedAreRefused_data()
{
    QTest::addColumn<int>("kind");
    for (ParType kind : {ParType::ptLiteral, ParType::ptAssig, ParType::ptInput, ParType::ptIniList,
                         ParType::ptMeasure, ParType::ptMeasLong, ParType::ptDateTime,
                         ParType::ptRTC, ParType::ptMper, ParType::ptOutputState, ParType::ptDotMno,
                         ParType::ptIniPass, ParType::ptNoname}) {
        // A kind whose ParTypeName is empty gets the row name "ptNoname".
        QTest::newRow(qPrintable(ParTypeName(kind).isEmpty() ? QStringLiteral("ptNoname")
                                                             : ParTypeName(kind)))
            << int(kind);
    }
}

void TestValueCodec::kindsThatCannotBeTypedAreRefused()
{
    QFETCH(int, kind);

    TParametr* p = make(static_cast<ParType>(kind));
    p->tval.setI64(2);
    // Every kind in the list refuses even a well-formed "1", keeps its value 2 and shows the
    // not-supported message.
    QVERIFY(!p->StrToVal(QStringLiteral("1")));
    QCOMPARE(p->tval.i64(), qint64{2});
    QCOMPARE(recorder->messages, QStringList{kNotSupported});
}

void TestValueCodec::dateTimeWordsShowInRegionalFormats_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");

    QTest::newRow("C") << "C"
                       << "31 May 2014  12:30:45";
    QTest::newRow("Polish") << "pl"
                            << "31.05.2014  12:30:45";
}

void TestValueCodec::dateTimeWordsShowInRegionalFormats()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);

    RegionalSettingsOverride regionalScope(localeNamed(locale));
    for (ParType kind : {ParType::ptDateTime, ParType::ptRTC}) {
        TParametr* p = make(kind);
        // 0x0E05 holds year byte 14 and month 5, 0x1F0C holds day 31 and hour 12, and 0x1E2D holds
        // minute 30 and second 45.
        p->tval.wr = {0x0E05, 0x1F0C, 0x1E2D, 0};
        QCOMPARE(p->valdt(), QDateTime(QDate(2014, 5, 31), QTime(12, 30, 45)));
        QCOMPARE(p->vals(), text);
    }
}

void TestValueCodec::invalidDateWordsGiveDateTimeZero_data()
{
    QTest::addColumn<int>("w0");
    QTest::addColumn<int>("w1");
    QTest::addColumn<int>("w2");

    // Words that form no valid moment, such as month 13, 30 February or hour 24, give
    // DateTimeZero, which shows as 30 Dec 1899 at midnight.
    QTest::newRow("month 0: no date") << 0x0E00 << 0x1F0C << 0x1E2D;
    QTest::newRow("month 13") << 0x0E0D << 0x010C << 0;
    QTest::newRow("30 February") << 0x0E02 << 0x1E00 << 0;
    QTest::newRow("day 0") << 0x0E02 << 0x0000 << 0;
    QTest::newRow("hour 24") << 0x0E05 << 0x0118 << 0;
    QTest::newRow("minute 60") << 0x0E05 << 0x0101 << 0x3C00;
}

void TestValueCodec::invalidDateWordsGiveDateTimeZero()
{
    QFETCH(int, w0);
    QFETCH(int, w1);
    QFETCH(int, w2);

    TParametr* p = make(ParType::ptRTC);
    p->tval.wr = {static_cast<quint16>(w0), static_cast<quint16>(w1), static_cast<quint16>(w2), 0};
    QCOMPARE(p->valdt(), DateTimeZero());
    QCOMPARE(p->vals(), QStringLiteral("30 Dec 1899  00:00:00"));
}

void TestValueCodec::dateTimeIntoWords()
{
    TParametr* p = make(ParType::ptDateTime);
    // Milliseconds are dropped, so 45.999 seconds are stored as 45.
    p->Date2Val(QDateTime(QDate(2014, 5, 31), QTime(12, 30, 45, 999)));
    QCOMPARE(p->tval.wr, (std::array<quint16, 4>{0x0E05, 0x1F0C, 0x1E2D, 0}));
    QCOMPARE(p->valdt(), QDateTime(QDate(2014, 5, 31), QTime(12, 30, 45)));

    // The year byte is signed and counts from 2000, so 2127 (byte 127) and 1872 (byte -128) are
    // the ends of the range.
    p->Date2Val(QDateTime(QDate(2127, 12, 31), QTime(23, 59, 59)));
    QCOMPARE(p->valdt(), QDateTime(QDate(2127, 12, 31), QTime(23, 59, 59)));

    p->Date2Val(QDateTime(QDate(1872, 1, 1), QTime(0, 0)));
    QCOMPARE(int(p->tval.wr[0]), 0x8001); // -128 years and January, two's complement
}

void TestValueCodec::yearsOutsideTheWordAreRefused_data()
{
    QTest::addColumn<QDateTime>("moment");
    // One year past either end, and a null QDateTime, throw TCodecError and leave all four words
    // as they were.
    QTest::newRow("2128") << QDateTime(QDate(2128, 1, 1), QTime(0, 0));
    QTest::newRow("1871") << QDateTime(QDate(1871, 12, 31), QTime(0, 0));
    QTest::newRow("no date-time") << QDateTime();
}

void TestValueCodec::yearsOutsideTheWordAreRefused()
{
    QFETCH(QDateTime, moment);

    TParametr* p = make(ParType::ptDateTime);
    p->tval.wr = {1, 2, 3, 4};
    try {
        p->Date2Val(moment);
        QFAIL("no error raised");
    } catch (const TCodecError& error) {
        QCOMPARE(error.message, QStringLiteral("Wartość poza zakresem"));
    }
    QCOMPARE(p->tval.wr, (std::array<quint16, 4>{1, 2, 3, 4}));
}

void TestValueCodec::periodSplitsIntoHoursMinutesSeconds()
{
    TParametr* p = make(ParType::ptMper);
    p->tval.wr[0] = 3725;
    // The outputs start at -1, so any output valMper leaves unwritten fails its comparison.
    int h = -1, m = -1, s = -1;
    p->valMper(h, m, s);
    QCOMPARE(h, 1);
    QCOMPARE(m, 2);
    QCOMPARE(s, 5);
}

QTEST_GUILESS_MAIN(TestValueCodec)
#include "tst_valuecodec.moc"
