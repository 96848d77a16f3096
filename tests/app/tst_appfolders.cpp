// Where the program keeps its files: beside itself (a build folder, start.ini)
// or, installed, in the user's own XDG folders, created and seeded from the
// package's data on the first start; and where "Pomoc" finds the manual.
#include "app/AppFolders.h"
#include "app/AppSettings.h"
#include "app/ManualFile.h"
#include "app/UserDataSeed.h"
#include "support/RecordingMessages.h"
#include "util/TinifilePlus.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Copies a folder tree; false on any failure.
bool CopyTree(const QString& from, const QString& to)
{
    // Only files are visited, and their folders are made as needed, so empty folders are not
    // copied.
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(source);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

// Hidden files are included, and the relative paths are sorted so that comparisons do not depend
// on iteration order.
QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

} // namespace

class TestAppFolders : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void installedCopyIsRecognised_data();
    void installedCopyIsRecognised();
    void userBaseFolders_data();
    void userBaseFolders();
    void installedProgramKeepsEverythingInTheUserFolders();
    void secondStartKeepsTheUserFiles();
    void userFolderThatCannotBeMadeEndsTheStart();

    void manualIsFound_data();
    void manualIsFound();

private:
    QString root() const { return tmp->path(); }
    // The programs' folder of an unpacked package, and its share folder.
    QString bin() const { return root() + QStringLiteral("/usr/bin"); }
    // The trailing slash lets callers append "data" directly.
    QString share() const { return root() + QStringLiteral("/usr/share/delvo-cfg/"); }
    void unpackPackageData();
    void pointXdgAt(const QString& home);

    // A new temporary tree is made in init for each test, so no test sees files left by another.
    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<RecordingMessages> messages;
    // The XDG variables the tests change are saved in init and put back in cleanup.
    QByteArray savedConfigHome;
    QByteArray savedDataHome;
};

void TestAppFolders::init()
{
    tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp->isValid());
    // The program folder must exist before any test asks about it.
    QVERIFY(QDir().mkpath(bin()));
    messages = std::make_unique<RecordingMessages>();
    savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    savedDataHome = qgetenv("XDG_DATA_HOME");
}

void TestAppFolders::cleanup()
{
    qputenv("XDG_CONFIG_HOME", savedConfigHome);
    qputenv("XDG_DATA_HOME", savedDataHome);
}

void TestAppFolders::unpackPackageData()
{
    // Copies the build's data folder to where an unpacked package keeps it.
    QVERIFY(CopyTree(QStringLiteral(DELVO_DATA_DIR), share() + QStringLiteral("data")));
}

void TestAppFolders::pointXdgAt(const QString& home)
{
    // Points both XDG bases below home, so settings land under .config and data under
    // .local/share.
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
}

void TestAppFolders::installedCopyIsRecognised_data()
{
    QTest::addColumn<QStringList>("files"); // created below the root
    QTest::addColumn<bool>("installed");
    // Taken together, the rows make a copy count as installed only when the share folder holds
    // devices.xml and there is no start.ini beside the program. dv_id.cfg alone is not enough.
    QTest::newRow("build folder") << QStringList{"usr/bin/translations/delvo_en.qm"} << false;
    QTest::newRow("unpacked package")
        << QStringList{"usr/share/delvo-cfg/data/devices.xml"} << true;
    QTest::newRow("start.ini beside an installed program")
        << QStringList{"usr/share/delvo-cfg/data/devices.xml", "usr/bin/start.ini"} << false;
    QTest::newRow("share folder without the catalogue")
        << QStringList{"usr/share/delvo-cfg/data/devicecfg/dv_id.cfg"} << false;
}

void TestAppFolders::installedCopyIsRecognised()
{
    QFETCH(QStringList, files);
    QFETCH(bool, installed);
    for (const QString& file : files) {
        const QString path = root() + u'/' + file;
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Only the program folder is passed, so the decision rests on the files placed relative to it.
    QCOMPARE(IsInstalledCopy(bin()), installed);
}

void TestAppFolders::userBaseFolders_data()
{
    QTest::addColumn<QString>("configVariable");
    QTest::addColumn<QString>("dataVariable");
    QTest::addColumn<QString>("configHome");
    QTest::addColumn<QString>("dataHome");
    // Unset variables fall back to HOME. Set values get a trailing slash if they lack one and
    // never a doubled one. Relative values are ignored, as if unset.
    QTest::newRow("unset: below HOME") << QString() << QString() << "/home/ola/.config/"
                                       << "/home/ola/.local/share/";
    QTest::newRow("set") << "/srv/cfg"
                         << "/srv/data/"
                         << "/srv/cfg/"
                         << "/srv/data/";
    QTest::newRow("relative paths are not taken") << "cfg"
                                                  << "./data"
                                                  << "/home/ola/.config/"
                                                  << "/home/ola/.local/share/";
}

void TestAppFolders::userBaseFolders()
{
    QFETCH(QString, configVariable);
    QFETCH(QString, dataVariable);
    QFETCH(QString, configHome);
    QFETCH(QString, dataHome);
    // A fresh QProcessEnvironment is empty, so only HOME and the variables inserted here count.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/home/ola"));
    // A null QString in a row means the variable is left out, not set to an empty value.
    if (!configVariable.isNull())
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configVariable);
    if (!dataVariable.isNull())
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataVariable);
    const UserBaseFolders base = UserBaseFoldersFrom(environment);
    QCOMPARE(base.configHome, configHome);
    QCOMPARE(base.dataHome, dataHome);

    // The configuration base holds the settings and profiles files; the data base holds the data,
    // CFG and device description folders.
    const AppFolders folders = UserFolders(QStringLiteral("/usr/bin"), base);
    QCOMPARE(folders.MainSettingsFile, configHome + QStringLiteral("delvo-cfg/DelvoCFG.ini"));
    QCOMPARE(folders.ProfilesFile, configHome + QStringLiteral("delvo-cfg/device.ini"));
    QCOMPARE(folders.DataFolder, dataHome + QStringLiteral("delvo-cfg/"));
    QCOMPARE(folders.CfgFolder, dataHome + QStringLiteral("delvo-cfg/CFG/"));
    QCOMPARE(folders.DeviceCfgFolder, dataHome + QStringLiteral("delvo-cfg/devicecfg/"));
}

// The first start of an installed program: settings and profiles in the
// configuration folder, the package's data copied into the data folder,
// nothing written beside the program or into the package.
void TestAppFolders::installedProgramKeepsEverythingInTheUserFolders()
{
    unpackPackageData();
    const QString home = root() + QStringLiteral("/home");
    pointXdgAt(home);
    // This snapshot of /usr, which includes the program folder, proves later that the start writes
    // nothing into the package or beside the program.
    const QStringList packageFiles = FilesBelow(root() + QStringLiteral("/usr"));

    AppSettings settings([](int) { return true; });
    QVERIFY(settings.OpenSettings(bin()));
    // A successful start records no messages.
    QCOMPARE(messages->messages, QStringList());
    const QString config = home + QStringLiteral("/.config/delvo-cfg/");
    const QString data = home + QStringLiteral("/.local/share/delvo-cfg/");
    QCOMPARE(settings.MainSettings()->FileName(), config + QStringLiteral("DelvoCFG.ini"));
    QCOMPARE(settings.ProfilesIni()->FileName(), config + QStringLiteral("device.ini"));
    QVERIFY(QFileInfo(config + QStringLiteral("DelvoCFG.ini")).isFile());
    // The settings file records the user's data folder as the data folder.
    QCOMPARE(settings.MainSettings()->ReadString(QStringLiteral("options"),
                                                 QStringLiteral("delvofolder"), QString()),
             data);
    QCOMPARE(settings.Folders().CfgFolder, data + QStringLiteral("CFG/"));
    QVERIFY(QFileInfo(data + QStringLiteral("CFG")).isDir());

    // The expected result is the package data plus the seed fingerprint file at the data root, so
    // the seed copies every file and adds only that marker.
    QStringList expected = FilesBelow(share() + QStringLiteral("data"));
    expected.append(QString::fromLatin1(kSeedFingerprintFile));
    expected.sort();
    QCOMPARE(FilesBelow(data), expected);
    QCOMPARE(FilesBelow(root() + QStringLiteral("/usr")), packageFiles);
}

// A profile and an edited description survive a second start after the
// package's data were replaced by a newer copy that brings a new type.
void TestAppFolders::secondStartKeepsTheUserFiles()
{
    unpackPackageData();
    const QString home = root() + QStringLiteral("/home");
    pointXdgAt(home);
    {
        AppSettings first([](int) { return true; });
        QVERIFY(first.OpenSettings(bin()));
        first.ProfilesIni()->WriteString(QStringLiteral("Piec 1"), QStringLiteral("Type"),
                                         QStringLiteral("DT408"));
    }
    const QString data = home + QStringLiteral("/.local/share/delvo-cfg/");
    const QString edited = data + QStringLiteral("devicecfg/DR102.xml");
    QFile description(edited);
    QVERIFY(description.open(QIODevice::Append));
    description.write("<!-- poprawione przez serwis -->\n");
    description.close();
    // The edited bytes are read back now so that the file after the second start can be compared
    // with them.
    const QByteArray editedBytes = [&] {
        QFile f(edited);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // the newer package: another copy of DR102 and a new type
    const QString packageData = share() + QStringLiteral("data/");
    // The newer package replaces one description with different content, adds a new type and adds
    // its entry to the id file.
    QVERIFY(QFile::remove(packageData + QStringLiteral("devicecfg/DR102.xml")));
    QVERIFY(QFile::copy(QStringLiteral(DELVO_DATA_DIR "/devicecfg/DT408.xml"),
                        packageData + QStringLiteral("devicecfg/DR102.xml")));
    QVERIFY(QFile::copy(QStringLiteral(DELVO_DATA_DIR "/devicecfg/DT408.xml"),
                        packageData + QStringLiteral("devicecfg/DT409.xml")));
    TinifilePlus ids(packageData + QStringLiteral("devicecfg/dv_id.cfg"));
    ids.WriteString(QStringLiteral("kod"), QStringLiteral("409"), QStringLiteral("DT409"));

    AppSettings second([](int) { return true; });
    QVERIFY(second.OpenSettings(bin()));
    QCOMPARE(messages->messages, QStringList());
    // The profile written at the first start is still the only section.
    QCOMPARE(second.ProfilesIni()->ReadSections(), QStringList{QStringLiteral("Piec 1")});
    QFile after(edited);
    QVERIFY(after.open(QIODevice::ReadOnly));
    // The user's edited description is not overwritten by the package's different copy.
    QCOMPARE(after.readAll(), editedBytes);
    // The new type is copied and its id entry is merged into the user's id file.
    QVERIFY(QFileInfo(data + QStringLiteral("devicecfg/DT409.xml")).isFile());
    const TinifilePlus userIds(data + QStringLiteral("devicecfg/dv_id.cfg"));
    QCOMPARE(userIds.ReadString(QStringLiteral("kod"), QStringLiteral("409"), QString()),
             QStringLiteral("DT409"));
}

void TestAppFolders::userFolderThatCannotBeMadeEndsTheStart()
{
    unpackPackageData();
    // the configuration home is a file, so nothing can be made below it
    const QString blocked = root() + QStringLiteral("/blocked");
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("XDG_CONFIG_HOME", blocked.toUtf8());
    qputenv("XDG_DATA_HOME", (root() + QStringLiteral("/data")).toUtf8());

    AppSettings settings([](int) { return true; });
    // The failed start returns false, records exactly one message naming the folder it could not
    // make, and leaves no main settings.
    QVERIFY(!settings.OpenSettings(bin()));
    QCOMPARE(messages->messages, QStringList{QStringLiteral("Nie można utworzyć folderu ") +
                                             blocked + QStringLiteral("/delvo-cfg")});
    QVERIFY(!settings.MainSettings());
}

void TestAppFolders::manualIsFound_data()
{
    // An entry is a folder key, optionally followed by ":" and a language that replaces the row's
    // language for that file.
    QTest::addColumn<QStringList>("placed"); // folders holding a manual: app, work, doc
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("found"); // the folder it is found in; empty: none
    QTest::newRow("beside the program") << QStringList{"app"} << "pl"
                                        << "app";
    QTest::newRow("in the working directory") << QStringList{"work"} << "en"
                                              << "work";
    QTest::newRow("in the package's documentation") << QStringList{"doc"} << "pl"
                                                    << "doc";
    // With several places filled, the program folder wins, then the working directory, then the
    // documentation folder.
    QTest::newRow("beside the program comes first") << QStringList{"doc", "work", "app"} << "en"
                                                    << "app";
    QTest::newRow("working directory before the documentation")
        << QStringList{"doc", "work"} << "pl"
        << "work";
    QTest::newRow("nowhere") << QStringList{} << "pl"
                             << "";
    // A manual in another language does not count.
    QTest::newRow("only the other language") << QStringList{"app:en"} << "pl"
                                             << "";
}

void TestAppFolders::manualIsFound()
{
    QFETCH(QStringList, placed);
    QFETCH(QString, language);
    QFETCH(QString, found);
    const QHash<QString, QString> folders{
        {QStringLiteral("app"), bin() + u'/'},
        {QStringLiteral("work"), root() + QStringLiteral("/work/")},
        {QStringLiteral("doc"), root() + QStringLiteral("/usr/share/doc/delvo-cfg/")}};
    for (const QString& place : placed) {
        const QString folder = folders.value(place.section(u':', 0, 0));
        const QString lang = place.contains(u':') ? place.section(u':', 1) : language;
        QVERIFY(QDir().mkpath(folder));
        QFile manual(folder + ManualFileName(lang));
        QVERIFY(manual.open(QIODevice::WriteOnly));
    }
    // The working directory is always made, even in rows that place nothing there.
    QVERIFY(QDir().mkpath(folders.value(QStringLiteral("work"))));

    const QString manual = FindManual(language, bin(), folders.value(QStringLiteral("work")));
    // The expected name is written out in full, so the row also checks what ManualFileName
    // produces. cleanPath removes any doubled separators from the joined path.
    QCOMPARE(manual, found.isEmpty() ? QString()
                                     : QDir::cleanPath(folders.value(found) +
                                                       QStringLiteral("manual_delvo-cfg_") +
                                                       language + QStringLiteral(".pdf")));
}

// Runs the tests with a console application, so no display is needed.
QTEST_GUILESS_MAIN(TestAppFolders)
#include "tst_appfolders.moc"
