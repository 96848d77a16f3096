// The INI file class: reading, writing, section handling and what happens
// with bad files and failed writes.
#include "support/FileSizeLimit.h"
#include "util/TinifilePlus.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// The whole literal, NUL bytes included, without the terminating NUL.
template <std::size_t N>
QByteArray withNulBytes(const char (&literal)[N])
{
    // N counts the literal's terminating NUL, so N - 1 bytes keeps every embedded NUL and drops
    // only the last one; building from a plain char pointer would stop at the first NUL.
    return QByteArray(literal, N - 1);
}

} // namespace

class TestTinifilePlus : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void readString_data();
    void readString();
    void readInteger_data();
    void readInteger();
    void readBool_data();
    void readBool();

    void writeString_data();
    void writeString();
    void writeIntegerAndBoolAreStoredAsDecimalAndDigits();
    void writtenBoolReadsBack();
    void invalidNamesAreRefused_data();
    void invalidNamesAreRefused();

    void readSectionsListsFileOrderOnce();
    void sectionExistsOnlyWithKeys();
    void valueExists();
    void eraseSectionRemovesEveryCopy();
    void eraseMissingSectionLeavesFileAlone();
    void deleteKeyRemovesEveryCopy();
    void readSectionValuesAsReadStringReadsThem();
    void replaceWithSectionReplacesTheWholeFile();
    void clearInABatchReplacesTheFileOnce();
    void cancelledBatchLeavesTheFile();
    void replaceWithSectionRefusesBadNamesAndKeepsTheFile_data();
    void replaceWithSectionRefusesBadNamesAndKeepsTheFile();
    void updateBatchStoresOnceAtEnd();
    void changesByAnotherWriterAreSeen();

    void garbageFileKeepsItsBytesWhenAKeyIsAdded();
    void unusablePathsGiveDefaultsAndRefuseWrites_data();
    void unusablePathsGiveDefaultsAndRefuseWrites();
    void readOnlyFolderRefusesWrites();
    void unreadableFileIsNeverOverwritten();
    void failedWriteLeavesOldFileAndOldValues();

private:
    // Every file lives in the fresh folder made by init; test.ini is the file that most tests use.
    QString path(const QString& name = QStringLiteral("test.ini")) const
    {
        return dir->filePath(name);
    }
    void writeFile(const QString& file, const QByteArray& bytes);
    QByteArray readFile(const QString& file) const;

    // Replaced by init before each test function, so each test starts in an empty folder, and the
    // previous folder is removed when its QTemporaryDir is destroyed.
    std::unique_ptr<QTemporaryDir> dir;
};

void TestTinifilePlus::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void TestTinifilePlus::writeFile(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray TestTinifilePlus::readFile(const QString& file) const
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void TestTinifilePlus::readString_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // Names match without regard to case, and every lookup that misses returns the caller's
    // default, which here is the marker <default>.
    const QByteArray basic = "[Konfiguracja]\r\nLang=pl\r\n";
    QTest::newRow("plain") << basic << "Konfiguracja" << "Lang" << "pl";
    QTest::newRow("names ignore case") << basic << "KONFIGURACJA" << "lang" << "pl";
    QTest::newRow("missing section") << basic << "Nazwy" << "Lang" << "<default>";
    QTest::newRow("missing key") << basic << "Konfiguracja" << "Log" << "<default>";
    // A null array means that readString writes no file at all.
    QTest::newRow("missing file") << QByteArray() << "Konfiguracja" << "Lang" << "<default>";
    QTest::newRow("spaces around value removed")
        << QByteArray("[s]\r\nk=   a b  \t\r\n") << "s" << "k" << "a b";
    QTest::newRow("spaces around key and header")
        << QByteArray("  [ s ]  \r\n  k  = v\r\n") << "s" << "k" << "v";
    QTest::newRow("empty value is not missing") << QByteArray("[s]\r\nk=\r\n") << "s" << "k" << "";
    QTest::newRow("value keeps later equals signs")
        << QByteArray("[s]\r\nk=a=b\r\n") << "s" << "k" << "a=b";
    // Values longer than kMaxValueLength are cut, so 3000 x characters read back as 2047.
    QTest::newRow("value cut to 2047 characters")
        << QByteArray("[s]\r\nk=" + QByteArray(3000, 'x') + "\r\n") << "s" << "k"
        << QString(2047, u'x');
    QTest::newRow("line without equals sign is skipped")
        << QByteArray("[s]\r\nk\r\nk=v\r\n") << "s" << "k" << "v";
    QTest::newRow("comment is no key") << QByteArray("[s]\r\n;k=c\r\n") << "s" << "k" << "<default>";
    // A key that comes before any header belongs to no section.
    QTest::newRow("key before any section is no key")
        << QByteArray("k=v\r\n[s]\r\n") << "s" << "k" << "<default>";
    // The lookup stops at the first match: K=2 differs only in case and is ignored, as is the
    // later [S] copy in the next row.
    QTest::newRow("repeated key: first wins")
        << QByteArray("[s]\r\nk=1\r\nK=2\r\n") << "s" << "k" << "1";
    QTest::newRow("repeated section: first wins")
        << QByteArray("[s]\r\nk=1\r\n[S]\r\nk=2\r\nj=3\r\n") << "s" << "k" << "1";
    // A header that lacks its closing bracket still opens section s.
    QTest::newRow("header without closing bracket")
        << QByteArray("[s\r\nk=v\r\n") << "s" << "k" << "v";
    QTest::newRow("Windows-1250 letters")
        << QByteArray("[Nazwy]\r\nnazwa1=Ci\x9Cnienie \xB3\xF3\xBF\r\n") << "Nazwy" << "nazwa1"
        << QStringLiteral("Ciśnienie łóż");
    // The UTF-8 byte order mark switches decoding to UTF-8 and is not part of the first line, so
    // [Nazwy] is still read as a header.
    QTest::newRow("UTF-8 with byte order mark")
        << QByteArray("\xEF\xBB\xBF[Nazwy]\r\nnazwa1=Ci\xC5\x9Bnienie\r\n") << "Nazwy"
        << "nazwa1" << QStringLiteral("Ciśnienie");
    // FF FE marks little-endian UTF-16, so each character is a low byte followed by a high byte;
    // 0x5B 0x01 is U+015B, ś. The lines here end with LF alone.
    QTest::newRow("UTF-16 with byte order mark")
        << withNulBytes("\xFF\xFE[\0s\0]\0\n\0k\0=\0\x5B\x01\n\0") << "s" << "k"
        << QStringLiteral("ś");
    // LF and a lone CR each end a line, so k=1 and j=2 are two keys.
    QTest::newRow("LF and lone CR line ends")
        << QByteArray("[s]\nk=1\rj=2\n") << "s" << "j" << "2";
    // A NUL inside a value is kept as a character; it ends neither the line nor the value, so a\0b
    // reads as three characters.
    QTest::newRow("NUL bytes in a line") << withNulBytes("[s]\r\nk=a\0b\r\n") << "s" << "k"
                                         << QString::fromLatin1("a\0b", 3);
}

void TestTinifilePlus::readString()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    if (!content.isNull())
        writeFile(path(), content);
    const TinifilePlus ini(path());
    QCOMPARE(ini.ReadString(section, key, QStringLiteral("<default>")), expected);
    // ReadError stays empty for every row, including the missing file, so a file that does not
    // exist is not a read error.
    QVERIFY(ini.ReadError().isEmpty());
}

void TestTinifilePlus::readInteger_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("decimal") << "42" << 42;
    QTest::newRow("spaces around") << "  42  " << 42;
    QTest::newRow("negative") << "-17" << -17;
    QTest::newRow("plus sign") << "+5" << 5;
    // Zeros of any number are accepted, and these 22 characters give 7, while the 40-nines row
    // below is refused because it does not fit.
    QTest::newRow("leading zeros") << "0000000000000000000007" << 7;
    QTest::newRow("0x hexadecimal") << "0x1F" << 31;
    QTest::newRow("0X and lower-case digits") << "0X1f" << 31;
    QTest::newRow("dollar hexadecimal") << "$1F" << 31;
    // Hexadecimal takes up to 32 bits and reads them as signed: $FFFFFFFF is 4294967295, which
    // becomes -1, while 0x100000000 needs 33 bits and is refused.
    QTest::newRow("hexadecimal of 32 bits is two's complement") << "$FFFFFFFF" << -1;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    QTest::newRow("smallest") << "-2147483648" << int(-2147483648LL);
    // A decimal value must fit an int: 2147483648 is one past the largest, so it gives the default
    // -99, as does each malformed row below.
    QTest::newRow("too large") << "2147483648" << -99;
    QTest::newRow("hexadecimal too large") << "0x100000000" << -99;
    QTest::newRow("digits then letters") << "12abc" << -99;
    QTest::newRow("inner space") << "1 2" << -99;
    QTest::newRow("fraction") << "1.5" << -99;
    QTest::newRow("empty") << "" << -99;
    QTest::newRow("prefix alone") << "0x" << -99;
    QTest::newRow("sign alone") << "-" << -99;
    QTest::newRow("bad hexadecimal digit") << "$1G" << -99;
    // Only ASCII digits count, so these Arabic-Indic digits are refused.
    QTest::newRow("non-ASCII digits") << QStringLiteral("\u0661\u0662") << -99;
    QTest::newRow("huge") << QString(40, u'9') << -99;
}

void TestTinifilePlus::readInteger()
{
    QFETCH(QString, value);
    QFETCH(int, expected);
    TinifilePlus ini(path());
    // The value goes in through WriteString, which stores the text as given, so only the integer
    // parsing is under test.
    ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), value);
    QCOMPARE(ini.ReadInteger(QStringLiteral("s"), QStringLiteral("k"), -99), expected);
}

void TestTinifilePlus::readBool_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("def");
    QTest::addColumn<bool>("expected");
    QTest::newRow("1") << "1" << false << true;
    QTest::newRow("0") << "0" << true << false;
    // Any integer other than 0 reads as true; text that is not an integer, even "true", gives the
    // default.
    QTest::newRow("2 is true") << "2" << false << true;
    QTest::newRow("-1 is true") << "-1" << false << true;
    QTest::newRow("text gives default true") << "tak" << true << true;
    QTest::newRow("text gives default false") << "true" << false << false;
    QTest::newRow("missing gives default true") << "<missing>" << true << true;
    QTest::newRow("missing gives default false") << "<missing>" << false << false;
}

void TestTinifilePlus::readBool()
{
    QFETCH(QString, value);
    QFETCH(bool, def);
    QFETCH(bool, expected);
    TinifilePlus ini(path());
    // <missing> is a marker: no key is written, so the default alone decides.
    if (value != QLatin1String("<missing>"))
        ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), value);
    QCOMPARE(ini.ReadBool(QStringLiteral("s"), QStringLiteral("k"), def), expected);
}

void TestTinifilePlus::writeString_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // The written lines end with CR LF, and a new file starts with the section header.
    QTest::newRow("creates the file") << QByteArray() << "options" << "delvofolder" << "/d/"
                                      << QByteArray("[options]\r\ndelvofolder=/d/\r\n");
    // A new section goes after the last line without a blank line being added, while the existing
    // blank line between [a] and [b] is kept.
    QTest::newRow("new section goes to the end")
        << QByteArray("[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n") << "c" << "z" << "3"
        << QByteArray("[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n[c]\r\nz=3\r\n");
    // The section is found as A without regard to case, and w goes right after x=1, before the
    // blank line that separates [a] from [b].
    QTest::newRow("new key after the last key of its section")
        << QByteArray("[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n") << "A" << "w" << "0"
        << QByteArray("[a]\r\nx=1\r\nw=0\r\n\r\n[b]\r\ny=2\r\n");
    // The key keeps its stored spelling log although it is written as Log; comments and junk lines
    // stay as they were.
    QTest::newRow("replacing keeps the stored spelling and every other line")
        << QByteArray("; settings\r\n[Konfiguracja]\r\n;note\r\njunk line\r\nlog=0\r\n")
        << "konfiguracja" << "Log" << "1"
        << QByteArray("; settings\r\n[Konfiguracja]\r\n;note\r\njunk line\r\nlog=1\r\n");
    QTest::newRow("only the first of repeated keys changes")
        << QByteArray("[s]\r\nk=1\r\nk=2\r\n") << "s" << "k" << "9"
        << QByteArray("[s]\r\nk=9\r\nk=2\r\n");
    // The whole file is rewritten with CR LF, including the lines that did not change.
    QTest::newRow("LF file comes back as CR LF") << QByteArray("[s]\nk=1\n") << "s" << "k" << "2"
                                                 << QByteArray("[s]\r\nk=2\r\n");
    QTest::newRow("Polish letters in Windows-1250")
        << QByteArray() << "Nazwy" << "nazwa1" << QStringLiteral("Ciśnienie")
        << QByteArray("[Nazwy]\r\nnazwa1=Ci\x9Cnienie\r\n");
    // CR and LF in a value each become a space, so "a\r\nx=1" is stored as "a  x=1" with two
    // spaces and cannot read back as a key x.
    QTest::newRow("line breaks in a value cannot start new keys")
        << QByteArray() << "s" << "k" << "a\r\nx=1"
        << QByteArray("[s]\r\nk=a  x=1\r\n");
    // The byte order mark is dropped and the untouched UTF-8 value is re-encoded as its single
    // Windows-1250 byte.
    QTest::newRow("UTF-8 file is written back in Windows-1250")
        << QByteArray("\xEF\xBB\xBF[s]\r\nk=\xC5\x82\r\n") << "s" << "j" << "1"
        << QByteArray("[s]\r\nk=\xB3\r\nj=1\r\n");
}

void TestTinifilePlus::writeString()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    if (!before.isNull())
        writeFile(path(), before);
    TinifilePlus ini(path());
    ini.WriteString(section, key, value);
    QCOMPARE(readFile(path()), after);
    // A fresh object reading from disk must agree with the writing object's own view, so what it
    // keeps in memory matches what was stored.
    QCOMPARE(TinifilePlus(path()).ReadString(section, key, {}),
             ini.ReadString(section, key, {}));
}

void TestTinifilePlus::writeIntegerAndBoolAreStoredAsDecimalAndDigits()
{
    TinifilePlus ini(path());
    ini.WriteInteger(QStringLiteral("s"), QStringLiteral("i"), -1234);
    ini.WriteBool(QStringLiteral("s"), QStringLiteral("t"), true);
    ini.WriteBool(QStringLiteral("s"), QStringLiteral("f"), false);
    // The integer is stored in decimal with its minus sign, the booleans as 1 and 0, and the keys
    // in the order of the calls.
    QCOMPARE(readFile(path()), QByteArray("[s]\r\ni=-1234\r\nt=1\r\nf=0\r\n"));
}

void TestTinifilePlus::writtenBoolReadsBack()
{
    TinifilePlus ini(path());
    ini.WriteBool(QStringLiteral("s"), QStringLiteral("b"), true);
    QCOMPARE(TinifilePlus(path()).ReadBool(QStringLiteral("s"), QStringLiteral("b"), false), true);
}

void TestTinifilePlus::invalidNamesAreRefused_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::newRow("empty section") << "" << "k";
    QTest::newRow("section with bracket") << "a]b" << "k";
    // Key names are trimmed before the check, so a key made of two spaces counts as empty.
    QTest::newRow("empty key") << "s" << "  ";
    QTest::newRow("key with equals sign") << "s" << "a=b";
    // A key that starts with ; would read back as a comment, and one that starts with [ as a
    // section header, so neither could be found again.
    QTest::newRow("key read as a comment") << "s" << ";k";
    QTest::newRow("key read as a section") << "s" << "[k";
    QTest::newRow("key with line break") << "s" << "a\nb";
}

void TestTinifilePlus::invalidNamesAreRefused()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    writeFile(path(), "[s]\r\nk=1\r\n");
    TinifilePlus ini(path());
    // Each refused name throws TIniError before the file changes, as the unchanged bytes show.
    QVERIFY_THROWS_EXCEPTION(TIniError, ini.WriteString(section, key, QStringLiteral("v")));
    QCOMPARE(readFile(path()), QByteArray("[s]\r\nk=1\r\n"));
}

void TestTinifilePlus::readSectionsListsFileOrderOnce()
{
    writeFile(path(), "[Zeta]\r\na=1\r\n[alpha]\r\n[Mid]\r\nb=2\r\n[ZETA]\r\nc=3\r\n");
    // Sections are listed in file order, including alpha, which has no keys; ZETA repeats Zeta in
    // another case and appears once, under its first spelling.
    QCOMPARE(TinifilePlus(path()).ReadSections(), (QStringList{"Zeta", "alpha", "Mid"}));
}

void TestTinifilePlus::sectionExistsOnlyWithKeys()
{
    writeFile(path(), "[empty]\r\n; only a comment\r\n\r\n[full]\r\nk=\r\n");
    const TinifilePlus ini(path());
    QVERIFY(ini.ReadSections().contains(QStringLiteral("empty")));
    // SectionExists needs at least one key, even one with an empty value; a header followed only
    // by a comment and a blank line counts as absent, although ReadSections lists it.
    QVERIFY(!ini.SectionExists(QStringLiteral("empty")));
    QVERIFY(ini.SectionExists(QStringLiteral("FULL")));
    QVERIFY(!ini.SectionExists(QStringLiteral("none")));
}

void TestTinifilePlus::valueExists()
{
    writeFile(path(), "[s]\r\nk=\r\nx\r\n");
    const TinifilePlus ini(path());
    QVERIFY(ini.ValueExists(QStringLiteral("S"), QStringLiteral("K")));
    // x has no equals sign, so it is not a key, and section t does not exist.
    QVERIFY(!ini.ValueExists(QStringLiteral("s"), QStringLiteral("x")));
    QVERIFY(!ini.ValueExists(QStringLiteral("t"), QStringLiteral("k")));
}

void TestTinifilePlus::eraseSectionRemovesEveryCopy()
{
    writeFile(path(), "[a]\r\nx=1\r\n[dev]\r\ny=2\r\n[b]\r\nz=3\r\n[DEV]\r\nw=4\r\n");
    TinifilePlus ini(path());
    // The match ignores case, and each copy goes with its header and lines up to the next header,
    // so both [dev] and [DEV] are removed.
    ini.EraseSection(QStringLiteral("Dev"));
    QCOMPARE(readFile(path()), QByteArray("[a]\r\nx=1\r\n[b]\r\nz=3\r\n"));
    QCOMPARE(ini.ReadString(QStringLiteral("dev"), QStringLiteral("y"), QStringLiteral("-")),
             QStringLiteral("-"));
}

void TestTinifilePlus::eraseMissingSectionLeavesFileAlone()
{
    const QByteArray lfFile = "[a]\nx=1\n";
    writeFile(path(), lfFile);
    TinifilePlus ini(path());
    // Nothing matches, so the file is not rewritten: its LF endings survive, and the missing
    // absent.ini is not created.
    ini.EraseSection(QStringLiteral("none"));
    QCOMPARE(readFile(path()), lfFile);
    TinifilePlus(path("absent.ini")).EraseSection(QStringLiteral("none"));
    QVERIFY(!QFile::exists(path("absent.ini")));
}

void TestTinifilePlus::deleteKeyRemovesEveryCopy()
{
    writeFile(path(), "[s]\r\nk=1\r\nj=2\r\nK=3\r\n");
    TinifilePlus ini(path());
    // Every copy is removed, including K, unlike WriteString, which changes only the first.
    ini.DeleteKey(QStringLiteral("s"), QStringLiteral("k"));
    QCOMPARE(readFile(path()), QByteArray("[s]\r\nj=2\r\n"));
    QVERIFY(!ini.ValueExists(QStringLiteral("s"), QStringLiteral("k")));
}

void TestTinifilePlus::readSectionValuesAsReadStringReadsThem()
{
    const QByteArray longValue(3000, 'x');
    writeFile(path(), "[a]\r\nz=0\r\n[S]\r\n k = 1 \r\n; note=2\r\ngarbage\r\nK=3\r\nlong=" + longValue +
                          "\r\n[s]\r\nlater=4\r\n");
    const TinifilePlus ini(path());
    // Only the first copy of the section is read, so later=4 in the second [s] is left out. Keys
    // and values are trimmed, the comment and garbage lines are skipped, k and K are both listed
    // in file order, and the long value is cut as ReadString cuts it.
    const QList<std::pair<QString, QString>> expected{
        {"k", "1"}, {"K", "3"}, {"long", QString(TinifilePlus::kMaxValueLength, u'x')}};
    QCOMPARE(ini.ReadSectionValues(QStringLiteral("s")), expected);
    QCOMPARE(ini.ReadSectionValues(QStringLiteral("missing")), (QList<std::pair<QString, QString>>{}));
}

void TestTinifilePlus::replaceWithSectionReplacesTheWholeFile()
{
    writeFile(path(), "; notes\r\n[Old]\r\nk=1\r\n");
    TinifilePlus ini(path());
    // Reading first fills the object's view with Old, so the check below shows that the
    // replacement also reaches what the object holds.
    QCOMPARE(ini.ReadInteger(QStringLiteral("Old"), QStringLiteral("k"), 0), 1);
    // The section and key names are trimmed and the line breaks become spaces; the comment and the
    // old section are gone from the result.
    ini.ReplaceWithSection(QStringLiteral(" New "), {{"a", "1"}, {" b ", "two\r\nlines"}});
    QCOMPARE(readFile(path()), QByteArray("[New]\r\na=1\r\nb=two  lines\r\n"));
    QCOMPARE(ini.ReadSections(), QStringList{QStringLiteral("New")});
}

void TestTinifilePlus::clearInABatchReplacesTheFileOnce()
{
    writeFile(path(), "; notes\r\n[Old]\r\nk=1\r\n");
    TinifilePlus ini(path());
    // Between BeginUpdate and EndUpdate changes stay in memory, so the disk keeps the old bytes
    // after Clear and after the write.
    ini.BeginUpdate();
    ini.Clear();
    QCOMPARE(readFile(path()), QByteArray("; notes\r\n[Old]\r\nk=1\r\n"));
    ini.WriteString(QStringLiteral("New"), QStringLiteral("a"), QStringLiteral("1"));
    // A refused write inside the batch leaves the old file on disk.
    QVERIFY_THROWS_EXCEPTION(TIniError, ini.WriteString(QStringLiteral("New"), QStringLiteral("b=c"), {}));
    QCOMPARE(readFile(path()), QByteArray("; notes\r\n[Old]\r\nk=1\r\n"));
    // EndUpdate stores the batch once: the cleared file plus the one accepted write, with no trace
    // of the refused key b=c.
    ini.EndUpdate();
    QCOMPARE(readFile(path()), QByteArray("[New]\r\na=1\r\n"));

    // Outside a batch Clear takes effect at once and leaves no content on disk.
    ini.Clear();
    QCOMPARE(readFile(path()), QByteArray());
}

void TestTinifilePlus::cancelledBatchLeavesTheFile()
{
    writeFile(path(), "[s]\r\nk=1\r\n");
    TinifilePlus ini(path());
    ini.BeginUpdate();
    ini.EraseSection(QStringLiteral("s"));
    ini.WriteString(QStringLiteral("t"), QStringLiteral("j"), QStringLiteral("2"));
    // The cancel drops both the batched erase and the write, so the object reads k=1 again and t/j
    // no longer exists.
    ini.CancelUpdate();
    QCOMPARE(readFile(path()), QByteArray("[s]\r\nk=1\r\n"));
    QCOMPARE(ini.ReadInteger(QStringLiteral("s"), QStringLiteral("k"), 0), 1);
    QVERIFY(!ini.ValueExists(QStringLiteral("t"), QStringLiteral("j")));
    // After the cancel, writes go straight to disk again.
    ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("3"));
    QCOMPARE(readFile(path()), QByteArray("[s]\r\nk=3\r\n"));
}

void TestTinifilePlus::replaceWithSectionRefusesBadNamesAndKeepsTheFile_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::newRow("section with bracket") << "a]b" << "k";
    QTest::newRow("empty section") << " " << "k";
    QTest::newRow("key with equals sign") << "s" << "a=b";
    QTest::newRow("key like a comment") << "s" << ";k";
}

void TestTinifilePlus::replaceWithSectionRefusesBadNamesAndKeepsTheFile()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    writeFile(path(), "[s]\r\nk=1\r\n");
    TinifilePlus ini(path());
    // The bad name comes in the second pair, after a good one, so every pair is checked before
    // anything is written.
    QVERIFY_THROWS_EXCEPTION(TIniError,
                             ini.ReplaceWithSection(section, {{"ok", "1"}, {key, "2"}}));
    QCOMPARE(readFile(path()), QByteArray("[s]\r\nk=1\r\n"));
}

void TestTinifilePlus::updateBatchStoresOnceAtEnd()
{
    writeFile(path(), "[s]\r\nk=0\r\n");
    TinifilePlus ini(path());
    ini.BeginUpdate();
    for (int i = 0; i < 100; ++i)
        ini.WriteInteger(QStringLiteral("s"), QStringLiteral("k%1").arg(i), i);
    // Inside the batch the new values can already be read, although the disk still holds only k=0.
    QCOMPARE(ini.ReadInteger(QStringLiteral("s"), QStringLiteral("k99"), -1), 99);
    QCOMPARE(readFile(path()), QByteArray("[s]\r\nk=0\r\n"));
    ini.EndUpdate();
    // The single store at EndUpdate holds 101 keys: the original k plus k0 to k99.
    QCOMPARE(TinifilePlus(path()).ReadSection(QStringLiteral("s")).size(), 101);
}

void TestTinifilePlus::changesByAnotherWriterAreSeen()
{
    // Two objects on one path, each with its own view of the file.
    TinifilePlus first(path());
    TinifilePlus second(path());
    first.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("1"));
    QCOMPARE(second.ReadString(QStringLiteral("s"), QStringLiteral("k"), {}), QStringLiteral("1"));
    // same size, within the same moment: the replaced file is still noticed
    second.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("2"));
    QCOMPARE(first.ReadString(QStringLiteral("s"), QStringLiteral("k"), {}), QStringLiteral("2"));
    // and a write by one never drops the other's keys
    first.WriteString(QStringLiteral("s"), QStringLiteral("j"), QStringLiteral("3"));
    // The file shows that first saw second's k=2 before it added j.
    QCOMPARE(readFile(path()), QByteArray("[s]\r\nk=2\r\nj=3\r\n"));
}

void TestTinifilePlus::garbageFileKeepsItsBytesWhenAKeyIsAdded()
{
    // The 4096 random bytes contain no CR or LF, so they form one long line with no key in it.
    QByteArray garbage(4096, Qt::Uninitialized);
    auto* random = QRandomGenerator::global();
    for (char& c : garbage) {
        do
            c = char(random->bounded(256));
        while (c == '\r' || c == '\n');
    }
    garbage[0] = 'x'; // not a section header
    writeFile(path(), garbage);
    TinifilePlus ini(path());
    QCOMPARE(ini.ReadString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("-")),
             QStringLiteral("-"));
    QCOMPARE(ini.ReadInteger(QStringLiteral("s"), QStringLiteral("k"), 7), 7);
    ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"));
    // With x as its first byte the file has no byte order mark and is read as Windows-1250, where
    // every byte survives the round trip, so the garbage stays byte for byte, followed by a line
    // end and the new section.
    QCOMPARE(readFile(path()), garbage + "\r\n[s]\r\nk=v\r\n");
}

void TestTinifilePlus::unusablePathsGiveDefaultsAndRefuseWrites_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<bool>("readError");
    // Only a path that is a folder gives a read error; a missing parent folder, or a regular file
    // used as the parent, counts as no file.
    QTest::newRow("path is a folder") << "folder" << true;
    QTest::newRow("parent is a regular file") << "plain.txt/test.ini" << false;
    QTest::newRow("parent folder missing") << "missing/test.ini" << false;
}

void TestTinifilePlus::unusablePathsGiveDefaultsAndRefuseWrites()
{
    QFETCH(QString, relativePath);
    QFETCH(bool, readError);
    QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("folder")));
    writeFile(path(QStringLiteral("plain.txt")), "keep");
    TinifilePlus ini(path(relativePath));
    QCOMPARE(ini.ReadString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("-")),
             QStringLiteral("-"));
    QCOMPARE(ini.ReadSections(), QStringList());
    QCOMPARE(!ini.ReadError().isEmpty(), readError);
    // Each path refuses the write with TIniError, and neither the folder nor plain.txt is
    // replaced, as the checks below show.
    QVERIFY_THROWS_EXCEPTION(
        TIniError, ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v")));
    QVERIFY(QFileInfo(path(QStringLiteral("folder"))).isDir());
    QCOMPARE(readFile(path(QStringLiteral("plain.txt"))), QByteArray("keep"));
}

void TestTinifilePlus::readOnlyFolderRefusesWrites()
{
    if (geteuid() == 0)
        QSKIP("root writes into read-only folders");
    writeFile(path(), "[s]\r\nk=1\r\n");
    // Only the folder loses its write permission; the file itself stays writable, yet the write is
    // refused.
    QVERIFY(QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::ExeOwner));
    TinifilePlus ini(path());
    QVERIFY_THROWS_EXCEPTION(
        TIniError, ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("2")));
    // The permission is restored so that the check can read the file and the temporary folder can
    // be removed.
    QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(readFile(path()), QByteArray("[s]\r\nk=1\r\n"));
}

void TestTinifilePlus::unreadableFileIsNeverOverwritten()
{
    if (geteuid() == 0)
        QSKIP("root reads files without read permission");
    writeFile(path(), "[s]\r\nk=1\r\n");
    // With no read permission the object cannot know what the file holds, so it gives the default
    // and reports a read error; the write is then refused, and k=1 stays on disk.
    QVERIFY(QFile::setPermissions(path(), QFile::WriteOwner));
    TinifilePlus ini(path());
    QCOMPARE(ini.ReadString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("-")),
             QStringLiteral("-"));
    QVERIFY(!ini.ReadError().isEmpty());
    QVERIFY_THROWS_EXCEPTION(
        TIniError, ini.WriteString(QStringLiteral("s"), QStringLiteral("j"), QStringLiteral("2")));
    // Read permission comes back only so that readFile can check the bytes.
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(readFile(path()), QByteArray("[s]\r\nk=1\r\n"));
}

// A full disk, made with the file size limit: the write fails part way,
// also for root.
void TestTinifilePlus::failedWriteLeavesOldFileAndOldValues()
{
    const QByteArray old = "[s]\r\nk=old\r\n";
    writeFile(path(), old);
    TinifilePlus ini(path());
    // Reading first puts the old value into the object's view, so the last check can show that the
    // failed write did not change it.
    QCOMPARE(ini.ReadString(QStringLiteral("s"), QStringLiteral("k"), {}), QStringLiteral("old"));

    bool thrown = false;
    {
        // The inner block ends the limit before the checks read the file.
        FileSizeLimit limit(1000);
        QVERIFY(limit.active());
        try {
            // 5000 characters need far more than 1000 bytes, so the write fails part way.
            ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), QString(5000, u'n'));
        } catch (const TIniError&) {
            thrown = true;
        }
    }
    QVERIFY(thrown);
    QCOMPARE(readFile(path()), old);
    // The failed write leaves no other file behind in the folder.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("test.ini")});
    // The object's view also keeps the old value.
    QCOMPARE(ini.ReadString(QStringLiteral("s"), QStringLiteral("k"), {}), QStringLiteral("old"));
}

QTEST_GUILESS_MAIN(TestTinifilePlus)
#include "tst_tinifileplus.moc"
