// The names message (UDP and Modbus TCP forms) and the group-names message:
// field widths, trimming, cutting, code-0 filling, the UDP unit spelling and
// Windows-1250 bytes.
#include "ModelBuilders.h"

#include "model/NamesMessages.h"
#include "model/TDevice.h"

#include <QTest>

// Registers the form enum as a Qt meta-type, which QTest::addColumn needs before a data column can
// hold NamesMessageForm values.
Q_DECLARE_METATYPE(NamesMessageForm)

namespace {

// Builds n code-0 bytes, the filler the expected messages use wherever a field is longer than its
// text.
QByteArray zeros(int n)
{
    return QByteArray(n, '\0');
}

// A device with `channels` measurement channels named "K1", "K2", ... in °C.
std::unique_ptr<TDevice> deviceWithChannels(int channels)
{
    auto device = std::make_unique<TDevice>();
    for (int n = 1; n <= channels; ++n) {
        TParametr* d = device->AppendDataEntry(ParType::ptMeasure);
        // Name and title differ on purpose: the expected bytes in messageLengthAndLayout start
        // with "K1", so the channel's title, not its Name, is what fills the name field.
        d->Name = QStringLiteral("T%1").arg(n);
        d->title = QStringLiteral("K%1").arg(n);
        d->munit = QStringLiteral("°C");
    }
    return device;
}

// Wraps addParameter and sets size, which the groupNames rows show is the width of the parameter's
// field in the group-names message; size 0 gives no bytes at all.
TParametr* addText(TDevice& device, ParType typ, const QString& name, int size)
{
    TParametr* p = addParameter(device, typ, name);
    p->size = size;
    return p;
}

} // namespace

class TestNamesMessages : public QObject
{
    Q_OBJECT
private slots:
    void channelFields_data();
    void channelFields();
    void messageLengthAndLayout_data();
    void messageLengthAndLayout();
    void channelsBeyondTheDataTableAreEmpty();
    void netBiosNameIsCutToItsField();
    void groupNames_data();
    void groupNames();
    void groupNamesSkipRegisterAndNetBiosParameters();
};

void TestNamesMessages::channelFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<NamesMessageForm>("form");
    QTest::addColumn<QByteArray>("field"); // 16 name bytes, 4 unit bytes

    const QString longName = QStringLiteral("  Temperatura wlotu pieca  "); // 22 + 4 blanks
    // Trimming comes before cutting: if the text were cut first, the two leading blanks would take
    // field bytes. After trimming, the first 16 characters are "Temperatura wlot", and the
    // one-letter unit leaves 3 code-0 bytes. Both forms give the same field.
    QTest::newRow("long name trimmed then cut, UDP")
        << longName << "C" << NamesMessageForm::Udp
        << QByteArray("Temperatura wlot") + "C" + zeros(3);
    QTest::newRow("long name trimmed then cut, TCP")
        << longName << "C" << NamesMessageForm::Tcp
        << QByteArray("Temperatura wlot") + "C" + zeros(3);
    // The UDP form writes the degree sign as '*', so "°C" becomes the two bytes "*C" followed by 2
    // code-0 bytes.
    QTest::newRow("degree as star over UDP")
        << "Piec"
        << "°C" << NamesMessageForm::Udp << QByteArray("Piec") + zeros(12) + "*C" + zeros(2);
    // The TCP form keeps the degree sign as one byte, 0xB0, so the unit field still holds 2
    // characters and 2 code-0 bytes.
    QTest::newRow("degree as it stands over TCP") << "Piec"
                                                  << "°C" << NamesMessageForm::Tcp
                                                  << QByteArray("Piec") + zeros(12) +
                                                         "\xB0"
                                                         "C" +
                                                         zeros(2);
    // UDP also rewrites '?' as '^'. The TCP row below shows that form leaves it as '?'.
    QTest::newRow("question mark as caret over UDP")
        << "A"
        << "?" << NamesMessageForm::Udp << QByteArray("A") + zeros(15) + "^" + zeros(3);
    QTest::newRow("question mark kept over TCP")
        << "A"
        << "?" << NamesMessageForm::Tcp << QByteArray("A") + zeros(15) + "?" + zeros(3);
    // " m3/h/s " trims to 6 characters and is then cut to "m3/h", which fills the 4-byte unit
    // field exactly, with no code 0 after it.
    QTest::newRow("unit trimmed and cut to four")
        << "A"
        << " m3/h/s " << NamesMessageForm::Tcp << QByteArray("A") + zeros(15) + "m3/h";
    // The 9 letters encode to 9 single bytes, so 7 code-0 bytes fill out the 16-byte name field.
    QTest::newRow("Polish letters in Windows-1250")
        << "Ciśnienie"
        << "bar" << NamesMessageForm::Tcp
        << QByteArray("Ci\x9cnienie") + zeros(7) + "bar" + zeros(1);
    // An empty name and an empty unit still take their full widths: 16 + 4 = 20 code-0 bytes.
    QTest::newRow("empty name and unit") << ""
                                         << "" << NamesMessageForm::Udp << zeros(20);
}

void TestNamesMessages::channelFields()
{
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(NamesMessageForm, form);
    QFETCH(QByteArray, field);
    auto device = deviceWithChannels(1);
    device->data[0]->title = name;
    device->data[0]->munit = unit;
    const QByteArray message = NetworkNamesMessage(*device, 1, form);
    // UDP messages open with the 7-byte word "NamesWr" (see messageLengthAndLayout), so the
    // channel field starts at offset 7; TCP messages have no prefix.
    const int prefix = form == NamesMessageForm::Udp ? 7 : 0;
    QCOMPARE(message.mid(prefix, 20), field);
}

void TestNamesMessages::messageLengthAndLayout_data()
{
    QTest::addColumn<NamesMessageForm>("form");
    QTest::addColumn<QByteArray>("expected");
    // Each channel takes 16 name bytes and 4 unit bytes, so four channels take 80 bytes.
    const QByteArray channels = QByteArray("K1") + zeros(14) + "*C" + zeros(2) + "K2" + zeros(14) +
                                "*C" + zeros(2) + "K3" + zeros(14) + "*C" + zeros(2) + "K4" +
                                zeros(14) + "*C" + zeros(2);
    QByteArray tcpChannels = channels;
    // The TCP form differs only in how it spells the degree, so its expected bytes are the UDP
    // channel bytes with each '*' turned into 0xB0.
    tcpChannels.replace('*', '\xB0');
    // 7 prefix bytes + 80 channel bytes + a 16-byte NetBIOS field, all code 0 here, give 103.
    // Without the prefix the TCP form has 96.
    QTest::newRow("UDP: word, four channels, empty NetBIOS name: 103 bytes")
        << NamesMessageForm::Udp << QByteArray("NamesWr") + channels + zeros(16);
    QTest::newRow("Modbus TCP: four channels, empty NetBIOS name: 96 bytes")
        << NamesMessageForm::Tcp << tcpChannels + zeros(16);
}

void TestNamesMessages::messageLengthAndLayout()
{
    QFETCH(NamesMessageForm, form);
    QFETCH(QByteArray, expected);
    auto device = deviceWithChannels(4);
    const QByteArray message = NetworkNamesMessage(*device, 4, form);
    // The length is checked on its own first, so a wrong size fails with a plain count before the
    // byte-by-byte comparison.
    QCOMPARE(message.size(), form == NamesMessageForm::Udp ? 103 : 96);
    QCOMPARE(message, expected);
}

void TestNamesMessages::channelsBeyondTheDataTableAreEmpty()
{
    auto device = deviceWithChannels(1);
    device->NetBiosName = QStringLiteral("MODUL");
    // Three channels are asked for, but the data table holds only one entry.
    const QByteArray message = NetworkNamesMessage(*device, 3, NamesMessageForm::Tcp);
    // 3 × 20 + 16 = 76: channels past the table still take their full width.
    QCOMPARE(message.size(), 3 * 20 + 16);
    // Bytes 20 to 59 belong to channels 2 and 3, and they are all code 0.
    QCOMPARE(message.mid(20, 40), zeros(40));
    QCOMPARE(message.right(16), QByteArray("MODUL") + zeros(11));
}

void TestNamesMessages::netBiosNameIsCutToItsField()
{
    auto device = deviceWithChannels(0);
    // A 20-character name is cut to the first 16 characters, the width of its field, with no
    // code-0 byte after it.
    device->NetBiosName = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    QCOMPARE(NetworkNamesMessage(*device, 0, NamesMessageForm::Udp),
             QByteArray("NamesWrABCDEFGHIJKLMNOP"));
}

void TestNamesMessages::groupNames_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("word");
    QTest::addColumn<QByteArray>("field");
    // The kind column is stored as int, so the lambda turns each ParType into its ordinal;
    // groupNames casts it back.
    const auto kind = [](ParType t) { return int(t); };
    QTest::newRow("string filled up to its size")
        << kind(ParType::ptIniString) << 8 << "ABC" << 0 << QByteArray("ABC") + zeros(5);
    QTest::newRow("string cut to its size")
        << kind(ParType::ptIniString) << 4 << "ABCDEFG" << 0 << QByteArray("ABCD");
    // A list writes the index of the chosen item as decimal text, not the item's own text: word 0
    // gives "0" and a code-0 byte in the 2-byte field.
    QTest::newRow("list: first item as 0")
        << kind(ParType::ptIniList) << 2 << "" << 0 << QByteArray("0") + zeros(1);
    // Word 2 is the third of the items "a", "b", "c" set in groupNames, and it is written as "2".
    QTest::newRow("list: third item as 2")
        << kind(ParType::ptIniList) << 2 << "" << 2 << QByteArray("2") + zeros(1);
    // A word writes its number as text: 30 becomes "30" plus 2 code-0 bytes in a 4-byte field.
    // This value lies inside the limits 0 to 9999 that groupNames sets.
    QTest::newRow("word as its number")
        << kind(ParType::ptIniWord) << 4 << "" << 30 << QByteArray("30") + zeros(2);
    // A password carries its text: "tajne" is 5 bytes, and 3 code-0 bytes fill out the 8-byte
    // field.
    QTest::newRow("password as its text, not the codec's err")
        << kind(ParType::ptIniPass) << 8 << "tajne" << 0 << QByteArray("tajne") + zeros(3);
    QTest::newRow("size 0 carries nothing")
        << kind(ParType::ptIniString) << 0 << "ABC" << 0 << QByteArray();
}

void TestNamesMessages::groupNames()
{
    QFETCH(int, kind);
    QFETCH(int, size);
    QFETCH(QString, text);
    QFETCH(int, word);
    QFETCH(QByteArray, field);
    // Each row builds a device holding one parameter and sets every input any of the kinds might
    // read (text, list items, limits, first word), so only the kind decides the bytes.
    TDevice device;
    TParametr* p = addText(device, ParType(kind), QStringLiteral("P"), size);
    p->text = text;
    p->vallit = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    setLimits(p, 0, 9999);
    p->tval.wr[0] = quint16(word);
    QCOMPARE(GroupNamesMessage(device), field);
}

void TestNamesMessages::groupNamesSkipRegisterAndNetBiosParameters()
{
    TDevice device;
    addText(device, ParType::ptIniString, QStringLiteral("A"), 3)->text = QStringLiteral("aa");
    // A register kind, which takes no field in this message.
    addParameter(device, ParType::ptDigit, QStringLiteral("D"));
    addText(device, ParType::ptNetBIOS, QStringLiteral("N"), 16)->text = QStringLiteral("NET");
    addText(device, ParType::ptIniString, QStringLiteral("B"), 2)->text = QStringLiteral("b");
    // Only the two string parameters appear, in table order: "aa" in a 3-byte field, then "b" in a
    // 2-byte field. The digit and NetBIOS entries add nothing.
    QCOMPARE(GroupNamesMessage(device), QByteArray("aa") + zeros(1) + "b" + zeros(1));
}

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestNamesMessages)
#include "tst_names_messages.moc"
