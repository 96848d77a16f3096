// delvo-cli against the virtual instrument on every transport: write-config
// prints the review of what the folder changes, --dry-run writes nothing,
// a write saves a snapshot first and writes exactly the reviewed values,
// and `report` writes the commissioning report (its text read back with
// pdftotext holds every parameter the editor's tree shows, with its value).
#include "CliTestSupport.h"
#include "link/SimStateFile.h"
#include "report/PdfText.h"
#include "support/SimProcess.h"

#include "link/TChannel.h"
#include "ui/editor/ParamMarkup.h"
#include "ui/editor/ParamTreeBuilder.h"
#include "ui/editor/ParamTreeModel.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Empty lines are dropped, so a trailing newline does not add an empty element.
QStringList Lines(const QString& text)
{
    return text.split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class TestSafeCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void writeConfigReviewsAndSnapshots_data();
    void writeConfigReviewsAndSnapshots();
    void reportHoldsEveryParameter();

private:
    CliResult cli(const QStringList& arguments) const;
    QString work(const QString& name) const { return workDir.filePath(name); }
    // The simulator keeps rewriting this file, named after the profile, through the --state option
    // given in initTestCase.
    SimStateSnapshot State(const QString& profile) const
    {
        return ReadSimState(work(profile + QStringLiteral(".json")));
    }

    std::unique_ptr<TestDataFolder> data;
    QTemporaryDir workDir;
    CliInstruments instruments;
};

void TestSafeCli::initTestCase()
{
    data = std::make_unique<TestDataFolder>();
    QVERIFY(data->IsValid());
    // each instrument keeps its state in the work folder, for the checks
    const QString started =
        instruments.Start(*data, workDir.path(), [this](const QString& profile) {
            return QStringList{QStringLiteral("--state"), work(profile + QStringLiteral(".json"))};
        });
    // An empty string means every instrument started; otherwise it holds the error.
    QVERIFY2(started.isEmpty(), qPrintable(started));
}

void TestSafeCli::cleanupTestCase()
{
    instruments.Stop();
}

CliResult TestSafeCli::cli(const QStringList& arguments) const
{
    return instruments.Cli(arguments);
}

void TestSafeCli::writeConfigReviewsAndSnapshots_data()
{
    // Each row is one transport, with its profile, the saved config file, a key to change in that
    // file, and the catalogue type.
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("cfgFile");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("type");
    QTest::newRow("RTU") << "Rtu"
                         << "DT408.cfg"
                         << "RlHys1"
                         << "DT408";
    QTest::newRow("Modbus TCP") << "Tcp"
                                << "DT416T.cfg"
                                << "Hi7"
                                << "DT416T";
    QTest::newRow("UDP") << "Udp"
                         << "DA404E.cfg"
                         << "Avg2"
                         << "DA404E";
}

void TestSafeCli::writeConfigReviewsAndSnapshots()
{
    QFETCH(QString, profile);
    QFETCH(QString, cfgFile);
    QFETCH(QString, key);
    QFETCH(QString, type);

    const QString snapshots = data->FilePath(QStringLiteral("snapshots"));
    // Snapshots are cleared for each row so the final count of 1 belongs to this row alone.
    QDir(snapshots).removeRecursively();
    const QString folder = work(profile + QStringLiteral("-cfg"));
    const CliResult saved = cli({"read-config", profile, folder});
    QVERIFY2(saved.exitCode == 0, qPrintable(saved.Describe()));
    const QString cfg = folder + u'/' + cfgFile;
    const int oldValue = IniValue(cfg, key).toInt();
    // Adding 5 makes the value surely differ: an old value of 10 is written back as 15.
    const QString newValue = QString::number(oldValue + 5);
    QVERIFY(SetIniValue(cfg, key, newValue));
    const SimStateSnapshot before = State(profile);
    QVERIFY(before.valid);

    // The review, nothing written.
    const CliResult dry = cli({"write-config", profile, folder, "--dry-run"});
    QVERIFY2(dry.exitCode == 0, qPrintable(dry.Describe()));
    const QStringList lines = Lines(dry.out);
    // Exactly three lines are expected: the count, one indented "name (key): old -> new" line, and
    // the dry-run notice.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("Review of changes: 1"));
    QVERIFY2(lines[1].startsWith(QStringLiteral("  ")) &&
                 lines[1].contains(u'(' + key + QStringLiteral("): ")) &&
                 lines[1].contains(QStringLiteral(" -> ")),
             qPrintable(lines[1]));
    QCOMPARE(lines[2], QStringLiteral("Dry run: nothing was written to the device (--dry-run)"));
    QVERIFY2(dry.err.isEmpty(), qPrintable(dry.err));
    // Either the snapshots folder was never created or it is empty. Both mean no snapshot was
    // taken.
    QVERIFY(!QDir(snapshots).exists() || QDir(snapshots).isEmpty());
    QVERIFY(State(profile).sameInstrumentState(before));

    // The review, the snapshot, exactly the reviewed value written.
    const CliResult written = cli({"write-config", profile, folder});
    QVERIFY2(written.exitCode == 0, qPrintable(written.Describe()));
    const QStringList out = Lines(written.out);
    // The real write prints the same review as the dry run before anything else.
    QCOMPARE(out.mid(0, 2), lines.mid(0, 2));
    QVERIFY2(out[2].startsWith(QStringLiteral("The device state was saved before sending: ")),
             qPrintable(out[2]));
    // section(": ", 1) keeps everything after the first ": ", so the path survives even if it
    // contains one.
    const QString snapshot = out[2].section(QStringLiteral(": "), 1);
    QVERIFY(QFileInfo::exists(snapshot + QStringLiteral("/snapshot.ini")));
    // The snapshot holds the old value, which proves it was taken before the write.
    QCOMPARE(IniValue(snapshot + u'/' + cfgFile, key), QString::number(oldValue));
    QCOMPARE(out[3], QStringLiteral("Parameters written: 1"));
    // The simulator updates its state file on its own schedule, so the change is polled for up to
    // 5 s.
    QTRY_VERIFY_WITH_TIMEOUT(!State(profile).sameInstrumentState(before), 5000);
    // One register changed; the instrument's clock runs on its own.
    TChannel description(0);
    description.sNameDeviceID = type;
    QVERIFY(description.ReadCfgFromXMLFile(QStringLiteral(DELVO_DATA_DIR "/devicecfg/")));
    QSet<int> clock;
    for (const auto& p : description.par) {
        if (p->typ == ParType::ptRTC) {
            // An RTC parameter spans NrOfRej registers starting at adr. All of them are left out
            // of the comparison.
            for (int k = 0; k < p->NrOfRej(); ++k)
                clock.insert(p->adr + k);
        }
    }
    const SimStateSnapshot after = State(profile);
    QStringList differing;
    for (auto it = after.registers.cbegin(); it != after.registers.cend(); ++it) {
        // A register missing from before is read as value()'s default, so it counts as changed
        // unless its new value equals that default.
        if (!clock.contains(it.key()) && before.registers.value(it.key()) != it.value())
            differing << QString::number(it.key());
    }
    QCOMPARE(differing, QStringList{QString::number(description.FindPar(key)->adr)});

    // Written already: nothing to send, no snapshot.
    const CliResult again = cli({"write-config", profile, folder});
    QVERIFY2(again.exitCode == 0, qPrintable(again.Describe()));
    QCOMPARE(Lines(again.out).first(), QStringLiteral("No changes to send"));
    // "No changes to send" means no snapshot was made, so exactly one snapshot folder remains from
    // the second run.
    QCOMPARE(QDir(snapshots).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

void TestSafeCli::reportHoldsEveryParameter()
{
    if (!PdfToolsInstalled())
        QSKIP("pdftotext and pdfinfo (poppler-utils) are not installed");
    // The space in the file name checks that the path is passed through unsplit.
    const QString pdf = work(QStringLiteral("raport tcp.pdf"));
    const CliResult run = cli({"report", "Tcp", pdf, "--technician", "Jan Kowalski", "--note",
                               "Uruchomienie pieca nr 2"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.Describe()));
    // Standard output holds nothing but the path of the written PDF.
    QCOMPARE(Lines(run.out), QStringList{pdf});
    const auto text = PdfText(pdf);
    QVERIFY(text);
    const QString all = Squeezed(*text);
    for (const QString& fact :
         {QStringLiteral("Device commissioning report"), QStringLiteral("Jan Kowalski"),
          QStringLiteral("Uruchomienie pieca nr 2"), QStringLiteral("DT416T")})
        QVERIFY2(all.contains(Squeezed(fact)), qPrintable(fact));

    // The values as the tool lists them (name, title, value).
    const CliResult dump = cli({"dump", "Tcp"});
    QVERIFY2(dump.exitCode == 0, qPrintable(dump.Describe()));
    QHash<QString, QPair<QString, QString>> listed;
    // The first line is the header; each later line gives name, title and value cells.
    for (const QString& line : Lines(dump.out).mid(1)) {
        const QStringList cells = line.split(u'\t');
        listed.insert(cells.value(0), {cells.value(1), cells.value(2)});
    }
    // Every parameter the editor's tree shows is in the report with its value.
    TChannel description(0);
    description.sNameDeviceID = QStringLiteral("DT416T");
    description.lang = QStringLiteral("en");
    QVERIFY(description.ReadCfgFromXMLFile(QStringLiteral(DELVO_DATA_DIR "/devicecfg/")));
    ParamTreeModel tree;
    // The tree is built for the TCP engine in English, matching the Tcp profile's DT416T.
    BuildParamTree(tree, description, tEngineType::etTCP);
    int checked = 0;
    tree.ForEachRow([&](const QModelIndex& row) {
        const TParametr* p = tree.Parameter(row);
        // Rows without a parameter, parameters the dump did not list, date and time kinds, and
        // ptIniPass are skipped.
        if (!p || !listed.contains(p->Name) || ParKinds::DateTime.contains(p->typ) ||
            p->typ == ParType::ptIniPass)
            return;
        const auto& [title, value] = listed.value(p->Name);
        // The title and value are expected next to each other in the report's text, with both
        // sides passed through Squeezed.
        QVERIFY2(all.contains(Squeezed(title + value)), qPrintable(p->Name + u'=' + value));
        ++checked;
    });
    // More than 50 checks are required so an empty tree or a failed dump cannot pass without
    // checking anything.
    QVERIFY(checked > 50);
}

QTEST_GUILESS_MAIN(TestSafeCli)
#include "tst_safe_cli.moc"
