// The parameter editor through its widgets, on a link to the virtual
// instrument after a full parameter read: edits of every editor kind, the
// "Ustaw" buttons, the factory restore, the clock box, the close guard and
// the ID notice; sending over RTU, UDP and Modbus TCP checked in the
// instrument's state; a write that gets no answer, a names file that cannot
// be written, and a configuration folder saved and read back.
#include "EditorRig.h"
#include "support/FileSizeLimit.h"

#include "model/ConfigFolder.h"
#include "ui/dialogs/TfIDinfo.h"
#include "ui/editor/ConfigFolderPicker.h"
#include "ui/editor/ParamMarkup.h"
#include "ui/editor/ParamTreeDelegate.h"
#include "ui/editor/ParamTreeModel.h"
#include "ui/editor/TMyDateTimePicker.h"
#include "ui/editor/TMyIPEdit.h"
#include "ui/editor/TMyTimePick.h"
#include "util/TextFiles.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

// Registers Transport with Qt's meta-type system so QTest::addColumn<Transport> and QFETCH can
// carry it in sendOnEveryTransport_data.
Q_DECLARE_METATYPE(Transport)

namespace {

// Message texts compared with what the rig records; questions are recorded as title|text, so
// kCloseTitle forms the part before the bar.
const QString kChangeError = QStringLiteral("Błąd zmiany wartości parametru");
const QString kCloseTitle = QStringLiteral("Potwierdzenie zamknięcia okna");

bool IsRed(EditorRig& e, const QString& key)
{
    // Looks the row up by its value key and asks ParamMarkup whether its markup carries the
    // changed mark the tests call red.
    return ParamMarkup::IsMarkedChanged(e.Model()->Markup(e.Model()->IndexOfKey(key)));
}

int RedRows(EditorRig& e)
{
    // Counts marked rows over every row ForEachRow visits; zero after a send means no row is left
    // waiting to be sent.
    int red = 0;
    e.Model()->ForEachRow([&](const QModelIndex& row) {
        red += ParamMarkup::IsMarkedChanged(e.Model()->Markup(row)) ? 1 : 0;
    });
    return red;
}

QSet<int> WrittenRegisters(EditorRig& e)
{
    // The distinct addresses the simulator logged as written; each write's first member is its
    // register address.
    QSet<int> registers;
    for (const auto& write : e.rig.simWrites())
        registers.insert(write.first);
    return registers;
}

// The value of a text parameter as the instrument keeps it.
QString InstrumentText(const SimStateSnapshot& state, const TParametr& p)
{
    // A NetBIOS name has its own field in the state; other texts are looked up under
    // section/keyname.
    if (p.typ == ParType::ptNetBIOS)
        return state.netBiosName;
    return state.texts.value(p.section + u'/' + p.keyname);
}

} // namespace

// init and cleanup switch to Polish before and after each case, because languageSwitch turns
// English on and every other case expects Polish texts.
class TestTfEditParam : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensWithTheInstrumentsTree();
    void numericValueTyped();
    void valueOutsideTheLimitsKeepsTheOldOne();
    void escapeCancelsAnEdit();
    void menuItemChosen();
    void inputTypeRefreshesItsDependentsAndTurnsRed();
    void clickOnTheValueOpensItsEditor();
    void ipAddressInItsPopup();
    void periodInItsPopup();
    void dateTimeInItsPopup();
    void channelNameAndUnit();
    void setButtons();
    void factoryRestore_data();
    void factoryRestore();
    void clockBox();
    void closeGuard();
    void idNotice();
    void languageSwitch();

    void sendOnEveryTransport_data();
    void sendOnEveryTransport();
    void writeWithoutAnswerKeepsTheUnsentRowsRed();
    void namesFileFailingPartWayStopsTheSend();
    void folderSavedChangedAndReadBack();
};

void TestTfEditParam::init()
{
    SwitchLanguage(QStringLiteral("pl"));
}

void TestTfEditParam::cleanup()
{
    SwitchLanguage(QStringLiteral("pl"));
}

void TestTfEditParam::opensWithTheInstrumentsTree()
{
    EditorRig e;
    QVERIFY2(e.Open(QStringLiteral("DT408"), Transport::Rtu), qPrintable(e.failure));
    QCOMPARE(e.editor->windowTitle(), QStringLiteral("Edycja parametrów"));
    QVERIFY(e.editor->isModal());

    // groups, input channels with their names and units, parameters
    const QModelIndex channel = e.Model()->IndexOfKey(QStringLiteral("T1_name"));
    QVERIFY(channel.isValid());
    // The channel row's label is "Kanał N: " plus the channel's title, and its unit row and
    // parameters hang under it.
    QCOMPARE(channel.data().toString(), QStringLiteral("Kanał 1: ") + e.Data(0)->title);
    QCOMPARE(channel.parent().data().toString(), QStringLiteral("Wejścia pomiarowe"));
    QCOMPARE(e.Model()->IndexOfKey(QStringLiteral("T1_unit")).parent(), channel);
    QCOMPARE(e.Model()->IndexOfKey(QStringLiteral("Hi1")).parent(), channel);
    // the names drive was found: the RS485-excluded description is there
    QVERIFY(e.Model()->IndexOfKey(QStringLiteral("ObjName")).isValid());
    QCOMPARE(RedRows(e), 0);

    // Nothing changed and no row selected yet, so sending and the three Ustaw buttons are
    // disabled.
    QVERIFY(!e.Button(QStringLiteral("BtnOk"))->isEnabled());
    for (const char* name : {"UstawMin", "UstawMax", "UstawFirm"})
        QVERIFY(!e.Button(QString::fromLatin1(name))->isEnabled());
    QCOMPARE(e.Button(QStringLiteral("UstawMin"))->accessibleName(),
             QStringLiteral("Ustaw minimum"));
    QCOMPARE(e.Button(QStringLiteral("BtnOk"))->accessibleName(),
             QStringLiteral("Zatwierdź zmiany"));
    QCOMPARE(e.Button(QStringLiteral("BtnOk"))->toolTip(),
             QStringLiteral("Prześlij zmienione parametry do urządzenia"));
    // The clock box shows for a type with a clock and starts unticked, while the engine's
    // RTCSynchro flag is set.
    QVERIFY(e.SynchroBox()->isVisible());
    QVERIFY(!e.SynchroBox()->isChecked());
    QVERIFY(e.rig.link->Engine()->RTCSynchro);
    QVERIFY(e.rig.messages.messages.isEmpty());

    // arrows move between the rows and the buttons follow the row
    e.Select(QStringLiteral("Hi1"));
    // Down from Hi1 moves to Corr1; the Ustaw buttons become enabled and name the value they would
    // set.
    QTest::keyClick(e.Tree(), Qt::Key_Down);
    QCOMPARE(e.Tree()->TreeIndex(e.Tree()->currentIndex()),
             e.Model()->IndexOfKey(QStringLiteral("Corr1")));
    QVERIFY(e.Button(QStringLiteral("UstawMax"))->isEnabled());
    QCOMPARE(e.Button(QStringLiteral("UstawMax"))->accessibleName(),
             QStringLiteral("Ustaw maksimum = ") + e.Par(QStringLiteral("Corr1"))->maxs());
}

void TestTfEditParam::numericValueTyped()
{
    EditorRig e;
    QVERIFY2(e.Open(QStringLiteral("DT408"), Transport::Rtu), qPrintable(e.failure));
    TParametr* hi = e.Par(QStringLiteral("Hi1"));
    // Hi1 has one decimal, so typing 55.5 stores 555.
    QCOMPARE(hi->dotposition(), 1);
    QVERIFY(e.TypeValue(QStringLiteral("Hi1"), QStringLiteral("55.5")));
    QCOMPARE(hi->val(), 555);
    QVERIFY(hi->changed);
    QCOMPARE(e.Model()->ValueText(QStringLiteral("Hi1")), QStringLiteral("55.5"));
    // an ordinary number does not turn its row red; sending is possible
    QVERIFY(!IsRed(e, QStringLiteral("Hi1")));
    QVERIFY(e.Button(QStringLiteral("BtnOk"))->isEnabled());

    QVERIFY(e.rig.messages.messages.isEmpty());

    // the same text again changes nothing (a channel name: selecting its
    // row leaves the send button alone, unlike a number's row)
    TParametr* channel = e.Data(0);
    // The send button is disabled by hand, so typing the same name can be seen not to enable it
    // again.
    e.Button(QStringLiteral("BtnOk"))->setEnabled(false);
    QVERIFY(e.TypeValue(QStringLiteral("T1_name"), channel->title));
    // Typing the channel's current title leaves it unchanged.
    QVERIFY(!channel->changed);
    QVERIFY(!e.Button(QStringLiteral("BtnOk"))->isEnabled());
}

void TestTfEditParam::valueOutsideTheLimitsKeepsTheOldOne()
{
    EditorRig e;
    QVERIFY2(e.Open(QStringLiteral("DT408"), Transport::Rtu), qPrintable(e.failure));
    TParametr* corr = e.Par(QStringLiteral("Corr1"));
    const qint64 before = corr->val();
    const QString shown = e.Model()->ValueText(QStringLiteral("Corr1"));
    // 5000 lies outside Corr1's limits: the change error is shown, and both the value and its text
    // stay as they were.
    QVERIFY(e.TypeValue(QStringLiteral("Corr1"), QStringLiteral("5000")));
    QCOMPARE(e.rig.messages.messages, QStringList{kChangeError});
    QCOMPARE(corr->val(), before);
    QCOMPARE(e.Model()->ValueText(QStringLiteral("Corr1")), shown);

    e.rig.messages.messages.clear();
    // Text that is not a number gives a different message, "Błędne dane", and also keeps the old
    // value.
    QVERIFY(e.TypeValue(QStringLiteral("Corr1"), QStringLiteral("dużo")));
    QCOMPARE(e.rig.messages.messages, QStringList{QStringLiteral("Błędne dane")});
    QCOMPARE(corr->val(), before);
}

void TestTfEditParam::escapeCancelsAnEdit()
{
    EditorRig e;
    QVERIFY2(e.Open(QStringLiteral("DT408"), Transport::Rtu), qPrintable(e.failure));
    const QString shown = e.Model()->ValueText(QStringLiteral("Hi1"));
    e.Select(QStringLiteral("Hi1"));
    // Return on a selected row opens its inline line editor, named ParamValueEditor.
    QTest::keyClick(e.Tree(), Qt::Key_Return);
    auto* line = e.Tree()->findChild<QLineEdit*>(QStringLiteral("ParamValueEditor"));
    QVERIFY(line);
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("12"));
    QTest::keyClick(line, Qt::Key_Escape);
    e.Settle();
    QCOMPARE(e.Model()->ValueText(QStringLiteral("Hi1")), shown);
    QVERIFY(!e.Par(QStringLiteral("Hi1"))->changed);
    QVERIFY(e.editor->isVisible()); // Escape closed the edit, not the window
    // The inline editor is gone after Escape, not merely hidden.
    QVERIFY(!e.Tree()->findChild<QLineEdit*>(QStringLiteral("ParamValueEditor")));
}

void TestTfEditParam::menuItemChosen()
{
    EditorRig e;
    QVERIFY2(e.Open(QStringLiteral("DT408"), Transport::Rtu), qPrintable(e.failure));
    QVERIFY(e.ChooseItem(QStringLiteral("Flt1"), QStringLiteral("silny")));
    TParametr* filter = e.Par(QStringLiteral("Flt1"));
    // Choosing "silny" stores the item's value, 3, not its text, while the row shows the text.
    QCOMPARE(filter->val(), 3);
    QVERIFY(filter->changed);
    QCOMPARE(e.Model()->ValueText(QStringLiteral("Flt1")), QStringLiteral("silny"));
    QVERIFY(e.Button(QStringLiteral("BtnOk"))->isEnabled());
    // the factory choice is offered for a menu
    QCOMPARE(e.Button(QStringLiteral("UstawFirm"))->accessibleName(),
             QStringLiteral("Ustaw firmową = słaby"));
}

void TestTfEditParam::inputTypeRefreshesItsDependentsAndTurnsRed()
{
    EditorRig e;
    QVERIFY2(e.Open(QStringLiteral("DT408"), Transport::Rtu), qPrintable(e.failure));
    // A temperature input shown with no decimals keeps tenths: the scale
    // end moves from one decimal to the tenths rule.
    QVERIFY(e.TypeValue(QStringLiteral("dot1"), QStringLiteral("0")));
    // dot1 and Input1 rows turn red when changed, unlike a typed number.
    QVERIFY(IsRed(e, QStringLiteral("dot1")));
    QVERIFY(e.ChooseItem(QStringLiteral("Input1"), QStringLiteral("Pt500")));
    QVERIFY(IsRed(e, QStringLiteral("Input1")));
    TParametr* hi = e.Par(QStringLiteral("Hi1"));
    // After the input type changes, Hi1 follows the tenths rule and its text is refreshed from
    // vals(), yet Hi1 is not marked changed.
    QVERIFY(hi->blTerm10());
    QCOMPARE(e.Model()->ValueText(QStringLiteral("Hi1")), hi->vals());
    QVERIFY(!hi->changed);
}

void TestTfEditParam::clickOnTheValueOpensItsEditor()
{
    EditorRig e;
    QVERIFY2(e.Open(QStringLiteral("DT408"), Transport::Rtu), qPrintable(e.failure));
    const QModelIndex row = e.Select(QStringLiteral("Hi1"));
    const QRect rowRect = e.Tree()->visualRect(row);
    // on the label: the row is selected, no editor
    QTest::mouseClick(e.Tree()->viewport(), Qt::LeftButton, {}, rowRect.topLeft() + QPoint(40, 16));
    QVERIFY(!e.Tree()->findChild<QLineEdit*>(QStringLiteral("ParamValueEditor")));
    QVERIFY(e.Button(QStringLiteral("UstawMin"))->isEnabled());
    // on the value: its editor
    const QRect global = e.Tree()->ValueRectOnScreen(row);
    const QPoint onValue =
        e.Tree()->viewport()->mapFromGlobal(global.topLeft()) + QPoint(8, global.height() / 2);
    QCOMPARE(e.Tree()->AnchorAt(onValue), QStringLiteral("Hi1"));
    QTest::mouseClick(e.Tree()->viewport(), Qt::LeftButton, {}, onValue);
    auto* line = e.Tree()->findChild<QLineEdit*>(QStringLiteral("ParamValueEditor"));
    QVERIFY(line);
    QCOMPARE(line->text(), e.Model()->ValueText(QStringLiteral("Hi1")));
}

void TestTfEditParam::ipAddressInItsPopup()
{
    EditorRig e;
    QVERIFY2(e.Open(QStringLiteral("DA404E"), Transport::Udp), qPrintable(e.failure));
    // the popup releases itself once its value is taken
    const QPointer<TMyIPEdit> popup = e.OpenPopup<TMyIPEdit>(QStringLiteral("IP"));
    QVERIFY(popup);
    QCOMPARE(popup->Edit()->text(), e.Model()->ValueText(QStringLiteral("IP")));
    // as high as its line and frame, not a window's default height
    QCOMPARE(popup->height(), popup->Edit()->sizeHint().height() + 2);
    popup->Edit()->selectAll();
    QTest::keyClicks(popup->Edit(), QStringLiteral("10.1.2.300")); // the last part is refused
    QCOMPARE(popup->Edit()->text(), QStringLiteral("10.1.2.30"));
    QTest::keyClick(popup->Edit(), Qt::Key_Return);
    e.Settle();
    TParametr* ip = e.Par(QStringLiteral("IP"));
    // Two octets per word, high byte first: 10.1 gives 10*256+1 = 2561 and 2.30 gives 2*256+30 =
    // 542.
    QCOMPARE(ip->tval.wr[0], quint16(10 * 256 + 1));
    QCOMPARE(ip->tval.wr[1], quint16(2 * 256 + 30));
    QCOMPARE(e.Model()->ValueText(QStringLiteral("IP")), QStringLiteral("10.1.2.30"));
    QVERIFY(ip->changed);
    // Taking the value either deletes the popup or hides it; both are accepted.
    QVERIFY(popup.isNull() || !popup->isVisible());
}

void TestTfEditParam::periodInItsPopup()
{
    EditorRig e;
    QVERIFY2(e.Open(QStringLiteral("DT408"), Transport::Rtu), qPrintable(e.failure));
    auto* popup = e.OpenPopup<TMyTimePick>(QStringLiteral("RecPer"));
    QVERIFY(popup);
    QCOMPARE(popup->Picker()->time(), QTime(0, 1)); // the factory 60 s
    popup->Picker()->setTime(QTime(0, 45, 30));
    QTest::keyClick(popup->Picker(), Qt::Key_Return);
    e.Settle();
    // The period is stored in seconds: 00:45:30 is 45*60+30 = 2730.
    QCOMPARE(e.Par(QStringLiteral("RecPer"))->val(), 45 * 60 + 30);
    QCOMPARE(e.Model()->ValueText(QStringLiteral("RecPer")), QStringLiteral("00:45:30"));

    // closed by a click elsewhere: the value is taken as well
    popup = e.OpenPopup<TMyTimePick>(QStringLiteral("RecPer"));
    QVERIFY(popup);
    popup->Picker()->setTime(QTime(0, 10, 0));
    // Hiding the popup stands for closing it by a click elsewhere.
    popup->hide();
    e.Settle();
    QCOMPARE(e.Par(QStringLiteral("RecPer"))->val(), 600);

    // Escape: nothing taken
    popup = e.OpenPopup<TMyTimePick>(QStringLiteral("RecPer"));
    QVERIFY(popup);
    popup->Picker()->setTime(QTime(0, 20, 0));
    QTest::keyClick(popup->Picker(), Qt::Key_Escape);
    e.Settle();
    QCOMPARE(e.Par(QStringLiteral("RecPer"))->val(), 600);
}

void TestTfEditParam::dateTimeInItsPopup()
{
    EditorRig e;
    QVERIFY2(e.Open(QStringLiteral("DT408"), Transport::Rtu), qPrintable(e.failure));
    auto* popup = e.OpenPopup<TMyDateTimePicker>(QStringLiteral("RecStart"));
    QVERIFY(popup);
    // The popup starts at the parameter's own date and time.
    QCOMPARE(popup->DateTime(), e.Par(QStringLiteral("RecStart"))->valdt());
    popup->Picker()->setDateTime(QDateTime(QDate(2021, 3, 7), QTime(14, 5, 9)));
    QTest::keyClick(popup->Picker(), Qt::Key_Return);
    e.Settle();
    TParametr* start = e.Par(QStringLiteral("RecStart"));
    // The three words hold the date and time as the parameter packs them; the row's text must
    // match vals().
    QCOMPARE(start->tval.wr[0], quint16(0x1503));
    QCOMPARE(start->tval.wr[1], quint16(0x070E));
    QCOMPARE(start->tval.wr[2], quint16(0x0509));
    QVERIFY(start->changed);
    QCOMPARE(e.Model()->ValueText(QStringLiteral("RecStart")), start->vals());
    // a date-time row offers no "Ustaw" button
    for (const char* name : {"UstawMin", "UstawMax", "UstawFirm"})
        QVERIFY(!e.Button(QString::fromLatin1(name))->isEnabled());
}

void TestTfEditParam::channelNameAndUnit()
{
    EditorRig e;
    QVERIFY2(e.Open(QStringLiteral("DT408"), Transport::Rtu), qPrintable(e.failure));
    QVERIFY(e.TypeValue(QStringLiteral("T2_name"), QStringLiteral("Powrót z obiegu ogrzewania")));
    QVERIFY(e.TypeValue(QStringLiteral("T2_unit"), QStringLiteral("kPa")));
    TParametr* channel = e.Data(1);
    // A name longer than the channel allows is cut to its first 16 characters: "Powrót z obiegu "
    // with its trailing space.
    QCOMPARE(channel->title, QStringLiteral("Powrót z obiegu "));
    QCOMPARE(channel->munit, QStringLiteral("kPa"));
    QVERIFY(channel->changed);
    QCOMPARE(e.Model()->ValueText(QStringLiteral("T2_name")), channel->title);
    // the unit row offers the default unit
    e.Select(QStringLiteral("T2_unit"));
    QCOMPARE(e.Button(QStringLiteral("UstawFirm"))->accessibleName(),
             QStringLiteral("Ustaw firmową = ") + channel->defaultunit);
}

void TestTfEditParam::setButtons()
{
    EditorRig e;
    QVERIFY2(e.Open(QStringLiteral("DT408"), Transport::Rtu), qPrintable(e.failure));
    TParametr* hys = e.Par(QStringLiteral("RlHys1"));
    e.Select(QStringLiteral("RlHys1"));
    // The Ustaw buttons' accessible names carry the value each one would set.
    QCOMPARE(e.Button(QStringLiteral("UstawMin"))->accessibleName(),
             QStringLiteral("Ustaw minimum = ") + hys->mins());
    // Maximum, minimum, then factory value, each checked against the parameter's own limits.
    e.Click(QStringLiteral("UstawMax"));
    QCOMPARE(hys->val(), hys->max());
    QVERIFY(hys->changed);
    QVERIFY(IsRed(e, QStringLiteral("RlHys1")));
    QCOMPARE(e.Model()->ValueText(QStringLiteral("RlHys1")), hys->maxs());
    e.Click(QStringLiteral("UstawMin"));
    QCOMPARE(hys->val(), hys->min());
    e.Click(QStringLiteral("UstawFirm"));
    QCOMPARE(hys->val(), hys->firm());

    // at its minimum already (a negative one): nothing
    e.Select(QStringLiteral("RlSet1"));
    TParametr* set = e.Par(QStringLiteral("RlSet1"));
    // setVal puts RlSet1 at its minimum first, so UstawMin has nothing to change and the row stays
    // unmarked.
    set->setVal(set->min());
    e.Click(QStringLiteral("UstawMin"));
    QVERIFY(!set->changed);
    QVERIFY(!IsRed(e, QStringLiteral("RlSet1")));

    // a channel's default name and unit
    TParametr* channel = e.Data(2);
    // The unit is set away from its default so UstawFirm has something to restore.
    channel->munit = QStringLiteral("X");
    e.Select(QStringLiteral("T3_unit"));
    e.Click(QStringLiteral("UstawFirm"));
    QCOMPARE(channel->munit, channel->defaultunit);
    QCOMPARE(e.Model()->ValueText(QStringLiteral("T3_unit")), channel->defaultunit);
    QVERIFY(IsRed(e, QStringLiteral("T3_unit")));
    QVERIFY(channel->changed);
}

void TestTfEditParam::factoryRestore_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("answered no: nothing changes") << false;
    QTest::newRow("answered yes: factory values, rows red") << true;
}

void TestTfEditParam::factoryRestore()
{
    QFETCH(bool, answer);
    EditorRig e;
    QVERIFY2(e.Open(QStringLiteral("DT408"), Transport::Rtu), qPrintable(e.failure));
    // Four values are set apart from their factory state: RlHys2 five above its factory value, ID
    // read-only at 7, the clock as read, and channel 1's title.
    TParametr* hys = e.Par(QStringLiteral("RlHys2"));
    hys->setVal(hys->firm() + 5);
    TParametr* id = e.Par(QStringLiteral("ID"));
    id->readonly = true; // a read-only parameter stays as it is
    id->setVal(7);
    TParametr* clock = e.Par(QStringLiteral("Clock"));
    const IntValRec clockBefore = clock->tval;
    TParametr* channel = e.Data(0);
    channel->title = QStringLiteral("Inna");

    e.rig.messages.setNextAnswer(answer);
    e.Click(QStringLiteral("BtnAllFirm"));
    // One question, recorded as title|text, asked before anything is restored.
    QCOMPARE(e.rig.messages.questions.size(), 1);
    QCOMPARE(e.rig.messages.questions[0],
             QStringLiteral("Przywrócenie wartości firmowych|Przywrócenie domyślnych wartości "
                            "parametrów\r\nzwiązanych z komunikacją z urządzeniem\r\nmoże "
                            "spowodować utratę połączenia.\r\nCzy chcesz kontunuować?"));
    // Each check compares with answer, so one body covers both rows: with no everything stays,
    // with yes the factory values are set and marked.
    QCOMPARE(hys->val() == hys->firm(), answer);
    QCOMPARE(hys->changed, answer);
    QCOMPARE(IsRed(e, QStringLiteral("RlHys2")), answer);
    QCOMPARE(channel->title == channel->defaulttext, answer);
    if (answer)
        QCOMPARE(e.Model()->ValueText(QStringLiteral("T1_name")), channel->defaulttext);
    QCOMPARE(IsRed(e, QStringLiteral("T1_name")), answer);
    QCOMPARE(e.Button(QStringLiteral("BtnOk"))->isEnabled(), answer);
    // ID and the clock are left alone in both rows: the read-only value and the clock are outside
    // the restore.
    QCOMPARE(id->val(), 7);
    QVERIFY(!id->changed);
    QCOMPARE(clock->tval, clockBefore);
    QVERIFY(!clock->changed);
}

void TestTfEditParam::clockBox()
{
    {
        // The first rig lives in its own scope, so it is destroyed before the second one opens.
        EditorRig e;
        QVERIFY2(e.Open(QStringLiteral("DA404E"), Transport::Udp), qPrintable(e.failure));
        QVERIFY(!e.SynchroBox()->isVisible()); // no clock
    }
    EditorRig e;
    QVERIFY2(e.Open(QStringLiteral("DT408"), Transport::Rtu), qPrintable(e.failure));
    TParametr* clock = e.Par(QStringLiteral("Clock"));
    QCOMPARE(e.SynchroBox()->accessibleName(), QStringLiteral("Synchronizuj czas z komputerem"));
    // Ticking marks the clock changed and enables sending; unticking clears the mark again.
    QTest::mouseClick(e.SynchroBox(), Qt::LeftButton);
    QVERIFY(e.SynchroBox()->isChecked());
    QVERIFY(clock->changed);
    QVERIFY(e.Button(QStringLiteral("BtnOk"))->isEnabled());
    // unticked before sending: the clock's old value is not sent
    QTest::mouseClick(e.SynchroBox(), Qt::LeftButton);
    QVERIFY(!clock->changed);

    // sent ticked: the instrument's clock is set from the computer
    QTest::mouseClick(e.SynchroBox(), Qt::LeftButton);
    e.Click(QStringLiteral("BtnOk"));
    QVERIFY(e.WaitForWriteEnds(1));
    // Only the three clock registers are written, starting at the clock's address.
    QTRY_COMPARE_WITH_TIMEOUT(WrittenRegisters(e),
                              (QSet<int>{clock->adr, clock->adr + 1, clock->adr + 2}), 5000);
    QCOMPARE(clock->valdt().date(), QDate::currentDate());
}

void TestTfEditParam::closeGuard()
{
    EditorRig e;
    QVERIFY2(e.Open(QStringLiteral("DT408"), Transport::Rtu), qPrintable(e.failure));
    // Counts QDialog::finished, to show the first close attempt does not end the dialog.
    QSignalSpy finished(e.editor.get(), &QDialog::finished);
    QVERIFY(e.TypeValue(QStringLiteral("T1_name"), QStringLiteral("Nowa nazwa")));

    // a changed channel name alone is worth the question
    e.rig.messages.setNextAnswer(false);
    // ToolButton5 asks the close question; answering no keeps the editor open with the change
    // still pending.
    e.Click(QStringLiteral("ToolButton5"));
    QCOMPARE(
        e.rig.messages.questions,
        QStringList{kCloseTitle + QStringLiteral("|Nie zostały zatwierdzone zmiany parametrów. "
                                                 "Chcesz kontynuować?")});
    QVERIFY(e.editor->isVisible());
    QCOMPARE(finished.count(), 0);
    QVERIFY(e.Data(0)->changed);

    e.rig.messages.setNextAnswer(true);
    // Escape passes through the same guard; with yes the dialog finishes as Rejected.
    QTest::keyClick(e.editor.get(), Qt::Key_Escape);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
    QVERIFY(!e.editor->isVisible());
    // the changes stay in the parameters; the placement was stored
    QCOMPARE(e.Data(0)->title, QStringLiteral("Nowa nazwa"));
    // The window placement is written to the fEditParam section when the dialog closes.
    QVERIFY(e.settings->MainSettings()->SectionExists(QStringLiteral("fEditParam")));
}

void TestTfEditParam::idNotice()
{
    EditorRig e;
    // With the third argument true, the instrument's ID reads 0 and a TfIDinfo notice appears as a
    // child of the editor within 5 s.
    QVERIFY2(e.Open(QStringLiteral("DT408"), Transport::Rtu, true), qPrintable(e.failure));
    QCOMPARE(e.Par(QStringLiteral("ID"))->val(), 0);
    TfIDinfo* notice = nullptr;
    QVERIFY(QTest::qWaitFor([&] { return (notice = e.editor->findChild<TfIDinfo*>()) != nullptr; },
                            5000));
    QVERIFY(notice->isVisible());
    auto* dontShow = notice->findChild<QCheckBox*>(QStringLiteral("ChBoxDontShow"));
    QVERIFY(dontShow);
    dontShow->setChecked(true);
    notice->accept();
    // Read with a default of true, so only a false actually stored by the notice passes.
    QVERIFY(!e.settings->MainSettings()->ReadBool(QStringLiteral("Konfiguracja"),
                                                  QStringLiteral("IDinfo"), true));
}

void TestTfEditParam::languageSwitch()
{
    EditorRig e;
    QVERIFY2(e.Open(QStringLiteral("DT408"), Transport::Rtu), qPrintable(e.failure));
    // dot2 is set red before the switch, so the marks can be checked on the rebuilt tree.
    QVERIFY(e.TypeValue(QStringLiteral("dot2"), QStringLiteral("2")));
    QVERIFY(IsRed(e, QStringLiteral("dot2")));
    QVERIFY(SwitchLanguage(QStringLiteral("en")));
    // QTRY waits because the new texts may arrive after SwitchLanguage returns.
    QTRY_COMPARE(e.editor->windowTitle(), QStringLiteral("Edit parameters"));
    QCOMPARE(e.Button(QStringLiteral("BtnOk"))->accessibleName(), QStringLiteral("Commit changes"));
    QCOMPARE(e.SynchroBox()->accessibleName(),
             QStringLiteral("Synchronise the clock with the computer"));
    QCOMPARE(e.Model()->IndexOfKey(QStringLiteral("T1_unit")).data().toString(),
             QStringLiteral("Unit: ") + e.Data(0)->munit);
    QVERIFY(IsRed(e, QStringLiteral("dot2"))); // the marks outlive the new tree
}

void TestTfEditParam::sendOnEveryTransport_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<Transport>("transport");
    QTest::addColumn<QString>("numberKey");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("menuKey");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("textKey");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");

    // Beside a numeric and a menu key, each row edits a text parameter and lists the messages
    // expected after sending; only this row expects one, saying the names are refreshed once the
    // USB cable is unplugged.
    QTest::newRow("DT408 over RTU, names on its USB disk")
        << "DT408" << Transport::Rtu << "Hi2"
        << "55.5"
        << "Flt2"
        << "silny"
        << "ObjName"
        << "Kotłownia"
        << QStringList{
               QStringLiteral("Nazwy w urządzeniu zostaną odświeżone po odłączeniu kabla USB.")};
    QTest::newRow("DA404E over UDP") << "DA404E" << Transport::Udp << "Avg2"
                                     << "12"
                                     << "AlMode2"
                                     << "dolny"
                                     << "NetName"
                                     << "PIEC-2" << QStringList();
    QTest::newRow("DT416T over Modbus TCP") << "DT416T" << Transport::Tcp << "Hi2"
                                            << "75.5"
                                            << "AlMode2"
                                            << "dolny"
                                            << "WebUser"
                                            << "serwis" << QStringList();
}

void TestTfEditParam::sendOnEveryTransport()
{
    QFETCH(QString, type);
    QFETCH(Transport, transport);
    QFETCH(QString, numberKey);
    QFETCH(QString, number);
    QFETCH(QString, menuKey);
    QFETCH(QString, item);
    QFETCH(QString, textKey);
    QFETCH(QString, text);
    QFETCH(QStringList, shown);

    EditorRig e;
    QVERIFY2(e.Open(type, transport), qPrintable(e.failure));
    // Channel keys are built from the first channel's Name, so they fit each type.
    const QString channelKey = e.Data(0)->Name + QStringLiteral("_name");
    const QString unitKey = e.Data(0)->Name + QStringLiteral("_unit");
    QVERIFY(e.TypeValue(numberKey, number));
    QVERIFY(e.ChooseItem(menuKey, item));
    QVERIFY(e.TypeValue(channelKey, QStringLiteral("Zasilanie")));
    QVERIFY(e.TypeValue(unitKey, QStringLiteral("kPa")));
    QVERIFY(e.TypeValue(textKey, text));
    TParametr* numberPar = e.Par(numberKey);
    TParametr* menuPar = e.Par(menuKey);
    TParametr* textPar = e.Par(textKey);
    // Words read before UstawMax; numberWord must differ from maxWord to show that the maximum is
    // what was sent.
    const quint16 numberWord = numberPar->tval.wr[0];
    const quint16 menuWord = menuPar->tval.wr[0];
    QVERIFY(e.rig.messages.messages.isEmpty());
    QVERIFY(e.Select(numberKey).isValid());
    e.Click(QStringLiteral("UstawMax")); // turns the row red, sets the maximum
    const quint16 maxWord = numberPar->tval.wr[0];
    QVERIFY(RedRows(e) > 0);

    e.Click(QStringLiteral("BtnOk"));
    QVERIFY(!e.Button(QStringLiteral("BtnOk"))->isEnabled()); // while the link writes
    QVERIFY(e.WaitForWriteEnds(1));
    // The messages after sending match the row's list exactly: none, or the USB notice.
    QCOMPARE(e.rig.messages.messages, shown);
    QCOMPARE(RedRows(e), 0);
    QVERIFY(!e.Button(QStringLiteral("BtnOk"))->isEnabled());
    QVERIFY(!e.rig.messages.busy);

    // Only the two changed registers were written, the number's highest first.
    // (the instrument logs a write after answering it)
    QTRY_COMPARE_WITH_TIMEOUT(WrittenRegisters(e), (QSet<int>{numberPar->adr, menuPar->adr}), 5000);
    QVERIFY(numberWord != maxWord);
    QTRY_VERIFY_WITH_TIMEOUT(e.SimState().reg(numberPar->adr) == maxWord, 5000);
    // The menu's register holds the word the chosen item gave.
    QCOMPARE(e.SimState().reg(menuPar->adr), int(menuWord));
    QTRY_VERIFY_WITH_TIMEOUT(e.SimState().channels.value(0).first == QStringLiteral("Zasilanie"),
                             5000);
    const SimStateSnapshot state = e.SimState();
    // The unit and the text parameter reached the instrument as typed.
    QCOMPARE(state.channels.value(0).second, QStringLiteral("kPa"));
    QCOMPARE(InstrumentText(state, *textPar), text);
    // The second channel's name is still the title the editor holds for it.
    QCOMPARE(state.channels.value(1).first, e.Data(1)->title);
}

void TestTfEditParam::writeWithoutAnswerKeepsTheUnsentRowsRed()
{
    EditorRig e;
    QVERIFY2(e.Open(QStringLiteral("DT416T"), Transport::Tcp), qPrintable(e.failure));
    QVERIFY(e.ChooseItem(QStringLiteral("AlMode1"), QStringLiteral("dolny")));
    e.Select(QStringLiteral("AlSet1"));
    e.Click(QStringLiteral("UstawMax"));
    QVERIFY(IsRed(e, QStringLiteral("AlSet1")));

    // freeze stops the simulator answering, so the send ends without replies; thaw starts it again
    // only after the send has ended.
    e.rig.sim.freeze();
    e.Click(QStringLiteral("BtnOk"));
    QVERIFY(!IsRed(e, QStringLiteral("AlSet1"))); // handed over to the link
    QVERIFY(e.WaitForWriteEnds(1));
    e.rig.sim.thaw();
    // Nothing reached the instrument: both wait for the next send.
    QVERIFY(IsRed(e, QStringLiteral("AlSet1")));
    QVERIFY(e.Par(QStringLiteral("AlSet1"))->changed);
    QVERIFY(e.Par(QStringLiteral("AlMode1"))->changed);
    QVERIFY(e.Button(QStringLiteral("BtnOk"))->isEnabled());
    QVERIFY(!e.rig.messages.busy);
}

void TestTfEditParam::namesFileFailingPartWayStopsTheSend()
{
    EditorRig e;
    QVERIFY2(e.Open(QStringLiteral("DT408"), Transport::Rtu), qPrintable(e.failure));
    // The names file the channel writes to; the test needs one to make it fail.
    const QString namesFile = e.rig.channel().chNamesDrive;
    QVERIFY(!namesFile.isEmpty());
    // Its bytes before the send, to show a failed write leaves the file as it was.
    const QByteArray before = TextFiles::readBytes(namesFile).value_or(QByteArray());
    QVERIFY(e.TypeValue(QStringLiteral("T1_name"), QStringLiteral("Zasilanie kotła")));
    e.Select(QStringLiteral("RlHys1"));
    e.Click(QStringLiteral("UstawMax"));
    {
        // While this scope lasts, file writes are capped at half the names file's size, so writing
        // the new names fails part-way.
        const FileSizeLimit limit(before.size() / 2);
        QVERIFY(limit.active());
        // The full disk stops the snapshot taken before a send too; the
        // user sends without it.
        e.rig.messages.setNextAnswer(true);
        e.Click(QStringLiteral("BtnOk"));
    }
    // One question, to send without the snapshot, and one message starting with the names file's
    // path.
    QCOMPARE(e.rig.messages.questions.size(), 1);
    QCOMPARE(e.rig.messages.messages.size(), 1);
    QVERIFY(e.rig.messages.messages[0].startsWith(namesFile));
    QCOMPARE(TextFiles::readBytes(namesFile).value_or(QByteArray()), before);
    // the send ended there: no register written, everything still to send
    QCOMPARE(e.rig.channel().state, ChState::chWait);
    QVERIFY(e.rig.simWrites().isEmpty());
    QVERIFY(IsRed(e, QStringLiteral("RlHys1")));
    QVERIFY(e.Data(0)->changed);
    QVERIFY(e.Button(QStringLiteral("BtnOk"))->isEnabled());
    QVERIFY(!e.rig.messages.busy);
}

void TestTfEditParam::folderSavedChangedAndReadBack()
{
    EditorRig e;
    QVERIFY2(e.Open(QStringLiteral("DT416T"), Transport::Tcp), qPrintable(e.failure));
    const SimStateSnapshot original = e.SimState();
    QVERIFY(original.valid);
    QTemporaryDir folder;

    // Clicks a save or read button, picks the temporary folder in FolderPicker and presses Open; a
    // failed QVERIFY inside returns only from this lambda, not from the test.
    const auto pick = [&](const char* button) {
        e.Click(QString::fromLatin1(button));
        auto* picker = e.editor->findChild<ConfigFolderPicker*>(QStringLiteral("FolderPicker"));
        QVERIFY(picker);
        QVERIFY(picker->isVisible());
        picker->selectFile(folder.path());
        auto* buttons = picker->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QVERIFY(buttons && buttons->button(QDialogButtonBox::Open));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
        e.Settle();
    };
    pick("BtnSaveToFileCFG");
    TChannel& c = e.rig.channel();
    // Saving writes both the configuration file and the names file into the folder, and stores the
    // folder as DeviceCFGfolder.
    QVERIFY(QFileInfo::exists(ConfigFilePath(c, folder.path(), c.name)));
    QVERIFY(QFileInfo::exists(NamesFilePath(c, folder.path())));
    QCOMPARE(e.settings->MainSettings()->ReadString(QStringLiteral("Konfiguracja"),
                                                    QStringLiteral("DeviceCFGfolder"), QString()),
             folder.path());

    // change the instrument
    QVERIFY(e.TypeValue(QStringLiteral("Hi3"), QStringLiteral("12.5")));
    QVERIFY(e.ChooseItem(QStringLiteral("AlMode3"), QStringLiteral("dolny")));
    QVERIFY(e.TypeValue(QStringLiteral("T3_name"), QStringLiteral("Inny")));
    QVERIFY(e.TypeValue(QStringLiteral("T3_unit"), QStringLiteral("bar")));
    QVERIFY(e.TypeValue(QStringLiteral("WebUser"), QStringLiteral("ktos")));
    e.Click(QStringLiteral("BtnOk"));
    QVERIFY(e.WaitForWriteEnds(1));
    QTRY_VERIFY_WITH_TIMEOUT(e.SimState().channels.value(2).first == QStringLiteral("Inny"), 5000);
    // Waits until the instrument no longer matches the saved state, so the read-back below has
    // something to undo.
    QTRY_VERIFY_WITH_TIMEOUT(!e.SimState().sameInstrumentState(original), 5000);

    // read the folder back: every value marked, then sent
    pick("BtnReadFromFileCFG");
    // No message containing "Błąd" came from reading the folder; on failure all messages are
    // printed.
    QVERIFY2(e.rig.messages.messages.filter(QStringLiteral("Błąd")).isEmpty(),
             qPrintable(e.rig.messages.messages.join(u'|')));
    QVERIFY(e.Button(QStringLiteral("BtnOk"))->isEnabled());
    QVERIFY(IsRed(e, QStringLiteral("Hi3")));
    QCOMPARE(e.Model()->ValueText(QStringLiteral("T3_name")), original.channels.value(2).first);
    e.Click(QStringLiteral("BtnOk"));
    // The second send in this rig, given 60 s because the folder's values are all marked to send.
    QVERIFY(e.WaitForWriteEnds(2, 60000));
    // The instrument's running clock aside, it is as it was when saved.
    const auto withoutClock = [&c](SimStateSnapshot state) {
        // Removes the clock's registers from the copy like WithoutClock in the other test, but a
        // type without Clock is passed through by the null check in the loop.
        const TParametr* clock = c.FindPar(QStringLiteral("Clock"));
        for (int k = 0; clock && k < clock->NrOfRej(); ++k)
            state.registers.remove(clock->adr + k);
        return state;
    };
    QTRY_VERIFY_WITH_TIMEOUT(withoutClock(e.SimState()).sameInstrumentState(withoutClock(original)),
                             10000);
    // The clock's register was not written: values read from a folder do not set the clock.
    QVERIFY(!WrittenRegisters(e).contains(c.FindPar(QStringLiteral("Clock"))->adr));
    QCOMPARE(RedRows(e), 0);
}

QTEST_MAIN(TestTfEditParam)
#include "tst_tfeditparam.moc"
