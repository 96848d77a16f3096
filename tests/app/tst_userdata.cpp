// The installed program's own copy of the package's data: the first start
// copies it, a newer package adds what it brings new (files, catalogue
// entries, identification codes, translation lines), and nothing the user
// has is ever replaced.
#include "app/DataFileMerge.h"
#include "app/UserDataSeed.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kXmlHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// With default flags the encoder writes no byte-order mark, so the rows below put the mark in
// front themselves.
QByteArray Utf16Le(const QString& text)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    return encoder.encode(text);
}

} // namespace

class TestUserData : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init before each test function, so every test starts in a new, empty temporary
    // root and no files carry over.
    void init();

    void catalogue_data();
    void catalogue();
    void catalogueThatCannotBeReadStaysAsItIs_data();
    void catalogueThatCannotBeReadStaysAsItIs();
    void identificationTable();
    void translationTable_data();
    void translationTable();

    void firstStartCopiesEverything();
    void startWithTheSamePackageChangesNothing();
    void newerPackageAddsOnlyWhatIsNew();
    void failedSeedIsReportedAndDoneAgain();

private:
    QString path(const QString& name) const { return tmp->filePath(name); }
    void write(const QString& name, const QByteArray& bytes);
    QByteArray read(const QString& name) const;
    // A package data folder and a user data folder below the temporary root.
    QString package() const { return path(QStringLiteral("package/")); }
    QString user() const { return path(QStringLiteral("user/")); }

    // Held by pointer so that init can replace it. By default, the QTemporaryDir it drops removes
    // its folder when destroyed.
    std::unique_ptr<QTemporaryDir> tmp;
};

void TestUserData::init()
{
    tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp->isValid());
}

// Creates the parent folders first, so nested names such as "package/devicecfg/DT408.xml" need no
// set-up. The file is closed when file goes out of scope, before any later read.
void TestUserData::write(const QString& name, const QByteArray& bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path(name)).path()));
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty bytes, so a check against it fails on content.
QByteArray TestUserData::read(const QString& name) const
{
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestUserData::catalogue_data()
{
    QTest::addColumn<QByteArray>("userFile");
    QTest::addColumn<QByteArray>("packageFile");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("added");

    const QByteArray b = "<device type=\"B\" short=\"1\">\n"
                         "    <!-- two interfaces -->\n"
                         "    <interface><RS/><USB/></interface>\n"
                         "  </device>";
    // The package lists types A, B and C. B spans several lines with a comment inside, so the rows
    // show whether a new entry is copied exactly as the package wrote it.
    const QByteArray package = kXmlHead + "<devices>\n  <device type=\"A\"/>\n  " + b +
                               "\n  <device type=\"C\"><interface/></device>\n</devices>\n";
    // The user has A with an attribute of its own, so entries are matched by type alone and A
    // stays as the user wrote it. B and C go in before the end tag, each on a new line indented by
    // two spaces, for 2 added. The user's comment above the root stays.
    QTest::newRow("new entries copied as the package writes them, before the end tag")
        << kXmlHead + "<!-- mine -->\n<devices>\n  <device type=\"A\" short=\"1\"/>\n</devices>\n"
        << package
        << kXmlHead + "<!-- mine -->\n<devices>\n  <device type=\"A\" short=\"1\"/>\n  " + b +
               "\n  <device type=\"C\"><interface/></device>\n</devices>\n"
        << 2;
    // Even in a one-line catalogue each new entry starts a new indented line. No line break is
    // added after the end tag, which had none.
    QTest::newRow("a catalogue on one line")
        << QByteArray("<devices><device type=\"C\"/></devices>") << package
        << "<devices><device type=\"C\"/>\n  <device type=\"A\"/>\n  " + b + "\n</devices>" << 2;
    // The byte-order mark before the declaration survives the rewrite.
    QTest::newRow("byte-order mark kept")
        << "\xEF\xBB\xBF" + kXmlHead + "<devices>\n</devices>\n"
        << kXmlHead + "<devices><device type=\"A\"/></devices>"
        << "\xEF\xBB\xBF" + kXmlHead + "<devices>\n  <device type=\"A\"/>\n</devices>\n"
        << 1;
    const QByteArray complete = kXmlHead + "<devices>\n  <device type=\"B\"/>\n  <device "
                                           "type=\"A\"/>\n  <device type=\"C\"/>\n</devices>\n";
    // The user already has all three types in another order. Order does not count, so the file
    // stays byte for byte and 0 are added.
    QTest::newRow("nothing new: not a byte changed") << complete << package << complete << 0;
}

void TestUserData::catalogue()
{
    QFETCH(QByteArray, userFile);
    QFETCH(QByteArray, packageFile);
    QFETCH(QByteArray, expected);
    QFETCH(int, added);
    write(QStringLiteral("user.xml"), userFile);
    write(QStringLiteral("package.xml"), packageFile);
    const MergeOutcome outcome =
        MergeCatalogue(path(QStringLiteral("package.xml")), path(QStringLiteral("user.xml")));
    QCOMPARE(outcome.error, QString());
    QCOMPARE(outcome.added, added);
    QCOMPARE(read(QStringLiteral("user.xml")), expected);
}

void TestUserData::catalogueThatCannotBeReadStaysAsItIs_data()
{
    QTest::addColumn<QByteArray>("userFile");
    // A declared encoding other than UTF-8, an unclosed element, bytes that are not valid UTF-8
    // and an empty file are each expected to stop the merge.
    QTest::newRow("another encoding")
        << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<devices>\n</devices>\n");
    QTest::newRow("not well-formed")
        << QByteArray("<devices>\n  <device type=\"A\">\n</devices>\n");
    QTest::newRow("not UTF-8") << QByteArray("<devices><!-- \xB3\xF3 --></devices>");
    QTest::newRow("empty") << QByteArray();
}

void TestUserData::catalogueThatCannotBeReadStaysAsItIs()
{
    QFETCH(QByteArray, userFile);
    write(QStringLiteral("user.xml"), userFile);
    write(QStringLiteral("package.xml"), "<devices><device type=\"A\"/></devices>");
    const MergeOutcome outcome =
        MergeCatalogue(path(QStringLiteral("package.xml")), path(QStringLiteral("user.xml")));
    // Each such case reports an error, adds nothing and leaves the user's bytes untouched.
    QVERIFY(!outcome.error.isEmpty());
    QCOMPARE(outcome.added, 0);
    QCOMPARE(read(QStringLiteral("user.xml")), userFile);
}

// Codes the user lacks are added; a code the user renamed keeps the user's name.
void TestUserData::identificationTable()
{
    // The user's 408 differs from the package's, and a comment line follows it. The expected file
    // keeps both, then appends 102 and -24556 in the package's order with CR LF line ends, for 2
    // added.
    write(QStringLiteral("user.cfg"), "[kod]\r\n408=DT408-serwis\r\n; moje\r\n");
    write(QStringLiteral("package.cfg"), "[kod]\r\n102=DR102\r\n408=DT408\r\n-24556=DT416T\r\n");
    const MergeOutcome outcome =
        MergeIdTable(path(QStringLiteral("package.cfg")), path(QStringLiteral("user.cfg")));
    QCOMPARE(outcome.error, QString());
    QCOMPARE(outcome.added, 2);
    QCOMPARE(read(QStringLiteral("user.cfg")),
             QByteArray("[kod]\r\n408=DT408-serwis\r\n; moje\r\n102=DR102\r\n-24556=DT416T\r\n"));
}

// Lines are key;translation pairs matched on the key. The user's "Piec;Oven" keeps its own
// translation, so only the package's other two lines are added. They are written in the encoding
// of the user's file, with CR LF.
void TestUserData::translationTable_data()
{
    QTest::addColumn<QByteArray>("userFile");
    QTest::addColumn<QByteArray>("expected");
    // the package's table is Windows-1250: "Kanał;Channel", "Piec;Furnace", "Stan;State"
    QTest::newRow("Windows-1250 with CR LF")
        << QByteArray("Piec;Oven\r\n")
        << QByteArray("Piec;Oven\r\nKana\xB3;Channel\r\nStan;State\r\n");
    // A last line without a line break gets one before the first added line.
    QTest::newRow("last line without a line break")
        << QByteArray("Piec;Oven") << QByteArray("Piec;Oven\r\nKana\xB3;Channel\r\nStan;State\r\n");
    QTest::newRow("UTF-8 with its mark")
        << QByteArray("\xEF\xBB\xBFPiec;Oven\r\n")
        << QByteArray("\xEF\xBB\xBFPiec;Oven\r\nKana\xC5\x82;Channel\r\nStan;State\r\n");
    // The user's only key here is "P", which matches none of the package's keys, so all three
    // package lines are added. The user's LF line end stays, while the added lines use CR LF.
    QTest::newRow("UTF-16 little-endian with its mark")
        << "\xFF\xFE" + Utf16Le(QStringLiteral("P;x\n"))
        << "\xFF\xFE" +
               Utf16Le(QStringLiteral("P;x\nKanał;Channel\r\nPiec;Furnace\r\nStan;State\r\n"));
}

void TestUserData::translationTable()
{
    QFETCH(QByteArray, userFile);
    QFETCH(QByteArray, expected);
    write(QStringLiteral("user.txt"), userFile);
    write(QStringLiteral("package.txt"), "Kana\xB3;Channel\r\nPiec;Furnace\r\nStan;State\r\n");
    const MergeOutcome outcome = MergeTranslationTable(path(QStringLiteral("package.txt")),
                                                       path(QStringLiteral("user.txt")));
    QCOMPARE(outcome.error, QString());
    QCOMPARE(read(QStringLiteral("user.txt")), expected);
}

// An empty user folder takes every package file. added lists them relative to the package folder,
// here devicecfg/DT408.xml ahead of devices.xml, and the fingerprint file marks the seed as done.
void TestUserData::firstStartCopiesEverything()
{
    write(QStringLiteral("package/devices.xml"), "<devices/>");
    write(QStringLiteral("package/devicecfg/DT408.xml"), "<DT408/>");
    const SeedOutcome outcome = SeedUserData(package(), user());
    QCOMPARE(outcome.failedPath, QString());
    QCOMPARE(outcome.added, (QStringList{"devicecfg/DT408.xml", "devices.xml"}));
    QCOMPARE(read(QStringLiteral("user/devicecfg/DT408.xml")), QByteArray("<DT408/>"));
    QVERIFY(QFileInfo::exists(user() + QLatin1String(kSeedFingerprintFile)));
}

// On the second start with the same package, the user's edit survives and the file the user
// deleted is not brought back. Nothing is added.
void TestUserData::startWithTheSamePackageChangesNothing()
{
    write(QStringLiteral("package/devicecfg/DT408.xml"), "<DT408/>");
    write(QStringLiteral("package/devicecfg/DR102.xml"), "<DR102/>");
    QCOMPARE(SeedUserData(package(), user()).added.size(), 2);
    write(QStringLiteral("user/devicecfg/DT408.xml"), "<DT408 edited/>");
    QVERIFY(QFile::remove(user() + QStringLiteral("devicecfg/DR102.xml")));

    const SeedOutcome outcome = SeedUserData(package(), user());
    QCOMPARE(outcome.added, QStringList());
    QCOMPARE(read(QStringLiteral("user/devicecfg/DT408.xml")), QByteArray("<DT408 edited/>"));
    // a description the user removed stays removed until a newer package
    QVERIFY(!QFileInfo::exists(user() + QStringLiteral("devicecfg/DR102.xml")));
}

void TestUserData::newerPackageAddsOnlyWhatIsNew()
{
    write(QStringLiteral("package/devices.xml"),
          "<devices>\n  <device type=\"DT408\"/>\n</devices>\n");
    write(QStringLiteral("package/devicecfg/dv_id.cfg"), "[kod]\r\n408=DT408\r\n");
    write(QStringLiteral("package/devicecfg/DT408.xml"), "<DT408/>");
    QCOMPARE(SeedUserData(package(), user()).failedPath, QString());
    write(QStringLiteral("user/devicecfg/DT408.xml"), "<DT408 edited/>");

    // the newer package changes DT408 and brings DT409
    write(QStringLiteral("package/devicecfg/DT408.xml"), "<DT408 v2/>");
    write(QStringLiteral("package/devicecfg/DT409.xml"), "<DT409/>");
    write(QStringLiteral("package/devices.xml"),
          "<devices>\n  <device type=\"DT408\"/>\n  <device type=\"DT409\"/>\n</devices>\n");
    write(QStringLiteral("package/devicecfg/dv_id.cfg"), "[kod]\r\n408=DT408\r\n409=DT409\r\n");

    const SeedOutcome outcome = SeedUserData(package(), user());
    QCOMPARE(outcome.failedPath, QString());
    // Only DT409's description is new as a file. DT408 keeps the user's edit although the package
    // changed it. The catalogue and the code table gain entries and are reported under extended,
    // not added.
    QCOMPARE(outcome.added, QStringList{"devicecfg/DT409.xml"});
    QCOMPARE(outcome.extended, (QStringList{"devicecfg/dv_id.cfg", "devices.xml"}));
    QCOMPARE(read(QStringLiteral("user/devicecfg/DT408.xml")), QByteArray("<DT408 edited/>"));
    QCOMPARE(read(QStringLiteral("user/devicecfg/DT409.xml")), QByteArray("<DT409/>"));
    QCOMPARE(
        read(QStringLiteral("user/devices.xml")),
        QByteArray(
            "<devices>\n  <device type=\"DT408\"/>\n  <device type=\"DT409\"/>\n</devices>\n"));
    QCOMPARE(read(QStringLiteral("user/devicecfg/dv_id.cfg")),
             QByteArray("[kod]\r\n408=DT408\r\n409=DT409\r\n"));
}

// A plain file where the devicecfg folder must go makes the seed fail.
void TestUserData::failedSeedIsReportedAndDoneAgain()
{
    write(QStringLiteral("package/devices.xml"), "<devices/>");
    write(QStringLiteral("package/devicecfg/DT408.xml"), "<DT408/>");
    // a file where the descriptions' folder belongs
    write(QStringLiteral("user/devicecfg"), "in the way");

    const SeedOutcome failed = SeedUserData(package(), user());
    QCOMPARE(failed.failedPath, user() + QStringLiteral("devicecfg"));
    // No fingerprint is written, so the next start treats the package as not yet seeded and tries
    // again. Once the obstacle is removed, it copies everything as a first start would.
    QVERIFY(!QFileInfo::exists(user() + QLatin1String(kSeedFingerprintFile)));

    QVERIFY(QFile::remove(user() + QStringLiteral("devicecfg")));
    const SeedOutcome again = SeedUserData(package(), user());
    QCOMPARE(again.failedPath, QString());
    QCOMPARE(again.added, (QStringList{"devicecfg/DT408.xml", "devices.xml"}));
}

QTEST_GUILESS_MAIN(TestUserData)
#include "tst_userdata.moc"
