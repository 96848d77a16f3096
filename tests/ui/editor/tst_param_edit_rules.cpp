// What the editor does to parameters, without widgets: an edit stored by
// kind (limits, menus, addresses, periods, dates, channel texts), the
// captions of the "Ustaw" buttons, minimum, maximum and factory values, the
// restore of every factory value, dependent refreshes, and the bookkeeping
// of what a send handed over.
#include "model/ModelBuilders.h"
#include "support/RecordingMessages.h"

#include "model/RegionalSettings.h"
#include "model/TDevice.h"
#include "ui/editor/ParamEditRules.h"
#include "ui/editor/SendBookkeeping.h"
#include "util/Translate.h"

#include <QTest>

#include <functional>
#include <memory>

using namespace ParamEditRules;

namespace {

using Setup = std::function<void(TDevice&)>;
using Check = std::function<void(const TDevice&, const TParametr&)>;

// The message expected whenever an edit is refused and the old value is kept.
const QString kChangeError = QStringLiteral("Błąd zmiany wartości parametru");

TParametr* Digit(TDevice& device, const QString& name, int places, qint32 lower, qint32 upper)
{
    TParametr* p = addParameter(device, ParType::ptDigit, name);
    // dotstate holds the number of decimal places, so a word of 125 with 1 place shows as "12.5".
    p->dotstate = places;
    setLimits(p, lower, upper);
    return p;
}

// A data row whose current title and unit ("Kanał", "°C") differ from its defaults ("Pomiar1",
// "mA"), so factory actions have something to change.
TParametr* Channel(TDevice& device, const QString& name)
{
    TParametr* d = device.AppendDataEntry(ParType::ptMeasure);
    d->Name = name;
    d->title = QStringLiteral("Kanał");
    d->munit = QStringLiteral("°C");
    d->defaulttext = QStringLiteral("Pomiar1");
    d->defaultunit = QStringLiteral("mA");
    return d;
}

} // namespace

class TestParamEditRules : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void editStoredByKind_data();
    void editStoredByKind();
    void dateTimeWords_data();
    void dateTimeWords();
    void selectionButtons_data();
    void selectionButtons();
    void dependentsOfADecimalSource();
    void minimumAndMaximum();
    void factoryValueOfOneRow();
    void restoreEveryFactoryValue();
    void namesAndUnsentChanges();
    void clockIsTheLastOne();
    void bookkeepingOfASend_data();
    void bookkeepingOfASend();

private:
    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<RegionalSettingsOverride> regional;
    std::unique_ptr<TDevice> device;
};

void TestParamEditRules::init()
{
    SwitchLanguage(QStringLiteral("pl"));
    messages = std::make_unique<RecordingMessages>();
    // The C locale keeps the decimal point and date texts fixed, for example "12.5" and "7 Mar
    // 2021  14:05:09".
    regional = std::make_unique<RegionalSettingsOverride>(QLocale::c());
    device = std::make_unique<TDevice>();
}

void TestParamEditRules::cleanup()
{
    // Torn down in reverse order of creation, the device before the overrides it was built under.
    device.reset();
    regional.reset();
    messages.reset();
}

void TestParamEditRules::editStoredByKind_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("picker");
    QTest::addColumn<Check>("check");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("shownMessages");
    QTest::addColumn<bool>("refresh");

    // The Setup values are built by lambdas, so each row builds its own fresh parameter on the
    // device that init made.
    const auto digit = [](int places, qint32 lower, qint32 upper, quint16 word) {
        return Setup([=](TDevice& d) {
            TParametr* p = Digit(d, QStringLiteral("P"), places, lower, upper);
            p->tval.wr[0] = word;
        });
    };
    const auto val = [](qint64 expected) {
        return Check([=](const TDevice&, const TParametr& p) { QCOMPARE(p.val(), expected); });
    };
    const auto words = [](quint16 w0, quint16 w1, quint16 w2) {
        return Check([=](const TDevice&, const TParametr& p) {
            QCOMPARE(p.tval.wr[0], w0);
            QCOMPARE(p.tval.wr[1], w1);
            QCOMPARE(p.tval.wr[2], w2);
        });
    };
    const QDateTime none;
    const QStringList quiet;

    // With 1 decimal place, "12.5" is stored as 125.
    QTest::newRow("number within the limits")
        << digit(1, -1000, 1000, 50) << "P"
        << "12.5" << none << val(125) << "12.5" << quiet << false;
    // "500" with 1 place would be 5000, above the upper limit of 1000, so the word stays 50, shown
    // as "5.0".
    QTest::newRow("number above the maximum: old value kept, message")
        << digit(1, -1000, 1000, 50) << "P"
        << "500" << none << val(50) << "5.0" << QStringList{kChangeError} << false;
    QTest::newRow("number below the minimum: old value kept, message")
        << digit(0, 10, 20, 15) << "P"
        << "9" << none << val(15) << "15" << QStringList{kChangeError} << false;
    QTest::newRow("no number: the codec's message, old value kept")
        << digit(0, 0, 100, 7) << "P"
        << "abc" << none << val(7) << "7" << QStringList{QStringLiteral("Błędne dane")} << false;
    // A step of 5 in units of the last place: "1.23" is 123, rounded down to 120, shown as "1.20".
    QTest::newRow("rounded down to the step")
        << Setup([](TDevice& d) { Digit(d, QStringLiteral("P"), 2, -1000, 1000)->tstep = 5; })
        << "P"
        << "1.23" << none << val(120) << "1.20" << quiet << false;

    const Setup menu = [](TDevice& d) {
        TParametr* p = addParameter(d, ParType::ptLiteral, QStringLiteral("P"));
        p->vallit = {QStringLiteral("wyłączona"), QStringLiteral("ciągła"),
                     QStringLiteral("alarm")};
    };
    QTest::newRow("menu item: its position")
        << menu << "P"
        << "alarm" << none << val(2) << "alarm" << quiet << false;
    // A position of -1 in the unsigned register word reads back as 65535, and the shown text
    // becomes "err".
    QTest::newRow("menu text not in the list: -1")
        << menu << "P"
        << "inna" << none << val(65535) << "err" << quiet << false;
    // Only this row expects refreshDependents to be true.
    QTest::newRow("input type: dependents refreshed")
        << Setup([](TDevice& d) { addInputType(d, QStringLiteral("P"), 1); }) << "P"
        << "Pt100" << none << val(0) << "Pt100" << quiet << true;

    const Setup address = [](TDevice& d) {
        TParametr* p = addParameter(d, ParType::ptIP, QStringLiteral("P"));
        p->tval.wr = {0x0A00, 0x0001, 0, 0};
    };
    QTest::newRow("IP address") << address << "P"
                                << "192.168.1.20" << none << words(192 * 256 + 168, 1 * 256 + 20, 0)
                                << "192.168.1.20" << quiet << false;
    QTest::newRow("IP address with a part over 255: old kept, message")
        << address << "P"
        << "192.168.1.300" << none << words(0x0A00, 0x0001, 0) << "10.0.0.1"
        << QStringList{kChangeError} << false;

    const Setup period = [](TDevice& d) {
        TParametr* p = addParameter(d, ParType::ptMper, QStringLiteral("P"));
        setLimits(p, 0, 86399);
    };
    // 1 h 30 min is 3600 + 1800 = 5400 s.
    QTest::newRow("period 01:30:00 is 5400 s")
        << period << "P"
        << "01:30:00" << none << val(5400) << "01:30:00" << quiet << false;
    // 02:00:00 is 7200 s, held at the upper limit 3600 and shown as "01:00:00".
    QTest::newRow("period held within its limits") << Setup([](TDevice& d) {
        setLimits(addParameter(d, ParType::ptMper, QStringLiteral("P")), 1, 3600);
    }) << "P"
                                                   << "02:00:00" << none << val(3600) << "01:00:00"
                                                   << quiet << false;

    const Setup dateTime = [](TDevice& d) {
        addParameter(d, ParType::ptDateTime, QStringLiteral("P"))->tval.wr = {0x0E05, 0x1F0C,
                                                                              0x1E2D, 0};
    };
    // The picker time is used and the typed text is ignored.
    QTest::newRow("date-time from the picker")
        << dateTime << "P"
        << "whatever the text" << QDateTime(QDate(2021, 3, 7), QTime(14, 5, 9))
        << words(0x1503, 0x070E, 0x0509) << "7 Mar 2021  14:05:09" << quiet << false;
    // Without a picker, the text alone cannot set a date-time, so the old words stay and their old
    // date is shown.
    QTest::newRow("date-time without a picker: old kept, message")
        << dateTime << "P"
        << "x" << none << words(0x0E05, 0x1F0C, 0x1E2D) << "31 May 2014  12:30:45"
        << QStringList{kChangeError} << false;

    const Setup channel = [](TDevice& d) { Channel(d, QStringLiteral("T1")); };
    const auto title = [](const QString& expected) {
        return Check([=](const TDevice&, const TParametr& p) { QCOMPARE(p.title, expected); });
    };
    // Only the first 16 characters are kept as the channel title.
    QTest::newRow("channel name of 20 characters cut to 16")
        << channel << "T1_name"
        << "Temperatura wylotu1" << none << title("Temperatura wylo") << "Temperatura wylo" << quiet
        << false;
    QTest::newRow("unit of 6 characters cut to 4")
        << channel << "T1_unit"
        << "m3/h/s" << none << Check([](const TDevice&, const TParametr& p) {
               QCOMPARE(p.munit, QStringLiteral("m3/h"));
           })
        << "m3/h" << quiet << false;
    QTest::newRow("text cut to its size") << Setup([](TDevice& d) {
        addParameter(d, ParType::ptIniString, QStringLiteral("P"))->size = 8;
    }) << "P"
                                          << "ABCDEFGHIJ" << none
                                          << Check([](const TDevice&, const TParametr& p) {
                                                 QCOMPARE(p.text, QStringLiteral("ABCDEFGH"));
                                             })
                                          << "ABCDEFGH" << quiet << false;
    // The name is also copied to the device's NetBiosName, as the check below requires.
    QTest::newRow("NetBIOS name becomes the instrument's")
        << Setup([](TDevice& d) {
               addParameter(d, ParType::ptNetBIOS, QStringLiteral("P"))->size = 16;
           })
        << "P"
        << "KOTLOWNIA" << none << Check([](const TDevice& d, const TParametr& p) {
               QCOMPARE(p.text, QStringLiteral("KOTLOWNIA"));
               QCOMPARE(d.NetBiosName, QStringLiteral("KOTLOWNIA"));
           })
        << "KOTLOWNIA" << quiet << false;
}

void TestParamEditRules::editStoredByKind()
{
    QFETCH(Setup, setup);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QDateTime, picker);
    QFETCH(Check, check);
    QFETCH(QString, shown);
    QFETCH(QStringList, shownMessages);
    QFETCH(bool, refresh);

    setup(*device);
    // Keys with an underscore, such as "T1_name" and "T1_unit", address the first data row; all
    // other keys address the first register parameter.
    TParametr& p = key.contains(u'_') ? *device->data[0] : *device->par[0];
    const std::optional<QDateTime> pickerTime =
        picker.isValid() ? std::optional<QDateTime>(picker) : std::nullopt;
    const TreeEdit edit = ApplyTreeEdit(*device, p, key, text, pickerTime);
    check(*device, p);
    QCOMPARE(edit.shownText, shown);
    QCOMPARE(messages->messages, shownMessages);
    QCOMPARE(edit.refreshDependents, refresh);
    // Every row expects changed to be set, including the rows where the old value was kept.
    QVERIFY(p.changed);
}

void TestParamEditRules::dateTimeWords_data()
{
    QTest::addColumn<QDateTime>("dateTime");
    QTest::addColumn<bool>("fits");
    // The words cover 2000-01-01 up to the end of 2127; the rows just outside this range must give
    // no value.
    QTest::newRow("2000-01-01") << QDateTime(QDate(2000, 1, 1), QTime(0, 0)) << true;
    QTest::newRow("2127-12-31") << QDateTime(QDate(2127, 12, 31), QTime(23, 59, 59)) << true;
    QTest::newRow("1999 is before the clock's range")
        << QDateTime(QDate(1999, 12, 31), QTime(0, 0)) << false;
    QTest::newRow("2128 is after it") << QDateTime(QDate(2128, 1, 1), QTime(0, 0)) << false;
}

void TestParamEditRules::dateTimeWords()
{
    QFETCH(QDateTime, dateTime);
    QFETCH(bool, fits);
    const auto words = DateTimeWords(dateTime);
    QCOMPARE(words.has_value(), fits);
    if (fits) {
        TParametr p(0, device.get(), ParType::ptDateTime);
        // Round trip: the words placed in a date-time parameter must read back as the same
        // QDateTime.
        p.tval.wr = {(*words)[0], (*words)[1], (*words)[2], 0};
        QCOMPARE(p.valdt(), dateTime);
    }
}

void TestParamEditRules::selectionButtons_data()
{
    QTest::addColumn<std::function<TParametr*(TDevice&)>>("make");
    QTest::addColumn<bool>("unitRow");
    QTest::addColumn<QStringList>("captions");
    // The flags in order: minimum, maximum and factory buttons, then whether sending is enabled.
    QTest::addColumn<QList<bool>>("enabled"); // min, max, firm, send

    const QString min = QStringLiteral(" Ustaw minimum");
    const QString max = QStringLiteral(" Ustaw maksimum");
    const QString firm = QStringLiteral(" Ustaw firmową");
    using Make = std::function<TParametr*(TDevice&)>;

    // A null parameter gives the bare captions and all four flags false.
    QTest::newRow("no parameter: plain captions, nothing enabled")
        << Make([](TDevice&) { return nullptr; }) << false << QStringList{min, max, firm}
        << QList<bool>{false, false, false, false};
    // Limits -500 and 1500 with 1 place give -50.0 and 150.0, and a factory word of 200 gives
    // 20.0.
    QTest::newRow("numeric: values, all enabled, sending too")
        << Make([](TDevice& d) {
               TParametr* p = Digit(d, QStringLiteral("P"), 1, -500, 1500);
               p->tfirm.setI(0, 200);
               return p;
           })
        << false << QStringList{min + " = -50.0", max + " = 150.0", firm + " = 20.0"}
        << QList<bool>{true, true, true, true};
    // The factory position 1 is shown by its menu text; minimum, maximum and sending stay off.
    QTest::newRow("menu: the factory choice") << Make([](TDevice& d) {
        TParametr* p = addParameter(d, ParType::ptLiteral, QStringLiteral("P"));
        p->vallit = {QStringLiteral("2400"), QStringLiteral("9600")};
        p->tfirm.setI(0, 1);
        return p;
    }) << false << QStringList{min, max, firm + " = 9600"}
                                              << QList<bool>{false, false, true, false};
    QTest::newRow("text without a default: nothing") << Make([](TDevice& d) {
        return addParameter(d, ParType::ptIniString, QStringLiteral("P"));
    }) << false << QStringList{min, max, firm} << QList<bool>{false, false, false, false};
    QTest::newRow("NetBIOS name with a default") << Make([](TDevice& d) {
        TParametr* p = addParameter(d, ParType::ptNetBIOS, QStringLiteral("P"));
        p->defaulttext = QStringLiteral("MODUL");
        return p;
    }) << false << QStringList{min, max, firm + " = MODUL"}
                                                 << QList<bool>{false, false, true, false};
    QTest::newRow("channel row: the default name")
        << Make([](TDevice& d) { return Channel(d, QStringLiteral("T1")); }) << false
        << QStringList{min, max, firm + " = Pomiar1"} << QList<bool>{false, false, true, false};
    // The same kind of channel row; with unitRow true, the factory caption shows the default unit
    // instead of the default name.
    QTest::newRow("unit row: the default unit")
        << Make([](TDevice& d) { return Channel(d, QStringLiteral("T1")); }) << true
        << QStringList{min, max, firm + " = mA"} << QList<bool>{false, false, true, false};
    QTest::newRow("date-time: plain captions, nothing enabled") << Make([](TDevice& d) {
        return addParameter(d, ParType::ptDateTime, QStringLiteral("P"));
    }) << false << QStringList{min, max, firm} << QList<bool>{false, false, false, false};
    QTest::newRow("period: nothing enabled")
        << Make([](TDevice& d) { return addParameter(d, ParType::ptMper, QStringLiteral("P")); })
        << false << QStringList{min, max, firm} << QList<bool>{false, false, false, false};
}

void TestParamEditRules::selectionButtons()
{
    QFETCH(std::function<TParametr*(TDevice&)>, make);
    QFETCH(bool, unitRow);
    QFETCH(QStringList, captions);
    QFETCH(QList<bool>, enabled);
    const SelectionButtons b = SelectionButtonsFor(make(*device), unitRow);
    QCOMPARE((QStringList{b.minCaption, b.maxCaption, b.firmCaption}), captions);
    QCOMPARE((QList<bool>{b.minEnabled, b.maxEnabled, b.firmEnabled, b.enableSend}), enabled);
}

// A decimal source's dependents are: parameters in mode 4 whose dot pointer is the source,
// parameters in mode 6 whose assignment pointer is the source, and all parameters in modes 8, 11,
// 12, 14 and 17 whatever their pointers. They are listed in that order. Mode 2, mode 10 and links
// to another source are left out.
void TestParamEditRules::dependentsOfADecimalSource()
{
    TParametr* source = addParameter(*device, ParType::ptDot, QStringLiteral("dot1"));
    TParametr* other = addParameter(*device, ParType::ptDot, QStringLiteral("dot2"));
    const auto withMode = [&](const QString& name, int mode, TParametr* dot, TParametr* assig) {
        TParametr* p = addParameter(*device, ParType::ptDigit, name);
        p->dotstate = mode;
        p->dotptr = dot;
        p->assigptr = assig;
        return p;
    };
    withMode("fixed", 2, source, nullptr);
    TParametr* tied = withMode("tied", 4, source, nullptr);
    withMode("tiedElsewhere", 4, other, nullptr);
    TParametr* follows = withMode("follows", 6, nullptr, source);
    withMode("followsElsewhere", 6, nullptr, other);
    QVector<TParametr*> searched;
    for (int mode : {8, 11, 12, 14, 17})
        searched << withMode(QStringLiteral("m%1").arg(mode), mode, nullptr, nullptr);
    // A mode-10 parameter is left out even though it points at the source, so the mode decides and
    // not the pointer alone.
    withMode("m10", 10, source, nullptr);

    QVector<TParametr*> expected{tied, follows};
    expected += searched;
    QCOMPARE(DependentsOf(*device, source), expected);
}

void TestParamEditRules::minimumAndMaximum()
{
    TParametr* p = Digit(*device, QStringLiteral("P"), 0, 5, 50);
    p->tval.wr[0] = 5;
    // The value already equals the minimum, so nothing changes and changed stays false.
    QVERIFY(!SetToMinimum(*p));
    QVERIFY(!p->changed);
    QVERIFY(SetToMaximum(*p));
    QCOMPARE(p->val(), 50);
    QVERIFY(p->changed);
    QVERIFY(SetToMinimum(*p));
    QCOMPARE(p->val(), 5);

    // a negative minimum: the word is unsigned, the limit signed
    TParametr* below = Digit(*device, QStringLiteral("N"), 0, -200, 200);
    QVERIFY(SetToMinimum(*below));
    QCOMPARE(below->tval.wr[0], quint16(-200));
    below->changed = false;
    // A second set to the minimum compares the stored word with the limit, finds them equal and
    // reports no change.
    QVERIFY(!SetToMinimum(*below));
    QVERIFY(!below->changed);
}

void TestParamEditRules::factoryValueOfOneRow()
{
    TParametr* d = Channel(*device, QStringLiteral("T1"));
    // The unit row sets only the unit, names the text key "T1_unit" and leaves the title as it
    // was.
    FactoryEdit unit = SetToFactory(*device, *d, true);
    QVERIFY(unit.changed && d->changed);
    QCOMPARE(d->munit, QStringLiteral("mA"));
    QCOMPARE(unit.channelText->key, QStringLiteral("T1_unit"));
    QCOMPARE(d->title, QStringLiteral("Kanał"));
    // The name row sets the title to its default and names the key "T1_name".
    FactoryEdit name = SetToFactory(*device, *d, false);
    QCOMPARE(name.channelText->key, QStringLiteral("T1_name"));
    QCOMPARE(d->title, QStringLiteral("Pomiar1"));

    TParametr* text = addParameter(*device, ParType::ptIniString, QStringLiteral("S"));
    text->defaulttext = QStringLiteral("Hala");
    QVERIFY(SetToFactory(*device, *text, false).changed);
    QCOMPARE(text->text, QStringLiteral("Hala"));

    TParametr* net = addParameter(*device, ParType::ptNetBIOS, QStringLiteral("N"));
    net->defaulttext = QStringLiteral("MODUL");
    QVERIFY(SetToFactory(*device, *net, false).changed);
    QCOMPARE(net->text, QStringLiteral("MODUL"));
    QCOMPARE(device->NetBiosName, QStringLiteral("MODUL"));

    TParametr* at = Digit(*device, QStringLiteral("D"), 0, 0, 100);
    at->tfirm.setI(0, 0);
    // A value already at its factory word 0 is left alone and not marked changed.
    QVERIFY(!SetToFactory(*device, *at, false).changed);
    QVERIFY(!at->changed);
    at->tval.wr[0] = 9;
    // After the word is moved to 9, the factory value 0 is restored and the call reports a change.
    QVERIFY(SetToFactory(*device, *at, false).changed);
    QCOMPARE(at->val(), 0);
}

void TestParamEditRules::restoreEveryFactoryValue()
{
    TParametr* moved = Digit(*device, QStringLiteral("A"), 0, 0, 100);
    moved->tval.wr[0] = 40;
    moved->tfirm.setI(0, 10);
    TParametr* atFactory = Digit(*device, QStringLiteral("B"), 0, 0, 100);
    TParametr* readonly = Digit(*device, QStringLiteral("C"), 0, 0, 100);
    readonly->readonly = true;
    readonly->tval.wr[0] = 40;
    TParametr* clock = addParameter(*device, ParType::ptRTC, QStringLiteral("Clock"));
    clock->tval.wr = {0x1503, 0x070E, 0x0509, 0};
    TParametr* text = addParameter(*device, ParType::ptIniString, QStringLiteral("S"));
    text->defaulttext = QStringLiteral("Hala");
    text->text = QStringLiteral("Biuro");
    TParametr* channel = Channel(*device, QStringLiteral("T1"));
    TParametr* named = Channel(*device, QStringLiteral("T2"));
    named->title = named->defaulttext;
    named->munit = named->defaultunit;

    // The restore skips read-only parameters, RTC parameters and rows already at their defaults.
    // Each other parameter gets its factory value, and only those it actually changed go into the
    // list.
    const FactoryRestore restore = RestoreFactoryValues(*device);
    QCOMPARE(moved->val(), 10);
    QVERIFY(moved->changed);
    QVERIFY(!atFactory->changed);
    QCOMPARE(readonly->val(), 40);
    QVERIFY(!readonly->changed);
    QCOMPARE(clock->tval.wr[0], quint16(0x1503));
    QVERIFY(!clock->changed);
    QCOMPARE(text->text, QStringLiteral("Hala"));
    QCOMPARE(channel->title, QStringLiteral("Pomiar1"));
    QCOMPARE(channel->munit, QStringLiteral("mA"));
    QVERIFY(channel->changed);
    QVERIFY(!named->changed);
    // The changed list follows table order: register parameters, then the text, then the channel.
    QCOMPARE(restore.changed, (QVector<TParametr*>{moved, text, channel}));
    // One channel row yields two texts, first the name and then the unit.
    QCOMPARE(restore.channelTexts.size(), 2);
    QCOMPARE(restore.channelTexts[0].key, QStringLiteral("T1_name"));
    QCOMPARE(restore.channelTexts[1].text, QStringLiteral("mA"));
}

void TestParamEditRules::namesAndUnsentChanges()
{
    TParametr* reg = Digit(*device, QStringLiteral("A"), 0, 0, 100);
    TParametr* net = addParameter(*device, ParType::ptNetBIOS, QStringLiteral("N"));
    TParametr* channel = Channel(*device, QStringLiteral("T1"));
    QVERIFY(!HasUnsentChanges(*device));
    reg->changed = true;
    QVERIFY(HasUnsentChanges(*device));
    QVERIFY(!NamesNeedWriting(*device));
    reg->changed = false;
    channel->changed = true;
    // A changed channel row counts as unsent, and it also needs a names write, which a register
    // parameter alone does not.
    QVERIFY(HasUnsentChanges(*device)); // a channel name alone is also kept from being lost
    QVERIFY(NamesNeedWriting(*device));
    channel->changed = false;
    net->changed = true;
    // A changed NetBIOS name also needs a names write.
    QVERIFY(NamesNeedWriting(*device));
}

void TestParamEditRules::clockIsTheLastOne()
{
    // -1 when the device has no RTC parameter.
    QCOMPARE(ClockParameterIndex(*device), -1);
    addParameter(*device, ParType::ptRTC, QStringLiteral("C1"));
    addParameter(*device, ParType::ptDigit, QStringLiteral("D"));
    addParameter(*device, ParType::ptRTC, QStringLiteral("C2"));
    addParameter(*device, ParType::ptDigit, QStringLiteral("E"));
    // With two RTC parameters, the index of the later one (2) is returned.
    QCOMPARE(ClockParameterIndex(*device), 2);
}

void TestParamEditRules::bookkeepingOfASend_data()
{
    QTest::addColumn<bool>("writing");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<int>("stoppedAt");
    QTest::addColumn<bool>("editMeanwhile");
    QTest::addColumn<QStringList>("stillToSend");

    // A complete write hands over every register parameter; only the channel row, which no names
    // write carried, stays to be sent.
    QTest::newRow("write complete: only what nothing carried")
        << true << true << 0 << false << QStringList{"T1"};
    // With stoppedAt 2, A counts as sent while B, C and the channel remain.
    QTest::newRow("write gave up at the second register parameter")
        << true << false << 2 << false << QStringList{"B", "C", "T1"};
    QTest::newRow("write gave up at once")
        << true << false << 0 << false << QStringList{"A", "B", "C", "T1"};
    // A, edited while the write ran, is kept changed for the next send even though the write
    // completed.
    QTest::newRow("an edit while the write ran waits for the next send")
        << true << true << 0 << true << QStringList{"A", "T1"};
}

void TestParamEditRules::bookkeepingOfASend()
{
    QFETCH(bool, writing);
    QFETCH(bool, complete);
    QFETCH(int, stoppedAt);
    QFETCH(bool, editMeanwhile);
    QFETCH(QStringList, stillToSend);

    TParametr* a = Digit(*device, QStringLiteral("A"), 0, 0, 9);
    TParametr* ro = Digit(*device, QStringLiteral("RO"), 0, 0, 9);
    TParametr* b = Digit(*device, QStringLiteral("B"), 0, 0, 9);
    TParametr* c = Digit(*device, QStringLiteral("C"), 0, 0, 9);
    TParametr* idle = Digit(*device, QStringLiteral("Idle"), 0, 0, 9);
    TParametr* channel = Channel(*device, QStringLiteral("T1"));
    ro->readonly = true;
    // Idle stays unchanged, and read-only RO is marked changed on purpose.
    for (TParametr* p : {a, ro, b, c, channel})
        p->changed = true;

    SendBookkeeping book;
    book.Begin(*device, writing);
    QVERIFY(book.WriteRunning());
    QVERIFY(book.HandedOver(a));
    QVERIFY(!book.HandedOver(channel)); // changed, and the names write did not take it
    QVERIFY(book.HandedOver(ro));       // read-only: nothing will ever send it, nothing keeps it
    QVERIFY(book.HandedOver(idle));

    if (editMeanwhile)
        book.NoteEdited(a);
    // what the front end does on the write's end report
    for (auto* table : {&device->par, &device->data})
        for (auto& p : *table)
            p->changed = false;

    QStringList names;
    for (TParametr* p : book.Finish(complete, stoppedAt)) {
        QVERIFY(p->changed);
        names << p->Name;
    }
    names.sort();
    QCOMPARE(names, stillToSend);
    QVERIFY(!book.WriteRunning());
    // Neither the unchanged parameter nor the read-only one is marked again by Finish.
    QVERIFY(!idle->changed);
    QVERIFY(!ro->changed);
}

QTEST_MAIN(TestParamEditRules)
#include "tst_param_edit_rules.moc"
