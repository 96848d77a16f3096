// The parameter tree's markup, character for character: the row of every
// kind, group, channel and unit rows, the red marking, values replaced by
// key; and the tree ParamInit builds: visibility by transport, single and
// repeated groups, channels, units, hidden and read-only members.
#include "model/ModelBuilders.h"

#include "model/RegionalSettings.h"
#include "model/TDevice.h"
#include "ui/editor/ParamMarkup.h"
#include "ui/editor/ParamTreeBuilder.h"
#include "ui/editor/ParamTreeModel.h"
#include "ui/editor/ParamTreeView.h"
#include "util/Translate.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using namespace ParamMarkup;

Q_DECLARE_METATYPE(tEngineType)

namespace {

// Row prefix expected on ordinary parameter and unit rows: image index 0 followed by the grey font
// that MarkedChanged later turns red.
const QString H = QStringLiteral("<IMG src=\"idx:0\" align=\"middle\"><FONT color=\"#dddddd\"> ");
// Closing tags that end every parameter, unit and named-channel row. An expected row is built as H
// + body + T, so each case spells out only its own middle part.
const QString T = QStringLiteral("</a></b></FONT>");

using Setup = std::function<void(TParametr&)>;

// Builds a group description. It sets nodename to "Kanał " so that channel rows read "Kanał "
// followed by the repetition number. first defaults to 1, so the first repetition is numbered 1
// unless a test asks otherwise.
TParametrGroup Group(const QString& desc, int number, int grlen,
                     ParGruopType type = ParGruopType::grNone, int first = 1)
{
    TParametrGroup g;
    g.desc = desc;
    g.number = number;
    g.grlen = grlen;
    g.grType = type;
    g.first = first;
    g.nodename = QStringLiteral("Kanał ");
    return g;
}

// Adds a parameter as a member of the given group, at repetition index grId (0 for a single
// group). The title is set equal to the name, so tree dumps show "Lo1: 0" and similar. Limits are
// fixed at 0..100 for every member.
TParametr* AddIn(TDevice& device, ParType typ, const QString& name, const TParametrGroup& group,
                 int grId)
{
    TParametr* p = addParameter(device, typ, name);
    p->title = name;
    p->gr = group;
    p->grId = grId;
    setLimits(p, 0, 100);
    return p;
}

// Appends a measurement data entry named T<n>, titled "Kocioł <n>", with unit °C. The tests then
// find its name and unit under the keys "T<n>_name" and "T<n>_unit", and draw them as the channel
// row and the unit row.
TParametr* AddChannel(TDevice& device, int n)
{
    TParametr* d = device.AppendDataEntry(ParType::ptMeasure);
    d->Name = QStringLiteral("T%1").arg(n);
    d->title = QStringLiteral("Kocioł %1").arg(n);
    d->munit = QStringLiteral("°C");
    return d;
}

// The tree as indented plain text, one row per line.
QString Dump(const ParamTreeModel& model)
{
    // Each row is visited through ForEachRow. Its depth is the number of valid parents above it,
    // and it is indented two spaces per level. row.data() reads the display role, which holds the
    // row as plain text ("ID: 0") rather than markup.
    QStringList lines;
    model.ForEachRow([&](const QModelIndex& row) {
        int depth = 0;
        for (QModelIndex up = row.parent(); up.isValid(); up = up.parent())
            ++depth;
        lines << QString(2 * depth, u' ') + row.data().toString();
    });
    return lines.join(u'\n');
}

} // namespace

// Data-driven tests of ParamMarkup's row builders and of the tree that BuildParamTree fills. Each
// expected string is compared character for character.
class TestParamMarkup : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void parameterRowOfEveryKind_data();
    void parameterRowOfEveryKind();
    void groupChannelAndUnitRows_data();
    void groupChannelAndUnitRows();
    void redMarkingTouchesTheFirstGreyColourOnly();
    void valueReplacedByKeyAndReadBack_data();
    void valueReplacedByKeyAndReadBack();
    void visibility_data();
    void visibility();

    void treeShapes_data();
    void treeShapes();
    void valuesFoundByKey();
    void emptyValueIsDrawnAsAQuestionMarkToClick();

private:
    // Each test function gets a fresh device from init, so parameters added by one case never leak
    // into the next.
    std::unique_ptr<TDevice> device;
    // Held for the length of a test. Numbers and dates therefore follow QLocale::c(): "23.5" uses
    // a dot, and dates read "31 May 2014 12:30:45".
    std::unique_ptr<RegionalSettingsOverride> regional;
};

void TestParamMarkup::init()
{
    // The language is switched first so that translated labels such as "Jednostka" come out in
    // Polish. The locale override and the device are created after it.
    SwitchLanguage(QStringLiteral("pl"));
    regional = std::make_unique<RegionalSettingsOverride>(QLocale::c());
    device = std::make_unique<TDevice>();
}

void TestParamMarkup::cleanup()
{
    // Torn down in reverse order: the device goes before the locale override it was built under.
    device.reset();
    regional.reset();
}

void TestParamMarkup::parameterRowOfEveryKind_data()
{
    // The parameter kind travels as an int and is cast back with ParType(kind) in the test body.
    // Only tEngineType is declared as a metatype here.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("shortDesc");
    // Each row's lambda fills in the kind-specific value after the common title and limits are
    // set.
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("row");
    const auto k = [](ParType t) { return int(t); };
    const Setup none = [](TParametr&) {};
    // With dotstate 1 the raw word 235 is shown with one decimal place: 235 becomes "23.5".
    const Setup tenths = [](TParametr& p) {
        p.dotstate = 1;
        p.tval.wr[0] = 235;
    };
    // The four words that both date-time kinds are expected to render as "31 May 2014 12:30:45".
    const Setup dateTime = [](TParametr& p) { p.tval.wr = {0x0E05, 0x1F0C, 0x1E2D, 0}; };
    const Setup address = [](TParametr& p) { p.tval.wr = {192 * 256 + 168, 1, 0, 0}; };
    const Setup text = [](TParametr& p) { p.text = QStringLiteral("Hala 3"); };
    // The items contain < and >, so the menu's props must carry them as entities. Index 1 selects
    // "> 20 s" as the shown value.
    const Setup menu = [](TParametr& p) {
        p.vallit = {QStringLiteral("< 10 s"), QStringLiteral("> 20 s"), QStringLiteral("stop")};
        p.tval.wr[0] = 1;
    };

    QTest::newRow("ptDigit: numeric, title only")
        << k(ParType::ptDigit) << false << tenths
        << H + "Zakres: <b><a href=\"P1\" class=\"EDIT\">23.5" + T;
    QTest::newRow("ptDigit with short descriptions: name - title")
        << k(ParType::ptDigit) << true << tenths
        << H + "P1 - Zakres: <b><a href=\"P1\" class=\"EDIT\">23.5" + T;
    // 65535 is the largest value one word can hold, and it is printed as a plain decimal.
    QTest::newRow("ptEditHex: numeric")
        << k(ParType::ptEditHex) << false << Setup([](TParametr& p) { p.tval.wr[0] = 65535; })
        << H + "Zakres: <b><a href=\"P1\" class=\"EDIT\">65535" + T;
    // setI stores a value too large for one word, so 70000 checks that ptLong reads more than a
    // single word.
    QTest::newRow("ptLong: numeric")
        << k(ParType::ptLong) << false << Setup([](TParametr& p) { p.tval.setI(0, 70000); })
        << H + "Zakres: <b><a href=\"P1\" class=\"EDIT\">70000" + T;
    QTest::newRow("ptDateTime: date-time editor, local date and time")
        << k(ParType::ptDateTime) << false << dateTime
        << H +
               "Zakres: <b><a href=\"P1\" class=\"CUSTOM\" props=\"DATETIME\">31 May 2014 "
               "12:30:45" +
               T;
    QTest::newRow("ptRTC: date-time editor")
        << k(ParType::ptRTC) << true << dateTime
        << H +
               "P1 - Zakres: <b><a href=\"P1\" class=\"CUSTOM\" props=\"DATETIME\">31 May 2014 "
               "12:30:45" +
               T;
    // 90 is shown by the period editor as 00:01:30, that is one minute and thirty seconds.
    QTest::newRow("ptMper: period editor")
        << k(ParType::ptMper) << false << Setup([](TParametr& p) { p.tval.wr[0] = 90; })
        << H + "Zakres: <b><a href=\"P1\" class=\"CUSTOM\" props=\"MPER\">00:01:30" + T;
    // Comparison is exact, so the doubled blank between the class and props attributes is part of
    // the expected output.
    QTest::newRow("ptIP: two blanks before props")
        << k(ParType::ptIP) << false << address
        << H + "Zakres: <b><a href=\"P1\" class=\"CUSTOM\"  props=\"IP\">192.168.0.1" + T;
    // Even with shortDesc true, the row has no "P1 - " prefix, unlike ptDigit and ptRTC.
    QTest::newRow("ptIniString: title only even with short descriptions, two blanks")
        << k(ParType::ptIniString) << true << text
        << H + "Zakres: <b><a href=\"P1\" class=\"EDIT\"  props=\"string\">Hala 3" + T;
    QTest::newRow("ptNetBIOS: as a text")
        << k(ParType::ptNetBIOS) << false << text
        << H + "Zakres: <b><a href=\"P1\" class=\"EDIT\"  props=\"string\">Hala 3" + T;
    QTest::newRow("ptLiteral: items with < and > as entities, value escaped")
        << k(ParType::ptLiteral) << false << menu
        << H +
               "Zakres: <b><a href=\"P1\" class=\"MENU\" props=\"&lt; 10 s|&gt; 20 s|stop\">&gt; "
               "20 s" +
               T;
    QTest::newRow("ptIniList: menu") << k(ParType::ptIniList) << false << menu
                                     << H +
                                            "Zakres: <b><a href=\"P1\" class=\"MENU\" props=\"&lt; "
                                            "10 s|&gt; 20 s|stop\">&gt; 20 s" +
                                            T;
    // A different font colour from H is written out in full here. The text set by setup does not
    // appear after the link.
    QTest::newRow("ptIniPass: no editor, no value")
        << k(ParType::ptIniPass) << false << text
        << "<IMG src=\"idx:0\" align=\"middle\"><FONT color=\"#123456\"> Zakres: <b><a href=\"P1\" "
           "class=\"EDIT\">" +
               T;
    // Unlike ptIniString, this kind does take the "name - title" label when short descriptions are
    // on.
    QTest::newRow("ptDotMno: no editor, label with short descriptions")
        << k(ParType::ptDotMno) << true << none
        << "<IMG src=\"idx:0\" align=\"middle\"><FONT color=\"#123456\"> P1 - Zakres: <b><a "
           "href=\"P1\" class=\"EDIT\">" +
               T;
    // The title is escaped as text, so & and < become entities. With no setup value, the shown
    // number is 0.
    QTest::newRow("a title with & and < is text")
        << k(ParType::ptEditHex) << false
        << Setup([](TParametr& p) { p.title = QStringLiteral("A&B<C"); })
        << H + "A&amp;B&lt;C: <b><a href=\"P1\" class=\"EDIT\">0" + T;
}

void TestParamMarkup::parameterRowOfEveryKind()
{
    QFETCH(int, kind);
    QFETCH(bool, shortDesc);
    QFETCH(Setup, setup);
    QFETCH(QString, row);
    // Every row uses the same name, "P1", which is why each expected link has href "P1".
    TParametr* p = addParameter(*device, ParType(kind), QStringLiteral("P1"));
    p->title = QStringLiteral("Zakres");
    // The limits span ±999999, so every value set by the rows lies inside them.
    setLimits(p, -999999, 999999);
    setup(*p);
    QCOMPARE(ParameterRow(*p, shortDesc), row);
}

void TestParamMarkup::groupChannelAndUnitRows_data()
{
    QTest::addColumn<int>("groupType");
    QTest::addColumn<bool>("withChannel");
    QTest::addColumn<QString>("channelRow");

    // An input channel row gets image 2 and the grey font. It also gets an editable NAME link
    // keyed by the data entry's name, here T3_name.
    QTest::newRow("input channel with its editable name")
        << int(ParGruopType::grInput) << true
        << "<IMG src=\"idx:2\" align=\"middle\"> <FONT color=\"#dddddd\"><b>Kanał 3</b><b>: <a "
           "href=\"T3_name\" class=\"EDIT\" props=\"NAME\">Kocioł 3" +
               T;
    // With no data entry passed (nullptr), the input channel row closes its font straight after
    // the bold label and has no link.
    QTest::newRow("input channel beyond the data table: no name")
        << int(ParGruopType::grInput) << false
        << "<IMG src=\"idx:2\" align=\"middle\"> <FONT color=\"#dddddd\"><b>Kanał 3</b></FONT>";
    // Alarm channels use image 3 and no font at all.
    QTest::newRow("alarm channel") << int(ParGruopType::grAlarm) << true
                                   << "<IMG src=\"idx:3\" align=\"middle\"> <b>Kanał 3</b>";
    QTest::newRow("channel of another kind: the group image")
        << int(ParGruopType::grNone) << true
        << "<IMG src=\"idx:1\" align=\"middle\"> <b>Kanał 3</b>";
}

void TestParamMarkup::groupChannelAndUnitRows()
{
    QFETCH(int, groupType);
    QFETCH(bool, withChannel);
    QFETCH(QString, channelRow);
    // first is 2, so ChannelRow's repetition index 1 is labelled 2 + 1 = "Kanał 3" in every case.
    const TParametrGroup group = Group(QStringLiteral("Wejścia"), 4, 3, ParGruopType(groupType), 2);
    TParametr* channel = AddChannel(*device, 3);
    QCOMPARE(ChannelRow(group, 1, withChannel ? channel : nullptr), channelRow);
    QCOMPARE(GroupRow(group),
             QStringLiteral("<IMG src=\"idx:1\" align=\"middle\"> <b>Wejścia</b>"));
    // The unit row's key is the data entry's name plus "_unit", and its value is the entry's
    // munit.
    QCOMPARE(UnitRow(*channel),
             H + "Jednostka:<b> <a href=\"T3_unit\" class=\"EDIT\" props=\"UNIT\">°C" + T);
}

void TestParamMarkup::redMarkingTouchesTheFirstGreyColourOnly()
{
    // The row holds two grey colours: one from H, and a nested one around "y".
    const QString row = H + "x <FONT color=\"#dddddd\">y</FONT>" + T;
    const QString red = MarkedChanged(row);
    // Only the first #dddddd is replaced; the nested grey survives.
    QCOMPARE(red, "<IMG src=\"idx:0\" align=\"middle\"><FONT color=\"#FF0000\"> x <FONT "
                  "color=\"#dddddd\">y</FONT>" +
                      T);
    QVERIFY(IsMarkedChanged(red));
    // Marking an already red row again turns the next grey occurrence red, giving two reds.
    QCOMPARE(MarkedChanged(red).count(QStringLiteral("#FF0000")), 2);
    // MarkedSent undoes the marking, returning exactly the original row.
    QCOMPARE(MarkedSent(red), row);
    // A group row has no grey colour, so marking leaves it unchanged.
    QCOMPARE(MarkedChanged(GroupRow(Group("G", 1, 1))), GroupRow(Group("G", 1, 1)));
}

void TestParamMarkup::valueReplacedByKeyAndReadBack_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("inMarkup");
    QTest::newRow("plain") << "42.5"
                           << "42.5";
    QTest::newRow("empty") << ""
                           << "";
    // A value that looks like markup is escaped on the way in, and FindValueLink must return it
    // unescaped.
    QTest::newRow("markup characters stay text") << "<b>A&B</b>"
                                                 << "&lt;b&gt;A&amp;B&lt;/b&gt;";
    // Text that is already an entity is escaped once more (&lt; becomes &amp;lt;), so reading it
    // back yields the literal four characters.
    QTest::newRow("entity-like text") << "&lt;"
                                      << "&amp;lt;";
}

void TestParamMarkup::valueReplacedByKeyAndReadBack()
{
    QFETCH(QString, value);
    QFETCH(QString, inMarkup);
    // ptIP is used because its link carries class, props and value, so all four fields of the link
    // can be checked.
    TParametr* p = addParameter(*device, ParType::ptIP, QStringLiteral("IP"));
    p->title = QStringLiteral("Adres");
    const QString row = WithValue(ParameterRow(*p, false), value);
    QCOMPARE(row, H + "Adres: <b><a href=\"IP\" class=\"CUSTOM\"  props=\"IP\">" + inMarkup + T);
    const auto link = FindValueLink(row);
    QVERIFY(link.has_value());
    QCOMPARE(link->key, QStringLiteral("IP"));
    QCOMPARE(link->cls, QStringLiteral("CUSTOM"));
    QCOMPARE(link->props, QStringLiteral("IP"));
    QCOMPARE(link->value, value);
}

void TestParamMarkup::visibility_data()
{
    QTest::addColumn<tEngineType>("engine");
    QTest::addColumn<QString>("namesDrive");
    QTest::addColumn<bool>("networkOnlyShown");
    // On Modbus RTU, members that are network-only are shown only when a names drive path is set.
    QTest::newRow("Modbus RTU without a names drive") << tEngineType::etCOM << "" << false;
    QTest::newRow("Modbus RTU with a names drive")
        << tEngineType::etCOM << "/media/usb/nazwy.ini" << true;
    QTest::newRow("Modbus TCP") << tEngineType::etTCP << "" << true;
    QTest::newRow("UDP") << tEngineType::etUDP2 << "" << true;
}

void TestParamMarkup::visibility()
{
    QFETCH(tEngineType, engine);
    QFETCH(QString, namesDrive);
    QFETCH(bool, networkOnlyShown);
    device->chNamesDrive = namesDrive;
    TParametrGroup ethernet = Group(QStringLiteral("Ethernet"), 1, 1);
    // The exclusion of "RS485" hides every member of this group on a serial transport unless a
    // names drive is set.
    ethernet.exclusion = QStringLiteral("RS485");
    TParametr* excluded = AddIn(*device, ParType::ptDigit, QStringLiteral("Port"), ethernet, 0);
    TParametr* netbios = addParameter(*device, ParType::ptNetBIOS, QStringLiteral("Net"));
    TParametr* plain = addParameter(*device, ParType::ptDigit, QStringLiteral("Adr"));
    // A read-only parameter stays visible (IsVisible) but gets no row of its own (IsShown).
    TParametr* readonly = addParameter(*device, ParType::ptDigit, QStringLiteral("Ro"));
    readonly->readonly = true;
    QCOMPARE(IsShown(*excluded, *device, engine), networkOnlyShown);
    QCOMPARE(IsShown(*netbios, *device, engine), networkOnlyShown);
    QVERIFY(IsShown(*plain, *device, engine));
    QVERIFY(IsVisible(*readonly, *device, engine));
    QVERIFY(!IsShown(*readonly, *device, engine));
}

void TestParamMarkup::treeShapes_data()
{
    QTest::addColumn<std::function<void(TDevice&)>>("describe");
    QTest::addColumn<tEngineType>("engine");
    QTest::addColumn<QString>("tree");

    // The same device description is built for two transports, to compare which rows survive.
    const auto rs485 = [](TDevice& d) {
        addParameter(d, ParType::ptEditHex, QStringLiteral("ID"))->title = QStringLiteral("ID");
        // grlen is 2, so both Port and Net belong to the excluded Ethernet group.
        TParametrGroup ethernet = Group(QStringLiteral("Ethernet"), 1, 2);
        ethernet.exclusion = QStringLiteral("RS485");
        AddIn(d, ParType::ptDigit, QStringLiteral("Port"), ethernet, 0);
        AddIn(d, ParType::ptNetBIOS, QStringLiteral("Net"), ethernet, 0);
        // A NetBIOS parameter outside any group follows the same rule as the excluded group. On
        // RTU it disappears, and on TCP it shows "Net2:" with an empty value.
        addParameter(d, ParType::ptNetBIOS, QStringLiteral("Net2"))->title = QStringLiteral("Net2");
        addParameter(d, ParType::ptEditHex, QStringLiteral("End"))->title = QStringLiteral("End");
    };
    QTest::newRow("Modbus RTU: the RS485-excluded group and NetBIOS are missing")
        << std::function<void(TDevice&)>(rs485) << tEngineType::etCOM << "ID: 0\nEnd: 0";
    QTest::newRow("Modbus TCP: they are present")
        << std::function<void(TDevice&)>(rs485) << tEngineType::etTCP
        << "ID: 0\nEthernet\n  Port: 0\n  Net:\nNet2:\nEnd: 0";

    // grlen 4 makes the group consume four parameters even though N1 and N2 are hidden. A and B
    // stay inside it, and C is the first parameter outside.
    QTest::newRow("single group whose first two members are hidden")
        << std::function<void(TDevice&)>([](TDevice& d) {
               const TParametrGroup g = Group(QStringLiteral("Sieć"), 1, 4);
               AddIn(d, ParType::ptNetBIOS, QStringLiteral("N1"), g, 0);
               AddIn(d, ParType::ptNetBIOS, QStringLiteral("N2"), g, 0);
               AddIn(d, ParType::ptDigit, QStringLiteral("A"), g, 0);
               AddIn(d, ParType::ptDigit, QStringLiteral("B"), g, 0);
               addParameter(d, ParType::ptDigit, QStringLiteral("C"))->title = QStringLiteral("C");
           })
        << tEngineType::etCOM << "Sieć\n  A: 0\n  B: 0\nC: 0";

    // The hidden two-member group still consumes O1 and O2. The following group of three therefore
    // gets all of R1..R3 rather than losing one to the group before it.
    QTest::newRow("a hidden group does not shorten the next one")
        << std::function<void(TDevice&)>([](TDevice& d) {
               TParametrGroup hidden = Group(QStringLiteral("Opis"), 1, 2);
               hidden.exclusion = QStringLiteral("RS485");
               AddIn(d, ParType::ptIniString, QStringLiteral("O1"), hidden, 0);
               AddIn(d, ParType::ptIniString, QStringLiteral("O2"), hidden, 0);
               const TParametrGroup next = Group(QStringLiteral("Rejestracja"), 1, 3);
               AddIn(d, ParType::ptDigit, QStringLiteral("R1"), next, 0);
               AddIn(d, ParType::ptDigit, QStringLiteral("R2"), next, 0);
               AddIn(d, ParType::ptDigit, QStringLiteral("R3"), next, 0);
           })
        << tEngineType::etCOM << "Rejestracja\n  R1: 0\n  R2: 0\n  R3: 0";

    // number 4 × grlen 3 gives 12 members. Each repetition becomes a channel row named from its
    // data entry, then a unit row, then its three members.
    QTest::newRow("repeated input group: channel rows with unit rows")
        << std::function<void(TDevice&)>([](TDevice& d) {
               const TParametrGroup g =
                   Group(QStringLiteral("Wejścia"), 4, 3, ParGruopType::grInput);
               for (int n = 1; n <= 4; ++n) {
                   AddChannel(d, n);
                   AddIn(d, ParType::ptDigit, QStringLiteral("Lo%1").arg(n), g, n);
                   AddIn(d, ParType::ptDigit, QStringLiteral("Hi%1").arg(n), g, n);
                   AddIn(d, ParType::ptDigit, QStringLiteral("Dz%1").arg(n), g, n);
               }
           })
        << tEngineType::etCOM
        << "Wejścia\n"
           "  Kanał 1: Kocioł 1\n    Jednostka: °C\n    Lo1: 0\n    Hi1: 0\n    Dz1: 0\n"
           "  Kanał 2: Kocioł 2\n    Jednostka: °C\n    Lo2: 0\n    Hi2: 0\n    Dz2: 0\n"
           "  Kanał 3: Kocioł 3\n    Jednostka: °C\n    Lo3: 0\n    Hi3: 0\n    Dz3: 0\n"
           "  Kanał 4: Kocioł 4\n    Jednostka: °C\n    Lo4: 0\n    Hi4: 0\n    Dz4: 0";

    // unitReadonly removes every unit row. Lo2 is read-only, so channel 2 keeps only Hi2.
    QTest::newRow("read-only units: no unit rows; read-only members: no rows")
        << std::function<void(TDevice&)>([](TDevice& d) {
               TParametrGroup g = Group(QStringLiteral("Wejścia"), 2, 2, ParGruopType::grInput);
               g.unitReadonly = true;
               for (int n = 1; n <= 2; ++n) {
                   AddChannel(d, n);
                   AddIn(d, ParType::ptDigit, QStringLiteral("Lo%1").arg(n), g, n)->readonly =
                       n == 2;
                   AddIn(d, ParType::ptDigit, QStringLiteral("Hi%1").arg(n), g, n);
               }
           })
        << tEngineType::etCOM
        << "Wejścia\n  Kanał 1: Kocioł 1\n    Lo1: 0\n    Hi1: 0\n  Kanał 2: Kocioł 2\n    Hi2: 0";

    // With grlen 1 there are no channel rows. The three repetitions' single members hang directly
    // under the group row.
    QTest::newRow("repeated group of one element: rows under the group row")
        << std::function<void(TDevice&)>([](TDevice& d) {
               const TParametrGroup g = Group(QStringLiteral("Progi"), 3, 1, ParGruopType::grAlarm);
               for (int n = 1; n <= 3; ++n)
                   AddIn(d, ParType::ptDigit, QStringLiteral("SP%1").arg(n), g, n);
           })
        << tEngineType::etCOM << "Progi\n  SP1: 0\n  SP2: 0\n  SP3: 0";

    // Each repetition here supplies only two parameters. The group takes 2 × 2 = 4 parameters, so
    // Next stays at the top level. Alarm channels have no name, so each channel row reads just
    // "Kanał n".
    QTest::newRow("a repetition's monitored element takes no place among the parameters")
        << std::function<void(TDevice&)>([](TDevice& d) {
               // five elements per relay, the fifth an output state (a data entry)
               const TParametrGroup g =
                   Group(QStringLiteral("Wyjścia"), 2, 3, ParGruopType::grAlarm);
               for (int n = 1; n <= 2; ++n) {
                   AddIn(d, ParType::ptDigit, QStringLiteral("SP%1").arg(n), g, n);
                   AddIn(d, ParType::ptDigit, QStringLiteral("Hys%1").arg(n), g, n);
               }
               addParameter(d, ParType::ptDigit, QStringLiteral("Next"))->title =
                   QStringLiteral("Next");
           })
        << tEngineType::etCOM
        << "Wyjścia\n  Kanał 1\n    SP1: 0\n    Hys1: 0\n  Kanał 2\n    SP2: 0\n    Hys2: 0\nNext: "
           "0";

    // fake adds repetitions beyond number: 2 + 2 = 4. Repetition 4 has only read-only members, so
    // it gets no channel row. The group consumes all eight parameters, and Next stays outside.
    QTest::newRow("extra repetitions belong to the group; a read-only one gets no row")
        << std::function<void(TDevice&)>([](TDevice& d) {
               TParametrGroup g = Group(QStringLiteral("Alarmy"), 2, 2, ParGruopType::grAlarm);
               g.fake = 2;
               for (int n = 1; n <= 4; ++n) {
                   AddIn(d, ParType::ptDigit, QStringLiteral("A%1").arg(n), g, n)->readonly =
                       n == 4;
                   AddIn(d, ParType::ptDigit, QStringLiteral("B%1").arg(n), g, n)->readonly =
                       n == 4;
               }
               addParameter(d, ParType::ptDigit, QStringLiteral("Next"))->title =
                   QStringLiteral("Next");
           })
        << tEngineType::etCOM
        << "Alarmy\n  Kanał 1\n    A1: 0\n    B1: 0\n  Kanał 2\n    A2: 0\n    B2: 0\n"
           "  Kanał 3\n    A3: 0\n    B3: 0\nNext: 0";

    // Members of a group described as "-" appear at the top level with no group row above them.
    QTest::newRow("a group described as \"-\" has no row")
        << std::function<void(TDevice&)>([](TDevice& d) {
               const TParametrGroup g = Group(QStringLiteral("-"), 1, 2);
               AddIn(d, ParType::ptDigit, QStringLiteral("A"), g, 0);
               AddIn(d, ParType::ptDigit, QStringLiteral("B"), g, 0);
           })
        << tEngineType::etCOM << "A: 0\nB: 0";
}

void TestParamMarkup::treeShapes()
{
    QFETCH(std::function<void(TDevice&)>, describe);
    QFETCH(tEngineType, engine);
    QFETCH(QString, tree);
    describe(*device);
    ParamTreeModel model;
    // The tester checks the model's consistency through every change BuildParamTree makes, and
    // fails the running test on any violation.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    BuildParamTree(model, *device, engine);
    QCOMPARE(Dump(model), tree);
}

void TestParamMarkup::valuesFoundByKey()
{
    // Two input channels with two members each. Parameters are added in the order Lo1, Hi1, Lo2,
    // Hi2, so par[1] is Hi1.
    const TParametrGroup g = Group(QStringLiteral("Wejścia"), 2, 2, ParGruopType::grInput);
    for (int n = 1; n <= 2; ++n) {
        AddChannel(*device, n);
        AddIn(*device, ParType::ptDigit, QStringLiteral("Lo%1").arg(n), g, n);
        AddIn(*device, ParType::ptDigit, QStringLiteral("Hi%1").arg(n), g, n);
    }
    ParamTreeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    BuildParamTree(model, *device, tEngineType::etCOM);

    QCOMPARE(model.ValueText(QStringLiteral("T2_name")), QStringLiteral("Kocioł 2"));
    QCOMPARE(model.ValueText(QStringLiteral("T2_unit")), QStringLiteral("°C"));
    // A unit row maps back to its data entry: data[1] is the second channel.
    QCOMPARE(model.Parameter(model.IndexOfKey(QStringLiteral("T2_unit"))), device->data[1].get());
    QCOMPARE(model.Parameter(model.IndexOfKey(QStringLiteral("Hi1"))), device->par[1].get());
    // An unknown key yields an invalid index rather than any row.
    QVERIFY(!model.IndexOfKey(QStringLiteral("nothing")).isValid());

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Setting a value by key emits exactly one dataChanged, whose first index is that key's row.
    QVERIFY(model.SetValueText(QStringLiteral("Hi1"), QStringLiteral("7")));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.IndexOfKey(QStringLiteral("Hi1")));
    QCOMPARE(model.ValueText(QStringLiteral("Hi1")), QStringLiteral("7"));

    QSignalSpy edited(&model, &ParamTreeModel::ParamChanged);
    // UpdateValue reports the edit through ParamChanged, with the old text as argument 2 and the
    // new text as argument 3.
    model.UpdateValue(QStringLiteral("T1_name"), QStringLiteral("Zasilanie"));
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(2).toString(), QStringLiteral("Kocioł 1"));
    QCOMPARE(edited.at(0).at(3).toString(), QStringLiteral("Zasilanie"));
    // the tree shows the text; the parameter is the window's business
    QCOMPARE(device->data[0]->title, QStringLiteral("Kocioł 1"));

    // MarkChanged reddens the row. MarkSent with a predicate that accepts every parameter clears
    // the marking again.
    model.MarkChanged(model.IndexOfKey(QStringLiteral("Lo2")));
    QVERIFY(IsMarkedChanged(model.Markup(model.IndexOfKey(QStringLiteral("Lo2")))));
    model.MarkSent([](const TParametr*) { return true; });
    QVERIFY(!IsMarkedChanged(model.Markup(model.IndexOfKey(QStringLiteral("Lo2")))));
}

void TestParamMarkup::emptyValueIsDrawnAsAQuestionMarkToClick()
{
    // ptNetBIOS is used on TCP, where it is shown and its value starts empty.
    TParametr* net = addParameter(*device, ParType::ptNetBIOS, QStringLiteral("Net"));
    net->title = QStringLiteral("Nazwa NetBIOS");
    ParamTreeModel model;
    BuildParamTree(model, *device, tEngineType::etTCP);
    ParamTreeView view;
    view.setModel(&model);
    view.resize(500, 200);
    view.show();
    // Waiting for exposure ensures the view has laid out its rows before any rectangle is asked
    // for.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QModelIndex row = model.IndexOfKey(QStringLiteral("Net"));
    QCOMPARE(model.ValueText(QStringLiteral("Net")), QString());
    // ValueRectOnScreen is in global coordinates, so its corner is mapped into the viewport. The
    // point is moved 4 pixels right and half the rectangle's height down, so it lands inside the
    // empty value's clickable area.
    const QRect value = view.ValueRectOnScreen(row);
    const QPoint onValue =
        view.viewport()->mapFromGlobal(value.topLeft()) + QPoint(4, value.height() / 2);
    // Clicking where the empty value is drawn hits the link keyed "Net".
    QCOMPARE(view.AnchorAt(onValue), QStringLiteral("Net"));
}

QTEST_MAIN(TestParamMarkup)
#include "tst_param_markup.moc"
