// Configuration files: raw register words of the settings in one INI
// section, one key per register in address order; reading puts them back
// through the value rules, marks them changed and stops at the first
// parameter the file lacks.
#include "ModelBuilders.h"
#include "support/RecordingMessages.h"

#include "model/TDevice.h"
#include "util/TinifilePlus.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// An unopenable or missing file compares as empty bytes.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Expected error text for a file lacking the type's parameters; the parameter name follows a space
// only when one is given.
QString missingMessage(const QString& type, const QString& name)
{
    QString text = QStringLiteral("Plik nie zawiera danych konfiguracyjnych dla urządzenia typu ") +
                   type + QStringLiteral("\nBrak parametrów");
    if (!name.isEmpty())
        text += QLatin1Char(' ') + name;
    return text;
}

} // namespace

// Tests saving and reading the device's settings as one INI section named after sNameDeviceID,
// with one key per register.
class TestCfgFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void savesOneSortedKeyPerRegister();
    void valueRules_data();
    void valueRules();
    void kindsOutsideConfigurationFiles();
    void savingReplacesTheFile();
    void stopsAtTheFirstMissingParameter();
    void missingRegisterOfALongValue();
    void valuesAreHeldWithinLimits();
    void garbageValuesReadAsFactoryValue();
    void signedWordOfAnUnsignedKind();
    void onlyTheFirstSectionCounts();
    void fileOfAnotherTypeWithMatchingKeys();
    void unreadableFilesAreErrors_data();
    void unreadableFilesAreErrors();
    void thousandsOfKeys();
    void largestTableRoundTrips();
    void refusedSaveKeepsTheOldFile();

private:
    QString path(const QString& name) const { return dir->filePath(name); }

    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TDevice> device;
};

// The type name "T" becomes the section name [T] in every file these tests write or expect.
void TestCfgFiles::init()
{
    messages = std::make_unique<RecordingMessages>();
    dir = std::make_unique<QTemporaryDir>();
    device = std::make_unique<TDevice>();
    device->sNameDeviceID = QStringLiteral("T");
}

void TestCfgFiles::cleanup()
{
    // Every test in this class has to leave the recorder empty: failures must come back as
    // returned text or as a thrown TIniError, never as reported messages.
    QCOMPARE(messages->messages, QStringList());
    device.reset();
    dir.reset();
    messages.reset();
}

void TestCfgFiles::savesOneSortedKeyPerRegister()
{
    TParametr* counter = addParameter(*device, ParType::ptLong, QStringLiteral("CNT"));
    counter->adr = 12;
    counter->tval.setI(0, 70000);
    TParametr* setpoint = addParameter(*device, ParType::ptDigit, QStringLiteral("SP"));
    setpoint->adr = 10;
    setpoint->tval.wr[0] = quint16(-25);

    // SP has the lower address, so it is saved first although it was added second. ptDigit writes
    // its word signed, giving -25. The 32-bit value 70000 is 0x11170, split into the low word 4464
    // as CNT1 and the high word 1 as CNT2.
    device->SaveCfgToFile(path(QStringLiteral("t.cfg")));
    QCOMPARE(fileBytes(path(QStringLiteral("t.cfg"))),
             QByteArray("[T]\r\nSP=-25\r\nCNT1=4464\r\nCNT2=1\r\n"));
}

void TestCfgFiles::valueRules_data()
{
    QTest::addColumn<ParType>("kind");
    QTest::addColumn<int>("factor");
    QTest::addColumn<QVector<quint16>>("words");
    QTest::addColumn<QByteArray>("lines");

    using W = QVector<quint16>;
    // A one-register kind is saved under the bare name; kinds of several registers get keys
    // numbered from 1.
    QTest::newRow("signed number") << ParType::ptDigit << 1 << W{0xFFFF} << QByteArray("X=-1\r\n");
    QTest::newRow("choice") << ParType::ptLiteral << 1 << W{3} << QByteArray("X=3\r\n");
    // The saved text is the word divided by factor: 3600 / 60 = 60.
    QTest::newRow("period as the register holds it")
        << ParType::ptMper << 60 << W{3600} << QByteArray("X=60\r\n");
    // 192 * 256 + 168 = 49320 goes into the first register.
    QTest::newRow("IP address, one key per register")
        << ParType::ptIP << 1 << W{192 * 256 + 168, 1} << QByteArray("X1=49320\r\nX2=1\r\n");
    QTest::newRow("date and time, unsigned words")
        << ParType::ptDateTime << 1 << W{0x1903, 0x0E09, 0xFFFF}
        << QByteArray("X1=6403\r\nX2=3593\r\nX3=65535\r\n");
    // Unsigned kinds keep their words above 32767 (a signed text would be
    // held at the lower limit when read back).
    QTest::newRow("unsigned number above 32767")
        << ParType::ptEditHex << 1 << W{65535} << QByteArray("X=65535\r\n");
    QTest::newRow("period above 32767 seconds")
        << ParType::ptMper << 1 << W{40000} << QByteArray("X=40000\r\n");
}

void TestCfgFiles::valueRules()
{
    QFETCH(ParType, kind);
    QFETCH(int, factor);
    QFETCH(QVector<quint16>, words);
    QFETCH(QByteArray, lines);
    TParametr* p = addParameter(*device, kind, QStringLiteral("X"));
    // Limits wide enough for both signed and unsigned words, so holding values within limits
    // cannot change any row.
    setLimits(p, -32768, 65535);
    p->factor = factor;
    for (int j = 0; j < words.size(); ++j)
        p->tval.wr[static_cast<std::size_t>(j)] = words.at(j);
    const QString file = path(QStringLiteral("t.cfg"));
    device->SaveCfgToFile(file);
    QCOMPARE(fileBytes(file), QByteArray("[T]\r\n") + lines);

    // Clearing the value first makes the comparison prove that reading restored every word.
    p->tval = IntValRec();
    QCOMPARE(device->ReadCfgFromFile(file), QString());
    for (int j = 0; j < words.size(); ++j)
        QCOMPARE(p->tval.wr[static_cast<std::size_t>(j)], words.at(j));
    QVERIFY(p->changed);
}

void TestCfgFiles::kindsOutsideConfigurationFiles()
{
    for (ParType kind :
         {ParType::ptRTC, ParType::ptDotMno, ParType::ptIniString, ParType::ptIniPass,
          ParType::ptIniWord, ParType::ptIniList, ParType::ptNetBIOS})
        addParameter(*device, kind, QStringLiteral("K%1").arg(int(kind)))->tval.wr[0] = 7;
    // D is the only saveable kind here, so it is the only key written and the only parameter
    // marked changed after reading.
    addParameter(*device, ParType::ptDigit, QStringLiteral("D"))->adr = 100;
    const QString file = path(QStringLiteral("t.cfg"));
    device->SaveCfgToFile(file);
    QCOMPARE(fileBytes(file), QByteArray("[T]\r\nD=0\r\n"));

    QCOMPARE(device->ReadCfgFromFile(file), QString());
    for (const auto& p : device->par)
        QCOMPARE(p->changed, p->Name == QLatin1String("D"));
}

void TestCfgFiles::savingReplacesTheFile()
{
    const QString file = path(QStringLiteral("t.cfg"));
    writeFile(file, "; old notes\r\n[Old]\r\nD=5\r\nZ=1\r\n");
    addParameter(*device, ParType::ptDigit, QStringLiteral("D"))->tval.wr[0] = 2;
    device->SaveCfgToFile(file);
    // Old comments, sections and keys are not merged: the file is rewritten to hold only the
    // current section.
    QCOMPARE(fileBytes(file), QByteArray("[T]\r\nD=2\r\n"));
}

void TestCfgFiles::stopsAtTheFirstMissingParameter()
{
    for (const char* name : {"A", "B", "C", "D", "E"})
        addParameter(*device, ParType::ptDigit, QString::fromLatin1(name));
    const QString file = path(QStringLiteral("t.cfg"));
    writeFile(file, "[T]\r\nA=1\r\nC=3\r\nD=4\r\nE=5\r\n");

    // B is the first parameter the file lacks, so reading stops there. C, D and E are in the file
    // but are never reached.
    QCOMPARE(device->ReadCfgFromFile(file),
             missingMessage(QStringLiteral("T"), QStringLiteral("B")));
    QCOMPARE(device->FindPar(QStringLiteral("A"))->val(), 1);
    QVERIFY(device->FindPar(QStringLiteral("A"))->changed);
    for (const char* untouched : {"B", "C", "D", "E"}) {
        QCOMPARE(device->FindPar(QString::fromLatin1(untouched))->val(), 0);
        QVERIFY(!device->FindPar(QString::fromLatin1(untouched))->changed);
    }
}

void TestCfgFiles::missingRegisterOfALongValue()
{
    addParameter(*device, ParType::ptLong, QStringLiteral("L"));
    addParameter(*device, ParType::ptDigit, QStringLiteral("After"));
    const QString file = path(QStringLiteral("t.cfg"));
    writeFile(file, "[T]\r\nL2=7\r\nAfter=1\r\n");

    // every register of the value is tried; the message names nobody
    QCOMPARE(device->ReadCfgFromFile(file), missingMessage(QStringLiteral("T"), QString()));
    QCOMPARE(device->FindPar(QStringLiteral("L"))->tval.wr[1], quint16(7));
    QVERIFY(device->FindPar(QStringLiteral("L"))->changed);
    QVERIFY(!device->FindPar(QStringLiteral("After"))->changed);
}

void TestCfgFiles::valuesAreHeldWithinLimits()
{
    setLimits(addParameter(*device, ParType::ptDigit, QStringLiteral("Hi")), -100, 100);
    setLimits(addParameter(*device, ParType::ptDigit, QStringLiteral("Lo")), -100, 100);
    TParametr* period = addParameter(*device, ParType::ptMper, QStringLiteral("Per"));
    setLimits(period, 0, 600);
    period->factor = 60;
    const QString file = path(QStringLiteral("t.cfg"));
    writeFile(file, "[T]\r\nHi=500\r\nLo=-500\r\nPer=20\r\n");

    QCOMPARE(device->ReadCfgFromFile(file), QString());
    QCOMPARE(device->FindPar(QStringLiteral("Hi"))->tval.wr[0], quint16(100));
    QCOMPARE(device->FindPar(QStringLiteral("Lo"))->tval.wr[0], quint16(-100));
    // 20 read with factor 60 gives 1200 s, which is held at the upper limit of 600.
    QCOMPARE(period->val(), 600); // 20 minutes is 1200 s, held at 600
}

void TestCfgFiles::garbageValuesReadAsFactoryValue()
{
    TParametr* digit = addParameter(*device, ParType::ptDigit, QStringLiteral("D"));
    digit->tfirm.setI(0, 42);
    TParametr* ip = addParameter(*device, ParType::ptIP, QStringLiteral("IP"));
    ip->tfirm.wr = {0xC0A8, 0x0164, 0, 0};
    const QString file = path(QStringLiteral("t.cfg"));
    // "12abc" is not a number, and IP2 holds no number either, so each of those registers falls
    // back to its factory word, while IP1 keeps the 10 it reads.
    writeFile(file, "[T]\r\nD=12abc\r\nIP1=10\r\nIP2=\xff\xfe\r\n");

    QCOMPARE(device->ReadCfgFromFile(file), QString());
    QCOMPARE(digit->val(), 42);
    QCOMPARE(ip->tval.wr[0], quint16(10));
    QCOMPARE(ip->tval.wr[1], quint16(0x0164));
}

// Files written by a program that wrote every one-word value signed.
void TestCfgFiles::signedWordOfAnUnsignedKind()
{
    setLimits(addParameter(*device, ParType::ptEditHex, QStringLiteral("ID")), 0, 65535);
    const QString file = path(QStringLiteral("t.cfg"));
    writeFile(file, "[T]\r\nID=-1\r\n");
    QCOMPARE(device->ReadCfgFromFile(file), QString());
    // A signed -1 read into an unsigned kind becomes the word 65535 rather than being held at the
    // lower limit 0.
    QCOMPARE(device->FindPar(QStringLiteral("ID"))->val(), 65535);
}

void TestCfgFiles::onlyTheFirstSectionCounts()
{
    addParameter(*device, ParType::ptDigit, QStringLiteral("X"));
    const QString file = path(QStringLiteral("t.cfg"));
    writeFile(file, "[Other]\r\nY=1\r\n[T]\r\nX=5\r\n");
    // Only the file's first section is read, even though it is not named [T]. The later [T] is
    // ignored, so X is reported missing, under the device's type.
    QCOMPARE(device->ReadCfgFromFile(file),
             missingMessage(QStringLiteral("T"), QStringLiteral("X")));
}

void TestCfgFiles::fileOfAnotherTypeWithMatchingKeys()
{
    addParameter(*device, ParType::ptDigit, QStringLiteral("X"));
    const QString file = path(QStringLiteral("t.cfg"));
    writeFile(file, "[Another]\r\nx=5\r\n");
    // The section name is not checked against the type, and the key x matches the parameter X.
    QCOMPARE(device->ReadCfgFromFile(file), QString());
    QCOMPARE(device->FindPar(QStringLiteral("X"))->val(), 5);
}

void TestCfgFiles::unreadableFilesAreErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing file") << "none.cfg" << QByteArray();
    QTest::newRow("no section") << "t.cfg" << QByteArray("X=1\r\n");
    QTest::newRow("empty file") << "t.cfg" << QByteArray("");
    QTest::newRow("a folder") << "folder.cfg" << QByteArray();
}

void TestCfgFiles::unreadableFilesAreErrors()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    TParametr* x = addParameter(*device, ParType::ptDigit, QStringLiteral("X"));
    if (name == QLatin1String("t.cfg"))
        writeFile(path(name), content);
    if (name == QLatin1String("folder.cfg"))
        QVERIFY(QDir(dir->path()).mkdir(name));
    // All four cases throw TIniError, and the parameter is left unchanged.
    QVERIFY_THROWS_EXCEPTION(TIniError, device->ReadCfgFromFile(path(name)));
    QVERIFY(!x->changed);
}

void TestCfgFiles::thousandsOfKeys()
{
    QByteArray text = "[T]\r\n";
    for (int i = 0; i < 3000; ++i)
        text += "Junk" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
    for (int i = 0; i < 200; ++i) {
        addParameter(*device, ParType::ptDigit, QStringLiteral("P%1").arg(i));
        text += "P" + QByteArray::number(i) + "=" + QByteArray::number(-i) + "\r\n";
    }
    const QString file = path(QStringLiteral("t.cfg"));
    writeFile(file, text);
    // The 3000 unknown keys are skipped, and all 200 known ones are still read, down to P199 =
    // -199.
    QCOMPARE(device->ReadCfgFromFile(file), QString());
    QCOMPARE(device->FindPar(QStringLiteral("P199"))->tval.wr[0], quint16(-199));

    device->SaveCfgToFile(file);
    // Saving writes only the device's own 200 keys; the unknown keys are dropped.
    QCOMPARE(TinifilePlus(file).ReadSection(QStringLiteral("T")).size(), 200);
}

// The description reader allows one parameter per register address; a
// configuration of that many is saved and read back in one pass each (a
// lookup per key made this take minutes).
void TestCfgFiles::largestTableRoundTrips()
{
    constexpr int kParameters = 0x10000;
    for (int i = 0; i < kParameters; ++i) {
        TParametr* p = addParameter(*device, ParType::ptEditHex, QStringLiteral("P%1").arg(i));
        p->adr = quint16(i);
        setLimits(p, 0, 0xFFFF);
        // Each word is written in reverse order to its address, so a read-back that mixed up
        // registers would fail the comparison below.
        p->tval.wr[0] = quint16(kParameters - 1 - i);
    }
    const QString file = path(QStringLiteral("t.cfg"));
    device->SaveCfgToFile(file);
    for (const auto& p : device->par)
        p->tval.wr[0] = 0;

    QCOMPARE(device->ReadCfgFromFile(file), QString());
    for (int i = 0; i < kParameters; ++i)
        QCOMPARE(device->par[std::size_t(i)]->tval.wr[0], quint16(kParameters - 1 - i));
}

void TestCfgFiles::refusedSaveKeepsTheOldFile()
{
    const QString file = path(QStringLiteral("t.cfg"));
    writeFile(file, "[T]\r\nD=5\r\n");
    addParameter(*device, ParType::ptDigit, QStringLiteral("D"))->tval.wr[0] = 2;
    device->sNameDeviceID = QStringLiteral("T]x"); // no section name
    // A type name holding "]" cannot name a section, so saving throws, and the existing file is
    // left byte for byte as it was.
    QVERIFY_THROWS_EXCEPTION(TIniError, device->SaveCfgToFile(file));
    QCOMPARE(fileBytes(file), QByteArray("[T]\r\nD=5\r\n"));
}

QTEST_GUILESS_MAIN(TestCfgFiles)
#include "tst_cfg_files.moc"
