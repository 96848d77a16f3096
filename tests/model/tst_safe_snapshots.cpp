// Snapshots and configuration folders apart from the instrument: the values
// held apart from a device (and put back), snapshot folders named by
// instrument, type and time, the newest 50 kept, what changed since a
// snapshot, and folders found by the type they record (opened without an
// instrument, refused for another type).
#include "model/DeviceValues.h"
#include "model/OfflineConfig.h"
#include "model/Snapshots.h"
#include "model/TDevice.h"
#include "support/RecordingMessages.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using Edit = std::function<void(TDevice&)>;
// Lets a data column carry an edit function, which each changedSince row applies to the loaded
// device.
Q_DECLARE_METATYPE(Edit)

namespace {

// The folder of device descriptions, built from a path macro given at build time.
const QString kDescriptions = QStringLiteral(DELVO_DATA_DIR "/devicecfg/");
// A fixed time, so folder names and recorded times can be compared exactly.
const QDateTime kTime(QDate(2024, 5, 14), QTime(10, 31, 7));

std::unique_ptr<TDevice> Loaded(const QString& type)
{
    auto device = std::make_unique<TDevice>();
    device->sNameDeviceID = type;
    device->lang = QStringLiteral("pl");
    // Reads the description of the given type with every kind allowed. Returns nullptr on failure,
    // which each test checks with QVERIFY before going on.
    if (!device->ReadDeviceFromXML(kDescriptions, ParTypeSet::all()))
        return nullptr;
    return device;
}

// Another value within the limits.
void Change(TDevice& device, const char* name)
{
    TParametr* p = device.FindPar(QLatin1String(name));
    // Jumps to the other end of the range, so the value differs unless min equals max. The changed
    // mark imitates a user edit.
    p->setVal(p->val() == p->max() ? p->min() : p->max());
    p->changed = true;
}

QStringList FilesIn(const QString& folder)
{
    // Returns files only, sorted by name, so the expected list has a fixed order.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestSafeSnapshots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void scopedValuesComeBack();
    void sameUnit_data();
    void sameUnit();
    void fileNameSafe_data();
    void fileNameSafe();

    void snapshotSavesTheValuesAsRead();
    void equalSnapshotIsNotRepeated();
    void newestFiftyKeptPerInstrument();
    void unfinishedSnapshotsAreNotListed();
    void changedSince_data();
    void changedSince();

    void configurationsFoundByType();
    void offlineOpeningTakesTheRecordedType();
    void anotherTypeIsRefused();

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestSafeSnapshots::initTestCase()
{
    // Switched once for the whole run, so the translated labels and refusal messages match the
    // Polish text the tests expect.
    SwitchLanguage(QStringLiteral("pl"));
}

void TestSafeSnapshots::init()
{
    // A new temporary folder for each test and row; the previous one goes away when the pointer is
    // replaced.
    dir_ = std::make_unique<QTemporaryDir>();
}

void TestSafeSnapshots::scopedValuesComeBack()
{
    auto device = Loaded(QStringLiteral("DT408"));
    QVERIFY(device);
    const DeviceValues original = DeviceValues::Capture(*device);
    Change(*device, "Hi2");
    device->data[0]->title = QStringLiteral("Piec");
    device->data[0]->changed = true;
    const DeviceValues edited = DeviceValues::Capture(*device);
    try {
        // For the scope's lifetime the device holds the original values, with changed marks
        // cleared; leaving the scope, even by an exception, puts back the device's own values and
        // marks.
        const ScopedDeviceValues scope(*device, original);
        QVERIFY(scope.Applied());
        QCOMPARE(device->FindPar(QStringLiteral("Hi2"))->val(),
                 original.par[device->IndexOfPar(QStringLiteral("Hi2"))].tval.i(0));
        QVERIFY(!device->FindPar(QStringLiteral("Hi2"))->changed);
        throw std::runtime_error("a writer failing in the middle");
    } catch (const std::runtime_error&) {
    }
    const DeviceValues after = DeviceValues::Capture(*device);
    // After the exception the edited Hi2, its mark and the channel title are all back.
    QCOMPARE(after.par[device->IndexOfPar(QStringLiteral("Hi2"))].shown,
             edited.par[device->IndexOfPar(QStringLiteral("Hi2"))].shown);
    QVERIFY(device->FindPar(QStringLiteral("Hi2"))->changed);
    QCOMPARE(device->data[0]->title, QStringLiteral("Piec"));
    QVERIFY(device->data[0]->changed);

    // Values of another shape are not put in at all.
    auto other = Loaded(QStringLiteral("DT416T"));
    QVERIFY(other);
    const ScopedDeviceValues wrongShape(*device, DeviceValues::Capture(*other));
    // Values captured from a description of another type don't fit this device's tables, so
    // nothing is applied and the title stays.
    QVERIFY(!wrongShape.Applied());
    QCOMPARE(device->data[0]->title, QStringLiteral("Piec"));
}

void TestSafeSnapshots::sameUnit_data()
{
    QTest::addColumn<QString>("degree");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("blanks around") << "°"
                                   << " bar "
                                   << "bar" << true;
    // A star matches the degree sign only when the device's degree is itself "*". Blanks around a
    // unit are ignored, and different units never match.
    QTest::newRow("a star where degrees are written as stars") << "*"
                                                               << "*C"
                                                               << "°C" << true;
    QTest::newRow("a star where degrees are degrees") << "°"
                                                      << "*C"
                                                      << "°C" << false;
    QTest::newRow("another unit") << "*"
                                  << "°C"
                                  << "°F" << false;
}

void TestSafeSnapshots::sameUnit()
{
    QFETCH(QString, degree);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    TDevice device;
    device.degree = degree;
    QCOMPARE(SameUnit(device, a, b), same);
    // Checked both ways round, because the result must not depend on argument order.
    QCOMPARE(SameUnit(device, b, a), same);
}

void TestSafeSnapshots::fileNameSafe_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("safe");
    QTest::newRow("letters, digits and blanks kept") << "Kotłownia 2"
                                                     << "Kotłownia 2";
    QTest::newRow("separators replaced") << "Hala/3\\B:*?"
                                         << "Hala_3_B___";
    // Only the first dot is replaced, which is enough to keep the name from starting with a dot.
    QTest::newRow("no hidden file") << "..ukryty"
                                    << "_.ukryty";
    // Blanks only give "_", never an empty name.
    QTest::newRow("empty") << "  "
                           << "_";
    QTest::newRow("cut to sixty") << QString(80, u'x') << QString(60, u'x');
}

void TestSafeSnapshots::fileNameSafe()
{
    QFETCH(QString, text);
    QFETCH(QString, safe);
    QCOMPARE(FileNameSafe(text), safe);
}

void TestSafeSnapshots::snapshotSavesTheValuesAsRead()
{
    auto device = Loaded(QStringLiteral("DT408"));
    QVERIFY(device);
    const DeviceValues asRead = DeviceValues::Capture(*device);
    const int hi2 = device->IndexOfPar(QStringLiteral("Hi2"));
    Change(*device, "Hi2");
    const QString edited = device->FindPar(QStringLiteral("Hi2"))->vals();

    SnapshotStore store(dir_->filePath(QStringLiteral("snapshots")));
    // The snapshot takes the values captured before the edit, not the device's current ones.
    const auto taken = store.Take(*device, asRead, QStringLiteral("Kotłownia/1"),
                                  SnapshotReason::BeforeFactoryRestore, kTime);
    QVERIFY2(taken.snapshot, qPrintable(taken.error));
    QVERIFY(taken.created);
    // The folder name is the instrument made safe ("/" becomes "_"), then the type and the time.
    QCOMPARE(QFileInfo(taken.snapshot->folder).fileName(),
             QStringLiteral("Kotłownia_1_DT408_2024-05-14_10-31-07"));
    QCOMPARE(FilesIn(taken.snapshot->folder),
             (QStringList{"DT408.cfg", "nazwy.ini", "snapshot.ini"}));
    QCOMPARE(taken.snapshot->instrument, QStringLiteral("Kotłownia/1"));
    QCOMPARE(taken.snapshot->type, QStringLiteral("DT408"));
    QCOMPARE(taken.snapshot->time, kTime);
    QCOMPARE(taken.snapshot->reason, SnapshotReason::BeforeFactoryRestore);
    // The file holds the value as read; the device keeps its edit and mark.
    const TParametr* p = device->FindPar(QStringLiteral("Hi2"));
    // The cfg key for Hi2 sits in a section named after the type, and it must equal word 0 as
    // read, taken as signed 16-bit; the 99999 default would show up if the key were missing.
    QCOMPARE(TinifilePlus(QDir(taken.snapshot->folder).filePath(QStringLiteral("DT408.cfg")))
                 .ReadInteger(QStringLiteral("DT408"), QStringLiteral("Hi2"), 99999),
             int(qint16(asRead.par[hi2].tval.wr[0])));
    QCOMPARE(p->vals(), edited);
    QVERIFY(p->changed);

    const QVector<SnapshotInfo> listed = store.List(QStringLiteral("Kotłownia/1"));
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed[0].folder, taken.snapshot->folder);
    // List matches the instrument text exactly, not the safe form used in folder names.
    QVERIFY(store.List(QStringLiteral("Kotłownia_1")).isEmpty()); // names are exact
}

void TestSafeSnapshots::equalSnapshotIsNotRepeated()
{
    auto device = Loaded(QStringLiteral("DT416T"));
    QVERIFY(device);
    DeviceValues asRead = DeviceValues::Capture(*device);
    SnapshotStore store(dir_->path());
    const auto first =
        store.Take(*device, asRead, QStringLiteral("A"), SnapshotReason::BeforeSend, kTime);
    // Equal values are not stored again, even a minute later: no folder is created and the
    // existing one is returned.
    const auto again = store.Take(*device, asRead, QStringLiteral("A"), SnapshotReason::BeforeSend,
                                  kTime.addSecs(60));
    QVERIFY(first.created);
    QVERIFY(!again.created);
    QCOMPARE(again.snapshot->folder, first.snapshot->folder);
    Change(*device, "Hi1");
    asRead = DeviceValues::Capture(*device);
    const auto changed = store.Take(*device, asRead, QStringLiteral("A"),
                                    SnapshotReason::BeforeSend, kTime.addSecs(60));
    QVERIFY(changed.created);
    QCOMPARE(store.List(QStringLiteral("A")).size(), 2);
}

void TestSafeSnapshots::newestFiftyKeptPerInstrument()
{
    auto device = Loaded(QStringLiteral("DT416T"));
    QVERIFY(device);
    SnapshotStore store(dir_->path());
    QVERIFY(store
                .Take(*device, DeviceValues::Capture(*device), QStringLiteral("B"),
                      SnapshotReason::BeforeSend, kTime)
                .created);
    TParametr* counter = device->FindPar(QStringLiteral("Hi1"));
    // Each of the 52 snapshots has a different Hi1 value and a time one second later, so none is
    // skipped as equal.
    for (int n = 1; n <= 52; ++n) {
        counter->setVal(n);
        const auto taken = store.Take(*device, DeviceValues::Capture(*device), QStringLiteral("A"),
                                      SnapshotReason::BeforeSend, kTime.addSecs(n));
        QVERIFY2(taken.created, qPrintable(taken.error));
    }
    const QVector<SnapshotInfo> kept = store.List(QStringLiteral("A"));
    QCOMPARE(kept.size(), SnapshotStore::kKeptPerInstrument);
    // List puts the newest first. Of 52 taken, the kept number remains, so the snapshots at +1 s
    // and +2 s are removed.
    QCOMPARE(kept.first().time, kTime.addSecs(52));
    QCOMPARE(kept.last().time, kTime.addSecs(3));
    QCOMPARE(store.List(QStringLiteral("B")).size(), 1); // another instrument's are its own
}

void TestSafeSnapshots::unfinishedSnapshotsAreNotListed()
{
    SnapshotStore store(dir_->path());
    QDir root(dir_->path());
    QVERIFY(root.mkpath(QStringLiteral("A_DT408_2024-05-14_10-31-07.part")));
    // Neither a ".part" folder nor a folder without snapshot.ini counts as a snapshot.
    QVERIFY(root.mkpath(QStringLiteral("A_DT408_2024-05-14_10-31-08"))); // no snapshot.ini
    QVERIFY(store.List(QStringLiteral("A")).isEmpty());
}

void TestSafeSnapshots::changedSince_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QStringList>("changed");
    QTest::newRow("nothing") << Edit([](TDevice&) {}) << QStringList();
    QTest::newRow("a number and a choice") << Edit([](TDevice& d) {
        Change(d, "Hi2");
        Change(d, "Flt2");
    }) << QStringList{"Koniec skali wejścia analogowego (Hi2)", "Filtr cyfrowy (Flt2)"};
    // Channel labels count from one, so data[2] is reported as channel 3.
    QTest::newRow("a channel's name")
        << Edit([](TDevice& d) { d.data[2]->title = QStringLiteral("Piec"); })
        << QStringList{"Kanał 3: nazwa"};
    // A star written in place of the degree is not reported as a change.
    QTest::newRow("a unit written with the degree as a star")
        << Edit([](TDevice& d) { d.data[0]->munit = QStringLiteral("*C"); }) << QStringList();
}

void TestSafeSnapshots::changedSince()
{
    QFETCH(Edit, edit);
    QFETCH(QStringList, changed);
    auto device = Loaded(QStringLiteral("DT408"));
    QVERIFY(device);
    SnapshotStore store(dir_->path());
    const auto taken = store.Take(*device, DeviceValues::Capture(*device), QStringLiteral("A"),
                                  SnapshotReason::BeforeSend, kTime);
    QVERIFY(taken.snapshot);
    edit(*device);
    const DeviceValues now = DeviceValues::Capture(*device);
    RecordingMessages messages;
    // Returns a list when the comparison works; the checks below require it to record no message
    // and to leave the device with the same tables and units it had before the call.
    const auto since = ChangedSince(*device, now, *taken.snapshot);
    QVERIFY(since);
    // The joined list is printed on failure, showing what was found in place of the expected
    // labels.
    QVERIFY2(*since == changed, qPrintable(since->join(u'|')));
    QVERIFY(messages.messages.isEmpty()); // compared quietly
    QCOMPARE(DeviceValues::Capture(*device).par.size(), now.par.size());
    QCOMPARE(device->data[0]->munit, now.data[0].munit); // the device's own values back
}

void TestSafeSnapshots::configurationsFoundByType()
{
    auto dt408 = Loaded(QStringLiteral("DT408"));
    auto dt416 = Loaded(QStringLiteral("DT416T"));
    QVERIFY(dt408 && dt416);
    const QString both = dir_->filePath(QStringLiteral("both"));
    const QString only416 = dir_->filePath(QStringLiteral("only416"));
    QDir().mkpath(both);
    QDir().mkpath(only416);
    SaveConfigFolder(*dt408, both, QStringLiteral("Hala"));
    SaveConfigFolder(*dt416, both, QStringLiteral("Hala"));
    SaveConfigFolder(*dt416, only416, QStringLiteral("Piec"));

    // One folder can hold configurations of two types, and both are found.
    const QVector<FolderConfiguration> found = FindConfigurations(both);
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[0].type, QStringLiteral("DT408"));
    QCOMPARE(found[1].type, QStringLiteral("DT416T"));
    QCOMPARE(ConfigurationFor(*dt408, both).match, FolderMatch::Matches);
    QCOMPARE(ConfigurationFor(*dt408, both).configuration.cfgFile, found[0].cfgFile);

    // A folder that holds only another type gives OtherType along with the types it does hold.
    const FolderChoice other = ConfigurationFor(*dt408, only416);
    QCOMPARE(other.match, FolderMatch::OtherType);
    QCOMPARE(other.otherTypes, QStringList{QStringLiteral("DT416T")});
    QCOMPARE(
        RefusalMessage(*dt408, other),
        QStringLiteral("Wybrany folder zawiera konfigurację urządzenia innego typu: DT416T.\r\n"
                       "Podłączone urządzenie jest typu DT408."));
    // This subfolder is never created, so no configuration can be found in it.
    const FolderChoice none = ConfigurationFor(*dt408, dir_->filePath(QStringLiteral("empty")));
    QCOMPARE(none.match, FolderMatch::NoConfiguration);
    QCOMPARE(RefusalMessage(*dt408, none),
             QStringLiteral("Wybrany folder nie zawiera konfiguracji dla DT408"));
}

void TestSafeSnapshots::offlineOpeningTakesTheRecordedType()
{
    auto saved = Loaded(QStringLiteral("DT416T"));
    QVERIFY(saved);
    Change(*saved, "Hi2");
    saved->data[1]->title = QStringLiteral("Suszarnia");
    const QString folder = dir_->path();
    SaveConfigFolder(*saved, folder, QStringLiteral("Piec"));

    const QVector<FolderConfiguration> found = FindConfigurations(folder);
    QCOMPARE(found.size(), 1);
    // deviceName is the name fixed in the description, not the "Piec" label given when saving.
    QCOMPARE(found[0].deviceName, QStringLiteral("DT416T")); // the description's fixed name
    RecordingMessages messages;
    TDevice device;
    // Reads the description for the recorded type into a blank device, then the saved values and
    // channel titles.
    QVERIFY(
        OpenOfflineConfiguration(device, kDescriptions, found[0], folder, QStringLiteral("pl")));
    QCOMPARE(device.sNameDeviceID, QStringLiteral("DT416T"));
    QCOMPARE(device.FindPar(QStringLiteral("Hi2"))->vals(),
             saved->FindPar(QStringLiteral("Hi2"))->vals());
    QCOMPARE(device.data[1]->title, QStringLiteral("Suszarnia"));
    for (const auto& p : device.par)
        QVERIFY2(!p->changed, qPrintable(p->Name)); // as saved: nothing to send yet
    QVERIFY(messages.messages.isEmpty());

    // A type without a description is told, and nothing is opened.
    FolderConfiguration unknown = found[0];
    unknown.type = QStringLiteral("XYZ9");
    TDevice none;
    QVERIFY(!OpenOfflineConfiguration(none, kDescriptions, unknown, folder, QStringLiteral("pl")));
    // The one message names the description file it could not find, the type followed by ".xml".
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY2(messages.messages[0].contains(QStringLiteral("XYZ9.xml")),
             qPrintable(messages.messages[0]));
}

void TestSafeSnapshots::anotherTypeIsRefused()
{
    auto dt416 = Loaded(QStringLiteral("DT416T"));
    auto dt408 = Loaded(QStringLiteral("DT408"));
    QVERIFY(dt416 && dt408);
    SaveConfigFolder(*dt416, dir_->path(), QStringLiteral("Piec"));
    const DeviceValues before = DeviceValues::Capture(*dt408);
    RecordingMessages messages;
    // The folder holds only another type's configuration, so nothing is read.
    const ConfigFolderReadResult read = LoadConfigFolderInto(*dt408, dir_->path());
    QCOMPARE(read.status, ConfigFolderReadStatus::NoConfiguration);
    // Exactly one message is recorded, and it is the same refusal that RefusalMessage gives for
    // this folder.
    QCOMPARE(messages.messages,
             QStringList{RefusalMessage(*dt408, ConfigurationFor(*dt408, dir_->path()))});
    for (int i = 0; i < dt408->NrOfPar(); ++i)
        QVERIFY(!dt408->par[std::size_t(i)]->changed);
    // The values are as they were, and no parameter is marked changed.
    QCOMPARE(DeviceValues::Capture(*dt408).par[0].shown, before.par[0].shown);

    // Its own type loads, marked changed for the send.
    SaveConfigFolder(*dt408, dir_->path(), QStringLiteral("Hala"));
    QCOMPARE(LoadConfigFolderInto(*dt408, dir_->path()).status, ConfigFolderReadStatus::Read);
    // Once the folder holds its own type, reading it marks the loaded parameters changed, as Hi2
    // shows.
    QVERIFY(dt408->FindPar(QStringLiteral("Hi2"))->changed);
}

QTEST_GUILESS_MAIN(TestSafeSnapshots)
#include "tst_safe_snapshots.moc"
