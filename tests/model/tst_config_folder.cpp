// Configuration folders: the configuration file's name, the names file
// written beside it (channel sections, then the text parameters by order)
// and reading both back into the parameters, marked changed, with the texts
// the editor's tree shows.
#include "ModelBuilders.h"
#include "support/RecordingMessages.h"

#include "model/ConfigFolder.h"
#include "model/TDevice.h"
#include "util/TextFiles.h"
#include "util/TinifilePlus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Registers ConfigFolderReadStatus as a Qt meta-type so the enum can be held in a QVariant.
Q_DECLARE_METATYPE(ConfigFolderReadStatus)

namespace {

// Passed to every path, save and read call below. When the description gives no default
// configuration name, the configuration file takes this name with ".cfg" added, so "Hala 3.cfg".
const QString kDeviceName = QStringLiteral("Hala 3");

// Reads the file in code page 1250. A read that fails yields the single line "<unreadable>"
// instead of an empty list, so a comparison against the expected lines fails with a visible cause.
QStringList fileLines(const QString& path)
{
    return TextFiles::readLines1250(path).value_or(QStringList{QStringLiteral("<unreadable>")});
}

// An empty result from writeLines1250 means the write succeeded. On failure, QVERIFY records it
// and returns from this helper only, so the calling test goes on.
void writeLines(const QString& path, const QStringList& lines)
{
    QVERIFY(TextFiles::writeLines1250(path, lines).isEmpty());
}

} // namespace

// Every slot gets a fresh fixture from init: a new message recorder, a new temporary folder and a
// new device with one parameter of each kind.
class TestConfigFolder : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, so no test sees files or values left by
    // another.
    void init();

    void configFilePath_data();
    void configFilePath();

    void namesFileLayout();
    void unitsOfAnInstrumentWritingDegreesAsStars();
    void textsOutsideTheCodePageBecomeQuestionMarks();
    void refusedNamesFileKeepsTheOldOne();

    void savesBothFilesAndReadsThemBack();
    void savingOverwritesAfterTheQuestionOnly();
    void withoutNamesFileOnlyTheConfigurationFile();

    void readingAFolderWithoutConfiguration();
    void missingNamesFileGivesDefaults();
    void textThatIsNoNumber_data();
    void textThatIsNoNumber();
    void incompleteConfigurationFile();
    void unreadableNamesFileIsReported();

private:
    // Joins a bare file name to the temporary folder, e.g. "names.ini" becomes "<temp>/names.ini".
    QString path(const QString& name) const { return dir->filePath(name); }
    TParametr* addText(ParType typ, const QString& name, int order, const QString& keyname);

    // Tests compare its messages and questions lists with the exact texts the code under test
    // shows, and setNextAnswer decides the reply to the next question.
    std::unique_ptr<RecordingMessages> messages;
    // QTemporaryDir deletes its folder when destroyed, which happens when the next init replaces
    // it.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TDevice> device;
    // These point into parameters owned by device. They are only valid until init builds the next
    // device, and init reassigns them each time.
    TParametr* setpoint = nullptr;
    TParametr* site = nullptr;
    TParametr* mode = nullptr;
    TParametr* port = nullptr;
    TParametr* webPass = nullptr;
    TParametr* netbios = nullptr;
};

// An instrument of four channels (and one data entry that is no channel),
// one register parameter and one parameter of every names-file kind.
void TestConfigFolder::init()
{
    messages = std::make_unique<RecordingMessages>();
    dir = std::make_unique<QTemporaryDir>();
    device = std::make_unique<TDevice>();
    device->sNameDeviceID = QStringLiteral("T4");
    device->chNames = QStringLiteral("names.ini");
    device->sChan = QStringLiteral("Chan");
    device->sName = QStringLiteral("Name");
    device->sUnit = QStringLiteral("Unit");
    // Four measuring channels T1 to T4. Their title and unit are what the channel sections of the
    // names file hold and what the tree values report.
    for (int n = 1; n <= 4; ++n) {
        TParametr* d = device->AppendDataEntry(ParType::ptMeasure);
        d->Name = QStringLiteral("T") + QString::number(n);
        d->title = QStringLiteral("Kanał ") + QString::number(n);
        d->munit = QStringLiteral("°C");
    }
    // A fifth data entry of hex type. The tests expect it to get neither a channel section nor a
    // tree value, and not to be marked changed on reading.
    device->AppendDataEntry(ParType::ptHex)->Name = QStringLiteral("Status");

    // A register parameter at address 10 holding 250, inside its limits of -1000 to 1000. It
    // travels through the configuration file, not the names file.
    setpoint = addParameter(*device, ParType::ptDigit, QStringLiteral("SP"));
    setLimits(setpoint, -1000, 1000);
    setpoint->adr = 10;
    setpoint->tval.setI(0, 250);

    // The text parameters are created with orders 5, 3, 4, 6 and 1, not in creation order. This
    // way namesFileLayout proves that lines are sorted by order.
    site = addText(ParType::ptIniString, QStringLiteral("Site"), 5, QStringLiteral("Name"));
    site->size = 16;
    site->text = QStringLiteral("Hala");
    // A list of three literals with position 2 chosen. The names file is expected to hold the
    // position "2", not the literal "c".
    mode = addText(ParType::ptIniList, QStringLiteral("Mode"), 3, QStringLiteral("Mode"));
    mode->vallit = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    mode->tval.wr[0] = 2;
    // Limits of 0 to 65535 let the word hold 8080, which textThatIsNoNumber later expects to
    // survive rejected texts.
    port = addText(ParType::ptIniWord, QStringLiteral("Port"), 4, QStringLiteral("Port"));
    setLimits(port, 0, 65535);
    port->tval.wr[0] = 8080;
    webPass = addText(ParType::ptIniPass, QStringLiteral("WebPass"), 6, QStringLiteral("Pass"));
    webPass->text = QStringLiteral("s3cret");
    // Order 1 and its own section EtherNet put this parameter's section before Web in the names
    // file.
    netbios = addText(ParType::ptNetBIOS, QStringLiteral("NB"), 1, QStringLiteral("NetBIOSName"));
    netbios->section = QStringLiteral("EtherNet");
    netbios->text = QStringLiteral("DELVO1");
}

// Each text parameter goes into section Web and starts marked changed. This lets namesFileLayout
// check that writing the names file clears the flag.
TParametr* TestConfigFolder::addText(ParType typ, const QString& name, int order,
                                     const QString& keyname)
{
    TParametr* p = addParameter(*device, typ, name);
    p->order = order;
    p->section = QStringLiteral("Web");
    p->keyname = keyname;
    p->changed = true;
    return p;
}

void TestConfigFolder::configFilePath_data()
{
    QTest::addColumn<QString>("defaultName");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    // An empty default name falls back to kDeviceName plus ".cfg". A given name is kept as it is,
    // upper case included. A trailing separator on the folder does not double the slash.
    QTest::newRow("profile name") << QString() << "/f"
                                  << "/f/Hala 3.cfg";
    QTest::newRow("description's name unchanged") << "DT408.CFG"
                                                  << "/f"
                                                  << "/f/DT408.CFG";
    QTest::newRow("folder with separator") << QString() << "/f/"
                                           << "/f/Hala 3.cfg";
}

void TestConfigFolder::configFilePath()
{
    QFETCH(QString, defaultName);
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    device->sDefaultCfgName = defaultName;
    QCOMPARE(ConfigFilePath(*device, folder, kDeviceName), expected);
    // The names file path is the cleaned join of folder and chNames, e.g. "/f/" and "/names.ini"
    // give "/f/names.ini".
    QCOMPARE(NamesFilePath(*device, folder), QDir::cleanPath(folder + "/names.ini"));
}

// Four channels and maxch 8: eight channel sections, the last four empty;
// then the text lines by order (NB 1, Mode 3, Port 4, Site 5, WebPass 6);
// the list as the chosen position, the password as its text.
void TestConfigFolder::namesFileLayout()
{
    // Blanks around the title and unit of channel 2 show that the writer trims them: "  Kocioł  "
    // is expected as "Kocioł" and " % " as "%".
    device->data[1]->title = QStringLiteral("  Kocioł  ");
    device->data[1]->munit = QStringLiteral(" % ");
    // A channel count of 8 is passed while the device has only 4 channels, so sections 5 to 8 must
    // still be written.
    SaveFileINICFG(*device, path("names.ini"), 8);

    QStringList expected;
    for (int n = 1; n <= 8; ++n) {
        const bool real = n <= 4;
        const QString name = n == 2 ? QStringLiteral("Kocioł") : QStringLiteral("Kanał %1").arg(n);
        const QString unit = n == 2 ? QStringLiteral("%") : QStringLiteral("°C");
        // Channels 5 to 8 get a section with empty Name= and Unit= lines.
        expected << QStringLiteral("[Chan%1]").arg(n)
                 << QStringLiteral("Name=") + (real ? name : QString())
                 << QStringLiteral("Unit=") + (real ? unit : QString());
    }
    expected << "[EtherNet]"
             << "NetBIOSName=DELVO1"
             << "[Web]"
             << "Mode=2"
             << "Port=8080"
             << "Name=Hala"
             << "Pass=s3cret";
    // Blank lines are dropped before comparing, so the check does not depend on spacing between
    // sections.
    QStringList written = fileLines(path("names.ini"));
    written.removeAll(QString());
    QCOMPARE(written, expected);

    // Writing the names file clears the changed flag of each of the five text parameters.
    for (const TParametr* p : {site, mode, port, webPass, netbios})
        QVERIFY2(!p->changed, qPrintable(p->Name));
    QVERIFY(messages->messages.isEmpty());
}

// A names file that cannot be written whole (here a key name the description
// got wrong) leaves the old file as it was, not an emptied one.
void TestConfigFolder::refusedNamesFileKeepsTheOldOne()
{
    // An existing names file whose content must survive the failed save.
    writeLines(path("names.ini"), {"[Chan1]", "Name=Stara"});
    // A key name containing "=" makes SaveFileINICFG throw TIniError.
    site->keyname = QStringLiteral("Na=me");
    QVERIFY_THROWS_EXCEPTION(TIniError, SaveFileINICFG(*device, path("names.ini")));
    // The whole old file is compared, so a truncated or partly rewritten file would fail.
    QCOMPARE(fileLines(path("names.ini")), (QStringList{"[Chan1]", "Name=Stara"}));
}

// Saved as "*C", read back: the parameter holds "*C", the tree shows "°C"
// (only the first star).
void TestConfigFolder::unitsOfAnInstrumentWritingDegreesAsStars()
{
    // With "*" as the device's degree sign, each "°" is written as "*", so "°C°" is saved as
    // "*C*".
    device->degree = QStringLiteral("*");
    device->data[0]->munit = QStringLiteral("°C°");
    SaveConfigFolder(*device, dir->path(), kDeviceName);
    const TinifilePlus names(path("names.ini"));
    QCOMPARE(names.ReadString("Chan1", "Unit", "?"), QStringLiteral("*C*"));

    // The unit is overwritten first, so the check after reading proves the value came from the
    // file.
    device->data[0]->munit = QStringLiteral("x");
    const ConfigFolderReadResult result = ReadConfigFolder(*device, dir->path(), kDeviceName);
    QCOMPARE(result.status, ConfigFolderReadStatus::Read);
    QCOMPARE(device->data[0]->munit, QStringLiteral("*C*"));
    // Tree values go name then unit for each channel. So channel n has its name at index 2n-2 and
    // its unit at 2n-1: index 1 is T1_unit, index 6 is T4_name.
    QCOMPARE(result.treeValues.at(1).key, QStringLiteral("T1_unit"));
    QCOMPARE(result.treeValues.at(1).text, QStringLiteral("°C*"));
}

void TestConfigFolder::textsOutsideTheCodePageBecomeQuestionMarks()
{
    // Ü, Ł, ó and ź exist in code page 1250, but the arrow does not. Only the arrow is expected to
    // become "?".
    site->text = QStringLiteral("Zürich→Łódź");
    // TextParameterLines builds the names-file lines without writing a file. The key "Name" here
    // belongs to Site, whose order 5 is carried into the line.
    const QVector<RparINI> lines = TextParameterLines(*device);
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [](const RparINI& l) { return l.keyname == "Name"; });
    QVERIFY(line != lines.end());
    QCOMPARE(line->value, QStringLiteral("Zürich?Łódź"));
    QCOMPARE(line->order, 5);
}

// The round trip: register values, texts, names and units come back and are
// all marked changed; the network name is not read back.
void TestConfigFolder::savesBothFilesAndReadsThemBack()
{
    // The first save writes both files, and the configuration file is named after kDeviceName.
    SaveConfigFolder(*device, dir->path(), kDeviceName);
    QVERIFY(QFile::exists(path("Hala 3.cfg")));
    QVERIFY(ConfigFolderHoldsConfiguration(*device, dir->path(), kDeviceName));

    // Every value is changed after saving and each changed flag is cleared. Reading must then
    // restore each value and set the flag again, except for the network name.
    setpoint->tval.setI(0, -5);
    site->text = QStringLiteral("x");
    mode->tval.wr[0] = 0;
    port->tval.wr[0] = 1;
    webPass->text.clear();
    netbios->text = QStringLiteral("OTHER");
    device->data[3]->title = QStringLiteral("x");
    for (const auto& p : device->par)
        p->changed = false;

    const ConfigFolderReadResult result = ReadConfigFolder(*device, dir->path(), kDeviceName);
    QCOMPARE(result.status, ConfigFolderReadStatus::Read);
    QVERIFY(messages->messages.isEmpty());
    QCOMPARE(setpoint->val(), 250);
    QCOMPARE(site->text, QStringLiteral("Hala"));
    QCOMPARE(mode->val(), 2);
    // The list parameter's text is set to its position, "2", as the names file stores it.
    QCOMPARE(mode->text, QStringLiteral("2"));
    QCOMPARE(port->val(), 8080);
    QCOMPARE(webPass->text, QStringLiteral("s3cret"));
    QCOMPARE(netbios->text, QStringLiteral("OTHER"));
    QCOMPARE(device->data[3]->title, QStringLiteral("Kanał 4"));
    for (const TParametr* p : {setpoint, site, mode, port, webPass})
        QVERIFY2(p->changed, qPrintable(p->Name));
    // The network name is neither restored ("OTHER" stays) nor marked changed.
    QVERIFY(!netbios->changed);
    for (int i = 0; i < 4; ++i)
        QVERIFY(device->data[std::size_t(i)]->changed);
    QVERIFY2(!device->data[4]->changed, "a data entry that is no channel");
    // Eight tree values: a name and a unit for each of the four channels, and none for the Status
    // entry.
    QCOMPARE(result.treeValues.size(), 8);
    QCOMPARE(result.treeValues.at(6).key, QStringLiteral("T4_name"));
    QCOMPARE(result.treeValues.at(6).text, QStringLiteral("Kanał 4"));
}

// The question comes with its exact texts; "no" leaves the caller to write
// nothing, while the names file itself never asks.
void TestConfigFolder::savingOverwritesAfterTheQuestionOnly()
{
    // Saving first leaves files in the folder, the situation in which the question is asked.
    SaveConfigFolder(*device, dir->path(), kDeviceName);
    messages->setNextAnswer(false);
    QVERIFY(!ConfirmConfigOverwrite());
    // The caption and the question are recorded as one string, with "|" between them.
    QCOMPARE(messages->questions,
             QStringList{"Potwierdź nadpisanie plików|Wybrany folder zawiera już pliki z "
                         "konfiguracją\r\nCzy chcesz je nadpisać?"});

    site->text = QStringLiteral("Nowa");
    // SaveConfigFolder itself overwrites without asking. The question count stays 1, and the new
    // text is in the file.
    SaveConfigFolder(*device, dir->path(), kDeviceName);
    QCOMPARE(TinifilePlus(path("names.ini")).ReadString("Web", "Name", "?"),
             QStringLiteral("Nowa"));
    QCOMPARE(messages->questions.size(), 1);
}

void TestConfigFolder::withoutNamesFileOnlyTheConfigurationFile()
{
    // With no names file name, only the configuration file is written, and NamesFilePath returns
    // an empty path.
    device->chNames.clear();
    SaveConfigFolder(*device, dir->path(), kDeviceName);
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"Hala 3.cfg"});
    QVERIFY(NamesFilePath(*device, dir->path()).isEmpty());

    // Site's text and flag are reset so that the read is shown to leave texts untouched when no
    // names file is configured.
    site->changed = false;
    site->text = QStringLiteral("kept");
    const ConfigFolderReadResult result = ReadConfigFolder(*device, dir->path(), kDeviceName);
    QCOMPARE(result.status, ConfigFolderReadStatus::Read);
    QCOMPARE(site->text, QStringLiteral("kept"));
    QVERIFY(!site->changed);
    QVERIFY(result.treeValues.isEmpty());
    // The configuration file is still read: the register parameter comes back marked changed.
    QVERIFY(setpoint->changed);
}

// Only the names file: "no configuration", and nothing is read.
void TestConfigFolder::readingAFolderWithoutConfiguration()
{
    // Only the names file is written, so the folder lacks "Hala 3.cfg".
    SaveFileINICFG(*device, path("names.ini"));
    site->text = QStringLiteral("kept");
    site->changed = false;

    const ConfigFolderReadResult result = ReadConfigFolder(*device, dir->path(), kDeviceName);
    QCOMPARE(result.status, ConfigFolderReadStatus::NoConfiguration);
    // The message names the device from kDeviceName.
    QCOMPARE(messages->messages, QStringList{"Wybrany folder nie zawiera konfiguracji dla Hala 3"});
    QCOMPARE(site->text, QStringLiteral("kept"));
    QVERIFY(!site->changed && !setpoint->changed);
}

// Every text becomes "?"; the numbers among them complain and keep their
// value; names and units stay; all are marked changed.
void TestConfigFolder::missingNamesFileGivesDefaults()
{
    // Both files are saved, then the names file is removed, leaving only the configuration file.
    SaveConfigFolder(*device, dir->path(), kDeviceName);
    QVERIFY(QFile::remove(path("names.ini")));

    const ConfigFolderReadResult result = ReadConfigFolder(*device, dir->path(), kDeviceName);
    QCOMPARE(result.status, ConfigFolderReadStatus::Read);
    // Mode and Port each give one message because "?" is no number for them. Site and WebPass take
    // "?" silently.
    QCOMPARE(messages->messages,
             (QStringList{"Błędna wartość parametru Mode", "Błędna wartość parametru Port"}));
    for (const TParametr* p : {site, mode, port, webPass}) {
        QCOMPARE(p->text, QStringLiteral("?"));
        QVERIFY(p->changed);
    }
    // The numeric parameters keep their earlier values 2 and 8080, even though their text is now
    // "?".
    QCOMPARE(mode->val(), 2);
    QCOMPARE(port->val(), 8080);
    // Channel names and units keep their values but are still marked changed.
    QCOMPARE(device->data[0]->title, QStringLiteral("Kanał 1"));
    QCOMPARE(device->data[0]->munit, QStringLiteral("°C"));
    QVERIFY(device->data[0]->changed);
}

void TestConfigFolder::textThatIsNoNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<qint64>("value");
    // Decimal text is accepted, with surrounding blanks trimmed. "$10", words and the empty text
    // are rejected. Rejected rows keep 8080, the value init gave the port.
    QTest::newRow("decimal") << "12" << true << qint64(12);
    QTest::newRow("blanks around") << " 7 " << true << qint64(7);
    QTest::newRow("word") << "abc" << false << qint64(8080);
    QTest::newRow("hexadecimal is not decimal") << "$10" << false << qint64(8080);
    QTest::newRow("empty") << "" << false << qint64(8080);
}

void TestConfigFolder::textThatIsNoNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(qint64, value);
    // The text is stored whether or not it parses, and only the numeric value depends on
    // acceptance. Site, a plain text, takes every row.
    QCOMPARE(SetIniParameterText(*port, text), accepted);
    QCOMPARE(port->text, text);
    QCOMPARE(port->val(), value);
    QVERIFY(SetIniParameterText(*site, text));
}

// The configuration file's complaint is shown; what was read stays, and the
// editor must not take the folder as read.
void TestConfigFolder::incompleteConfigurationFile()
{
    // A configuration file with the device's section T4 but no key for SP.
    writeLines(path("Hala 3.cfg"), {"[T4]", "Other=1"});
    // A valid names file, to show that it is still read when the configuration is incomplete.
    SaveFileINICFG(*device, path("names.ini"));
    const ConfigFolderReadResult result = ReadConfigFolder(*device, dir->path(), kDeviceName);
    QCOMPARE(result.status, ConfigFolderReadStatus::Incomplete);
    QCOMPARE(messages->messages.size(), 1);
    QVERIFY2(messages->messages.first().endsWith("Brak parametrów SP"),
             qPrintable(messages->messages.first()));
    // The names file was read despite the incomplete configuration: Site has its saved text and is
    // marked changed.
    QCOMPARE(site->text, QStringLiteral("Hala"));
    QVERIFY(site->changed);
}

void TestConfigFolder::unreadableNamesFileIsReported()
{
    // The configuration file is written directly, so only the names file is at fault.
    device->SaveCfgToFile(path("Hala 3.cfg"));
    QVERIFY(QDir(dir->path()).mkdir("names.ini")); // a folder where the file should be
    const ConfigFolderReadResult result = ReadConfigFolder(*device, dir->path(), kDeviceName);
    // The single message starts with the path of the names file that could not be read.
    QCOMPARE(result.status, ConfigFolderReadStatus::Failed);
    QCOMPARE(messages->messages.size(), 1);
    QVERIFY2(messages->messages.first().startsWith(path("names.ini")),
             qPrintable(messages->messages.first()));
}

// Builds main around a QCoreApplication, so the tests run without a GUI.
QTEST_GUILESS_MAIN(TestConfigFolder)
#include "tst_config_folder.moc"
