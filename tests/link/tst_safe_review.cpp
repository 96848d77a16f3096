// The review before a send, without an instrument: which edited values it
// lists (only what differs from the values read, written as the link would
// write it), what the connection carries, the rows' texts, and that
// dropping the unchanged marks leaves marked exactly the listed values;
// and how the link tells where a configuration write ended.
#include "link/ChangeReview.h"
#include "link/TDeviceNet.h"
#include "util/Translate.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using Edit = std::function<void(TChannel&)>;
// Lets a std::function edit be carried in a QTest data column, so each row of listsWhatDiffers can
// bring its own change to the channel.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(chNamesSourceType)
Q_DECLARE_METATYPE(AnswerKind)

namespace {

// Appends a parameter of the given type to the channel and names it. The channel's own list holds
// the parameter, and the returned pointer is used to set its limits and value.
TParametr* add(TChannel& c, ParType typ, const QString& name, const QString& title)
{
    TParametr* p = c.AppendParameter(typ);
    p->Name = name;
    p->title = title;
    return p;
}

// A small instrument: a number in a group's second channel, a period, a
// read-only number, the clock, a password register, a text parameter, a
// web password, the network name and two channels (the first one read at
// connection).
void Describe(TChannel& c)
{
    c.sNameDeviceID = QStringLiteral("T1");
    // With the degree written as "*", a unit of "*C" is written as "°C" would be. So the last row
    // of listsWhatDiffers, which only swaps the one for the other, lists nothing.
    c.degree = QStringLiteral("*");
    TParametr* sp = add(c, ParType::ptDigit, QStringLiteral("SP2"), QStringLiteral("Próg"));
    sp->tmin.setI(0, 0);
    sp->tmax.setI(0, 100);
    sp->munit = QStringLiteral("°C");
    // The value read, 5. The "5 -> 7" row starts from it, and the "set back" row returns to it and
    // so drops out.
    sp->tval.wr[0] = 5;
    // These group fields give the expected row its "Alarmy / Alarm 2 / " prefix, ahead of the
    // title and name.
    sp->gr.number = 4;
    sp->gr.grlen = 2;
    sp->gr.desc = QStringLiteral("Alarmy");
    sp->gr.nodename = QStringLiteral("Alarm ");
    sp->grId = 2;
    TParametr* period = add(c, ParType::ptMper, QStringLiteral("Per"), QStringLiteral("Okres"));
    // The register holds the value divided by the factor, so 5400 becomes the word 90, as
    // registerImageIsWhatTheWriteSends checks. 3630 keeps the word of 3600, so that edit is not
    // listed.
    period->factor = 60;
    period->tmin.setI(0, 0);
    period->tmax.setI(0, 36000);
    period->tval.wr[0] = 3600;
    TParametr* ro = add(c, ParType::ptDigit, QStringLiteral("Ro"), QStringLiteral("Tylko odczyt"));
    // Read-only: even when marked, as a loaded file may mark it, it is neither listed nor sent.
    ro->readonly = true;
    ro->tmax.setI(0, 100);
    add(c, ParType::ptRTC, QStringLiteral("Clock"), QStringLiteral("Zegar"));
    // A password register: its row shows "****" on both sides of the arrow, and never the values.
    TParametr* pass = add(c, ParType::ptEditHex, QStringLiteral("Pass"), QStringLiteral("Hasło"));
    pass->tmin.setI(0, 0);
    pass->tmax.setI(0, 9999);
    TParametr* place =
        add(c, ParType::ptIniString, QStringLiteral("Place"), QStringLiteral("Miejsce"));
    place->text = QStringLiteral("Hala 1");
    TParametr* web =
        add(c, ParType::ptIniPass, QStringLiteral("WebPass"), QStringLiteral("Hasło WWW"));
    web->text = QStringLiteral("1234");
    TParametr* net = add(c, ParType::ptNetBIOS, QStringLiteral("NetName"), QStringLiteral("Nazwa"));
    net->text = QStringLiteral("PIEC");
    // Two channels, T1 and T2, both in °C. The review names them through the input group below, as
    // "Wejście 1".
    for (int n = 1; n <= 2; ++n) {
        TParametr* d = c.AppendDataEntry(ParType::ptMeasure);
        d->Name = QStringLiteral("T%1").arg(n);
        d->title = QStringLiteral("Kanał %1").arg(n);
        d->munit = QStringLiteral("°C");
    }
    TParametrGroup inputs;
    inputs.grType = ParGruopType::grInput;
    inputs.nodename = QStringLiteral("Wejście ");
    c.gr.append(inputs);
    // Only the first channel is read at connection. That is why secondChannel is false in every
    // row of whatTheConnectionCarries.
    c.InpRead = 1;
    // Modbus TCP carries text parameters, so in listsWhatDiffers the text rows are listed without
    // the "not sent" note.
    c.chNamesSource = chNamesSourceType::nsTCP;
}

// Sets a value and marks it as changed, as the editor does. A name the description lacks would
// dereference null.
void Set(TChannel& c, const char* name, qint64 value)
{
    TParametr* p = c.FindPar(QLatin1String(name));
    p->setVal(value);
    p->changed = true;
}

void SetText(TChannel& c, const char* name, const QString& text)
{
    TParametr* p = c.FindPar(QLatin1String(name));
    p->text = text;
    p->changed = true;
}

// Names of the marked parameters, then of the marked channels, in list order. This is the order
// the "sent" column expects.
QStringList Marked(const TChannel& c)
{
    QStringList names;
    for (const auto& p : c.par) {
        if (p->changed)
            names << p->Name;
    }
    for (const auto& d : c.data) {
        if (d->changed)
            names << d->Name;
    }
    return names;
}

} // namespace

class TestSafeReview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listsWhatDiffers_data();
    void listsWhatDiffers();
    void whatTheConnectionCarries_data();
    void whatTheConnectionCarries();
    void registerImageIsWhatTheWriteSends();
    void writeOutcome_data();
    void writeOutcome();
};

void TestSafeReview::initTestCase()
{
    // The expected row texts are Polish, so the language is switched before any of them is built.
    SwitchLanguage(QStringLiteral("pl"));
}

void TestSafeReview::listsWhatDiffers_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<bool>("clockFromComputer");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("sent"); // marked after the unchanged marks are dropped

    // With nothing edited, no row is listed and nothing stays marked.
    QTest::newRow("nothing edited")
        << Edit([](TChannel&) {}) << false << QStringList() << QStringList();
    QTest::newRow("a number, with its group, channel, limits and unit")
        << Edit([](TChannel& c) { Set(c, "SP2", 7); }) << false
        << QStringList{"Alarmy / Alarm 2 / Próg (SP2): 5 -> 7 °C [0 … 100]"} << QStringList{"SP2"};
    // Marked, but equal to the value read: the review skips it, and dropping the marks clears it.
    QTest::newRow("marked but set back to the value read")
        << Edit([](TChannel& c) { Set(c, "SP2", 5); }) << false << QStringList() << QStringList();
    QTest::newRow("a period whose register word stays the same")
        << Edit([](TChannel& c) { Set(c, "Per", 3630); }) << false << QStringList()
        << QStringList();
    QTest::newRow("a period to another word")
        << Edit([](TChannel& c) { Set(c, "Per", 5400); }) << false
        << QStringList{"Okres (Per): 01:00:00 -> 01:30:00 [00:00:00 … 10:00:00]"}
        << QStringList{"Per"};
    QTest::newRow("a read-only parameter marked by a file")
        << Edit([](TChannel& c) { Set(c, "Ro", 9); }) << false << QStringList() << QStringList();
    // The clock is listed only when the context sets it from the computer. Its old side is
    // whatever the codec shows for a clock not yet read.
    QTest::newRow("the clock set from the computer")
        << Edit([](TChannel& c) { c.FindPar(QStringLiteral("Clock"))->changed = true; }) << true
        << QStringList{"Zegar (Clock): %clock -> czas komputera"} << QStringList{"Clock"};
    QTest::newRow("the password register hidden")
        << Edit([](TChannel& c) { Set(c, "Pass", 1234); }) << false
        << QStringList{"Hasło (Pass): **** -> **** [0 … 9999]"} << QStringList{"Pass"};
    QTest::newRow("a text and the web password")
        << Edit([](TChannel& c) {
               SetText(c, "Place", QStringLiteral("Hala 2"));
               SetText(c, "WebPass", QStringLiteral("9999"));
           })
        << false
        << QStringList{"Miejsce (Place): Hala 1 -> Hala 2", "Hasło WWW (WebPass): **** -> ****"}
        << QStringList{"Place", "WebPass"};
    QTest::newRow("a channel's name and unit")
        << Edit([](TChannel& c) {
               c.data[0]->title = QStringLiteral("Piec");
               c.data[0]->munit = QStringLiteral("bar");
               c.data[0]->changed = true;
           })
        << false
        << QStringList{"Wejście 1 / Nazwa kanału: Kanał 1 -> Piec",
                       "Wejście 1 / Jednostka: °C -> bar"}
        << QStringList{"T1"};
    // The channel is marked, but its written unit does not change, so nothing is listed and the
    // mark is dropped.
    QTest::newRow("a unit only written with the degree as a star") << Edit([](TChannel& c) {
        c.data[0]->munit = QStringLiteral("*C");
        c.data[0]->changed = true;
    }) << false << QStringList() << QStringList();
}

void TestSafeReview::listsWhatDiffers()
{
    QFETCH(Edit, edit);
    QFETCH(bool, clockFromComputer);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, sent);

    // A bare channel, with no link and no instrument.
    TChannel c(0);
    Describe(c);
    // The clock's "no date" as the codec shows it in this locale.
    lines.replaceInStrings(QStringLiteral("%clock"), c.FindPar(QStringLiteral("Clock"))->vals());
    // The baseline is captured before the edit. Every row compares against these values, not
    // against the marks.
    const DeviceValues asRead = DeviceValues::Capture(c);
    edit(c);
    // Its one field tells the review whether the clock is set from the computer.
    const ReviewContext context{clockFromComputer};
    const ChangeReview review = BuildChangeReview(c, asRead, context);
    QCOMPARE(ReviewLines(review), lines);
    // Marks left after this call must be exactly the listed rows. Building the review again below
    // shows that the review's rows do not depend on the marks that were dropped.
    DropUnchangedMarks(c, asRead, context);
    QCOMPARE(Marked(c), sent);
    // Reviewing again after the marks were dropped lists the same.
    QCOMPARE(ReviewLines(BuildChangeReview(c, asRead, context)), lines);
}

void TestSafeReview::whatTheConnectionCarries_data()
{
    QTest::addColumn<chNamesSourceType>("source");
    QTest::addColumn<bool>("namesDrive");
    QTest::addColumn<bool>("text");
    QTest::addColumn<bool>("networkName");
    QTest::addColumn<bool>("firstChannel");
    QTest::addColumn<bool>("secondChannel"); // not read at connection

    // Names file on a USB disk: texts, the network name and the first channel are carried only
    // while the drive is set. The "USB disk not found" row has none of them.
    QTest::newRow("names file on the USB disk")
        << chNamesSourceType::nsRS << true << true << true << true << false;
    QTest::newRow("USB disk not found")
        << chNamesSourceType::nsRS << false << false << false << false << false;
    // UDP carries the network name and the first channel, but no text parameters.
    QTest::newRow("UDP: no text parameters")
        << chNamesSourceType::nsUDP << false << false << true << true << false;
    QTest::newRow("Modbus TCP") << chNamesSourceType::nsTCP << false << true << true << true
                                << false;
    // With no names source, a set drive still carries no names.
    QTest::newRow("no names source")
        << chNamesSourceType::nsDefault << true << false << false << false << false;
}

void TestSafeReview::whatTheConnectionCarries()
{
    QFETCH(chNamesSourceType, source);
    QFETCH(bool, namesDrive);
    QFETCH(bool, text);
    QFETCH(bool, networkName);
    QFETCH(bool, firstChannel);
    QFETCH(bool, secondChannel);

    TChannel c(0);
    Describe(c);
    c.chNamesSource = source;
    // Only whether the drive string is empty differs between rows.
    c.chNamesDrive = namesDrive ? QStringLiteral("/media/usb/nazwy.ini") : QString();
    QCOMPARE(ConnectionCarries(c, ReviewRowKind::Text), text);
    QCOMPARE(ConnectionCarries(c, ReviewRowKind::NetworkName), networkName);
    QCOMPARE(ConnectionCarries(c, ReviewRowKind::ChannelName, 0), firstChannel);
    QCOMPARE(ConnectionCarries(c, ReviewRowKind::ChannelUnit, 1), secondChannel);
    // A register row is carried by every connection in these rows.
    QVERIFY(ConnectionCarries(c, ReviewRowKind::Register));

    // A row the connection cannot carry is listed, marked so, and not counted.
    const DeviceValues asRead = DeviceValues::Capture(c);
    // A single text edit, so the review has exactly one row. Its carried flag, its count and its
    // note all follow the text column.
    SetText(c, "Place", QStringLiteral("Hala 9"));
    const ChangeReview review = BuildChangeReview(c, asRead, {});
    QCOMPARE(review.rows.size(), 1);
    QCOMPARE(review.rows[0].carried, text);
    QCOMPARE(review.CarriedCount(), text ? 1 : 0);
    QCOMPARE(ReviewLines(review).first().endsWith(
                 QStringLiteral(" - nie zostanie wysłane przez to połączenie")),
             !text);
}

void TestSafeReview::registerImageIsWhatTheWriteSends()
{
    TChannel c(0);
    Describe(c);
    TParametr* period = c.FindPar(QStringLiteral("Per"));
    period->setVal(5400);
    // 5400 divided by the factor of 60 gives the one word 90.
    QCOMPARE(RegisterImage(*period), (QVector<quint16>{90}));
    TParametr* clock = c.FindPar(QStringLiteral("Clock"));
    // Four words are stored, but the image holds only the first three, which shows that the fourth
    // is not written.
    clock->tval.wr = {0x1503, 0x070E, 0x0509, 0};
    QCOMPARE(RegisterImage(*clock), (QVector<quint16>{0x1503, 0x070E, 0x0509}));
}

void TestSafeReview::writeOutcome_data()
{
    // One answer handed in per step. Retries at one register take several answers, so the list can
    // be longer than the three registers.
    QTest::addColumn<QList<AnswerKind>>("answers"); // one per written register
    QTest::addColumn<bool>("complete");
    QTest::addColumn<int>("stoppedAt");
    QTest::addColumn<QVector<int>>("refused");

    using enum AnswerKind;
    // A write that is complete reports -1 for stoppedAt and no refused registers.
    QTest::newRow("every write taken")
        << QList<AnswerKind>{ansOk, ansOk, ansOk} << true << -1 << QVector<int>();
    // An exception answer is handled like a taken write: the write goes
    // on, and the refusal is told.
    QTest::newRow("the first one refused")
        << QList<AnswerKind>{ansBadval, ansOk, ansOk} << true << -1 << QVector<int>{0};
    // A missing answer at index 1 ends the write there, so it is incomplete and stops at 1.
    QTest::newRow("no answer to the second")
        << QList<AnswerKind>{ansOk, ansNoAns} << false << 1 << QVector<int>();
    // A refusal counts among the failures in a row that give a write up.
    QTest::newRow("a refusal, then three failures at the third")
        << QList<AnswerKind>{ansOk, ansBadPar, ansErr, ansErr, ansErr} << false << 2
        << QVector<int>{1};
}

void TestSafeReview::writeOutcome()
{
    QFETCH(QList<AnswerKind>, answers);
    QFETCH(bool, complete);
    QFETCH(int, stoppedAt);
    QFETCH(QVector<int>, refused);

    TDeviceNet link(1, nullptr, 1000, 10000, 1, 9600, QStringLiteral("/nonexistent/"), {});
    TChannel& c = link.channel();
    c.activeMonit = true;
    // Three marked numbers, so the write covers registers at indices 0 to 2.
    for (int i = 0; i < 3; ++i)
        c.AppendParameter(ParType::ptDigit)->changed = true;
    // The channel starts out waiting. StartCfgWrite must accept this, since the QVERIFY below
    // depends on it.
    c.state = ChState::chWait;
    QSignalSpy ends(&link, &TDeviceNet::UM_CfgWriteEnd);
    // Paused, the link sends nothing itself: each answer is handed in here.
    QVERIFY(link.StartCfgWrite(false));
    link.blAsync = true;
    for (const AnswerKind answer : answers) {
        // Each answer must arrive while the write is still running. A write ending before its list
        // runs out fails here.
        QCOMPARE(c.state, ChState::chCfgWrite);
        link.AnswerReceive(answer);
    }
    // However the write ended, its end is signalled exactly once.
    QCOMPARE(ends.count(), 1);
    QCOMPARE(link.LastCfgWrite().complete, complete);
    QCOMPARE(link.LastCfgWrite().stoppedAt, stoppedAt);
    QCOMPARE(link.LastCfgWrite().refused, refused);
}

QTEST_GUILESS_MAIN(TestSafeReview)
#include "tst_safe_review.moc"
