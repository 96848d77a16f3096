// The editor's safeguards through its widgets, on a link to the virtual
// instrument: the search and "Tylko zmienione" filtering the tree, the
// review before a send (going back sends nothing; confirming sends exactly
// what it lists, checked in the instrument's state on the three
// transports), the read-back check finding a value the instrument kept,
// snapshots before a send and a factory restore with the rollback to one,
// a configuration folder edited without an instrument and then sent to one
// (another type refused), and the commissioning report from the editor.
#include "EditorRig.h"
#include "report/PdfText.h"

#include "link/ParameterTexts.h"
#include "model/ConfigFolder.h"
#include "model/Snapshots.h"
#include "ui/editor/ChangeReviewDialog.h"
#include "ui/editor/ConfigFolderPicker.h"
#include "ui/editor/OfflineEditing.h"
#include "ui/editor/ParamMarkup.h"
#include "ui/editor/ParamTreeFilter.h"
#include "ui/editor/ParamTreeModel.h"
#include "ui/editor/ReadBackPanel.h"
#include "ui/editor/ReportDialog.h"
#include "ui/editor/SnapshotDialog.h"
#include "util/Translate.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

// Registers Transport with Qt's meta-type system so QTest::addColumn<Transport> and QFETCH can
// carry it as a column in the data-driven review test.
Q_DECLARE_METATYPE(Transport)

namespace {

// Looks the row up by its value key and asks ParamMarkup whether that row's markup carries the
// changed mark, which the tests call red.
bool IsRed(ParamTreeModel* model, const QString& key)
{
    return ParamMarkup::IsMarkedChanged(model->Markup(model->IndexOfKey(key)));
}

// The value keys of the rows the view shows, in tree order.
QStringList VisibleKeys(const QAbstractItemModel* view, const QModelIndex& parent = {})
{
    // Walks the model, not the view's expansion state, so collapsed rows are counted too; whether
    // they can be seen is checked separately in searchAndChangedOnly.
    QStringList keys;
    for (int r = 0; r < view->rowCount(parent); ++r) {
        const QModelIndex row = view->index(r, 0, parent);
        const QString key = row.data(ParamTreeModel::ValueKeyRole).toString();
        // Rows without a value key, such as group headings, add nothing themselves, but their
        // children are still walked below.
        if (!key.isEmpty())
            keys << key;
        // Depth-first recursion under every row, so a parent's key comes before its children's and
        // the list follows tree order.
        keys << VisibleKeys(view, row);
    }
    return keys;
}

// Display texts of the top-level rows only, which are the group headings the filter kept; compared
// in order against the expected groups.
QStringList VisibleTopRows(const QAbstractItemModel* view)
{
    QStringList rows;
    for (int r = 0; r < view->rowCount(); ++r)
        rows << view->index(r, 0).data().toString();
    return rows;
}

// Returns the first visible child of the given dialog type under the editor, or null; hidden
// instances still parented to the editor are skipped.
template <typename Dialog> Dialog* OpenDialog(EditorRig& e)
{
    for (Dialog* dialog : e.editor->findChildren<Dialog*>()) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Finds the push button by object name among the dialog's children and clicks it with the left
// button, so the button's own handler runs.
void Press(QWidget* dialog, const char* button)
{
    QTest::mouseClick(dialog->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
}

// Chooses a folder in the open folder picker.
bool PickFolder(QWidget* owner, const QString& folder)
{
    ConfigFolderPicker* picker = nullptr;
    // If several pickers are children of the owner, the last visible one found wins; hidden
    // pickers left from earlier picks are ignored.
    for (ConfigFolderPicker* open : owner->findChildren<ConfigFolderPicker*>()) {
        if (open->isVisible())
            picker = open;
    }
    // Returning false lets the caller fail through QVERIFY when the click meant to open the picker
    // showed none.
    if (!picker)
        return false;
    // Selects the folder by path, then presses the box's Open button as a user would, so the
    // picker's own accept path runs.
    picker->selectFile(folder);
    auto* buttons = picker->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
    return true;
}

// The instrument's state without its running clock.
SimStateSnapshot WithoutClock(SimStateSnapshot state, const TChannel& c)
{
    // Removes each of the clock's NrOfRej registers from the copy taken by value, so two states
    // compare equal although the clock ran between them; a type without Clock comes back
    // unchanged.
    if (const TParametr* clock = c.FindPar(QStringLiteral("Clock"))) {
        for (int k = 0; k < clock->NrOfRej(); ++k)
            state.registers.remove(clock->adr + k);
    }
    return state;
}

// Snapshots live in a snapshots subfolder of the data folder from the rig's settings; the tests
// list them through SnapshotStore under the key Sim.
QString SnapshotsFolder(EditorRig& e)
{
    return QDir(e.settings->Folders().DataFolder).filePath(QStringLiteral("snapshots"));
}

} // namespace

// Each slot builds and opens its own EditorRig, so no case shares an editor with another.
class TestSafeEditor : public QObject
{
    Q_OBJECT

private slots:
    void searchAndChangedOnly_data();
    void searchAndChangedOnly();
    void reviewListsWhatIsSent_data();
    void reviewListsWhatIsSent();
    void valueKeptByTheInstrumentStaysRed();
    void snapshotsAndRollback();
    void offlineEditThenSendToTheInstrument();
    void reportFromTheEditor();
};

void TestSafeEditor::searchAndChangedOnly_data()
{
    // Columns: the text typed into the search, whether the changed-only box is ticked, an anchored
    // pattern each shown key must match, the expected count of shown keys (-1 meaning the same as
    // the unfiltered model) and the expected top rows (an empty list means they are not checked).
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("changedOnly");
    QTest::addColumn<QString>("keys"); // every shown value key matches this
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("groups"); // the top rows shown

    const QStringList inputs{"Wejścia pomiarowe - moduł podstawowy",
                             "Wejścia pomiarowe - moduł rozszerzeń"};
    QTest::newRow("nothing typed: the whole tree") << "" << false << ".*" << -1 << QStringList();
    // A channel row shows with its name and unit rows.
    // A match shows inside its channel: the channel's row stays, its unit row does not.
    QTest::newRow("by title") << "koniec skali" << false << "Hi\\d+|T\\d+_name" << 32 << inputs;
    // The search ignores Polish letters: "wejscia" typed without them finds the same 32 rows as
    // the title with them.
    QTest::newRow("without Polish letters")
        << "Koniec skali wejscia" << false << "Hi\\d+|T\\d+_name" << 32 << inputs;
    // A parameter's key alone finds its row, and only its group heading stays on top.
    QTest::newRow("by name") << "AlSet3" << false << "AlSet3" << 1 << QStringList{"Alarmy"};
    // A displayed value finds its row: the network mask shows only Mask under the Ethernet group.
    QTest::newRow("by value") << "255.255.255.0" << false << "Mask" << 1
                              << QStringList{"Ustawienia sieci Ethernet"};
    // A group heading's name keeps all three of its Web members visible.
    QTest::newRow("a group's name shows its members")
        << "strona www" << false << "Web\\w+" << 3 << QStringList{"Strona WWW"};
    // The empty key pattern is never tried because no row is shown; the count of 0 is what checks
    // this row.
    QTest::newRow("nothing matches") << "zzzz" << false << "" << 0 << QStringList();
    // Only the rows the test sets red: Hi2 with its channel row T2_name, which stays because its
    // member matched, and AlSet1 under Alarmy.
    QTest::newRow("changed only") << "" << true << "T2_name|Hi2|AlSet1" << 3
                                  << QStringList{inputs[0], "Alarmy"};
    // The two filters combine: of the three changed-only keys, only AlSet1 also matches the
    // search.
    QTest::newRow("changed only and a search")
        << "alarm" << true << "AlSet1" << 1 << QStringList{"Alarmy"};
}

void TestSafeEditor::searchAndChangedOnly()
{
    QFETCH(QString, query);
    QFETCH(bool, changedOnly);
    QFETCH(QString, keys);
    QFETCH(int, count);
    QFETCH(QStringList, groups);

    EditorRig e;
    QVERIFY2(e.Open(QStringLiteral("DT416T"), Transport::Tcp), qPrintable(e.failure));
    // Hi2 and AlSet1 are set to their maximum first, so the changed-only filter has a known set of
    // rows to keep.
    for (const char* key : {"Hi2", "AlSet1"}) {
        e.Select(QLatin1String(key));
        e.Click(QStringLiteral("UstawMax")); // marks the row red
    }
    auto* search = e.editor->findChild<QLineEdit*>(QStringLiteral("EdtSearch"));
    auto* box = e.editor->findChild<QCheckBox*>(QStringLiteral("ChBxChangedOnly"));
    QVERIFY(search && box);
    search->setFocus();
    QTest::keyClicks(search, query);
    // Clicks 4 px from the box's left edge at mid-height, where its check indicator sits.
    if (changedOnly)
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    QCOMPARE(box->isChecked(), changedOnly);

    // Keys come from the view's model, the filtered one; e.Model() below is the unfiltered model
    // used for the -1 case.
    const QStringList shown = VisibleKeys(e.Tree()->model());
    // Anchored so a pattern such as AlSet3 does not also accept a longer key that merely starts
    // with it.
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(keys));
    for (const QString& key : shown)
        QVERIFY2(pattern.match(key).hasMatch(), qPrintable(key));
    if (count >= 0)
        QCOMPARE(shown.size(), count);
    else
        QCOMPARE(shown.size(), VisibleKeys(e.Model()).size());
    if (!groups.isEmpty())
        QCOMPARE(VisibleTopRows(e.Tree()->model()), groups);
    // Every shown row can be seen: the groups are expanded.
    for (const QString& key : shown)
        QVERIFY(e.Tree()->visualRect(e.Tree()->ViewIndex(e.Model()->IndexOfKey(key))).isValid());

    // Escape clears a search and leaves the window open.
    if (!query.isEmpty()) {
        QTest::keyClick(search, Qt::Key_Escape);
        QVERIFY(search->text().isEmpty());
        QVERIFY(e.editor->isVisible());
    }
}

void TestSafeEditor::reviewListsWhatIsSent_data()
{
    // Each row names a numeric key with the text typed into it and a menu key with the item
    // chosen, one row per transport.
    QTest::addColumn<QString>("type");
    QTest::addColumn<Transport>("transport");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("item");
    QTest::newRow("DT408 over RTU") << "DT408" << Transport::Rtu << "Hi2"
                                    << "55.5"
                                    << "Flt2"
                                    << "silny";
    QTest::newRow("DA404E over UDP") << "DA404E" << Transport::Udp << "Avg2"
                                     << "12"
                                     << "AlMode2"
                                     << "dolny";
    QTest::newRow("DT416T over Modbus TCP") << "DT416T" << Transport::Tcp << "Hi2"
                                            << "75.5"
                                            << "AlMode2"
                                            << "dolny";
}

void TestSafeEditor::reviewListsWhatIsSent()
{
    QFETCH(QString, type);
    QFETCH(Transport, transport);
    QFETCH(QString, number);
    QFETCH(QString, value);
    QFETCH(QString, menu);
    QFETCH(QString, item);

    EditorRig e;
    QVERIFY2(e.Open(type, transport), qPrintable(e.failure));
    TChannel& c = e.rig.channel();
    // Kept to show at the end that the register of the parameter flagged without a change was not
    // touched by the send.
    const SimStateSnapshot before = e.SimState();
    QVERIFY(e.TypeValue(number, value));
    QVERIFY(e.ChooseItem(menu, item));
    // Channel rows are keyed by the first channel's Name plus _name, so the key works for each of
    // the three types.
    const QString channelKey = e.Data(0)->Name + QStringLiteral("_name");
    QVERIFY(e.TypeValue(channelKey, QStringLiteral("Zasilanie")));
    // Marked without a change: the review leaves it out and nothing sends it.
    TParametr* same =
        c.FindPar(number == QLatin1String("Avg2") ? QStringLiteral("Avg1") : QStringLiteral("Lo2"));
    QVERIFY(same);
    same->changed = true;

    // A plain mouse click on BtnOk with changes pending opens the review instead of sending.
    QTest::mouseClick(e.Button(QStringLiteral("BtnOk")), Qt::LeftButton);
    e.Settle();
    auto* review = OpenDialog<ChangeReviewDialog>(e);
    QVERIFY(review);
    auto* table = review->findChild<QTreeWidget*>(QStringLiteral("ReviewTable"));
    QStringList listed;
    // Each listed entry joins column 0, the label, with column 3, the new value, so the list can
    // be compared as plain strings.
    for (int r = 0; r < table->topLevelItemCount(); ++r)
        listed << table->topLevelItem(r)->text(0) + u'=' + table->topLevelItem(r)->text(3);
    const TParametr* numberPar = c.FindPar(number);
    const TParametr* menuPar = c.FindPar(menu);
    // The expected order is number, menu, then the channel name; the flagged parameter whose value
    // did not change is absent.
    QCOMPARE(listed, (QStringList{numberPar->title + QStringLiteral(" (") + number +
                                      QStringLiteral(")=") + numberPar->vals(),
                                  menuPar->title + QStringLiteral(" (") + menu +
                                      QStringLiteral(")=") + item,
                                  QStringLiteral("Nazwa kanału=Zasilanie")}));

    // Back to the editor: nothing sent, everything still to send.
    const QPointer<ChangeReviewDialog> closed(review);
    Press(review, "BtnReviewBack");
    e.Settle();
    QVERIFY(closed.isNull());
    QVERIFY(e.rig.simWrites().isEmpty());
    QVERIFY(numberPar->changed && menuPar->changed && e.Data(0)->changed);
    QVERIFY(e.Button(QStringLiteral("BtnOk"))->isEnabled());
    // No snapshot folder, or an empty one: going back from the review takes no snapshot.
    QVERIFY(QDir(SnapshotsFolder(e)).isEmpty() || !QDir(SnapshotsFolder(e)).exists());

    // The counts passed to WaitForWriteEnds grow by one per send within a rig, as the later tests
    // pass 2 for their second send.
    e.Click(QStringLiteral("BtnOk")); // reviewed and sent
    QVERIFY(e.WaitForWriteEnds(1));
    // Only the number's and the menu's registers: the channel name is checked through the
    // instrument's channels below, and the unchanged parameter must not appear.
    const QSet<int> reviewed{numberPar->adr, menuPar->adr};
    // The addresses are gathered into a set, so repeated writes to one register count once; the
    // lambda runs again on each retry.
    QTRY_COMPARE_WITH_TIMEOUT(
        [&] {
            QSet<int> written;
            for (const auto& write : e.rig.simWrites())
                written.insert(write.first);
            return written;
        }(),
        reviewed, 5000);
    auto* panel = e.editor->findChild<ReadBackPanel*>();
    // Waits for the read-back to report, then checks the whole status text, whose 3/3 matches the
    // three reviewed entries.
    QTRY_VERIFY_WITH_TIMEOUT(panel->StatusText().contains(QStringLiteral("takie, jak wysłano")),
                             10000);
    QCOMPARE(panel->StatusText(),
             QStringLiteral("Odczyt kontrolny: wszystkie sprawdzone wartości są "
                            "takie, jak wysłano (3/3)"));
    // One log line for the read-back: it ran once for the send.
    QCOMPARE(e.rig.logCount(QStringLiteral("Odczyt kontrolny")), 1);
    QTRY_VERIFY_WITH_TIMEOUT(e.SimState().channels.value(0).first == QStringLiteral("Zasilanie"),
                             5000);
    const SimStateSnapshot after = e.SimState();
    // The register of the flagged-but-unchanged parameter holds what it held before the send.
    QCOMPARE(after.reg(same->adr), before.reg(same->adr));
    // One snapshot, taken for the confirmed send; the send that was backed out of took none.
    QCOMPARE(SnapshotStore(SnapshotsFolder(e)).List(QStringLiteral("Sim")).size(), 1);
}

void TestSafeEditor::valueKeptByTheInstrumentStaysRed()
{
    // AlSet2 of the DT416T is one register (a temperature of one decimal).
    TDevice description;
    // The description is read straight from the data folder to learn AlSet2's address before the
    // rig opens, because the address has to be given when it opens.
    description.sNameDeviceID = QStringLiteral("DT416T");
    QVERIFY(description.ReadDeviceFromXML(QStringLiteral(DELVO_DATA_DIR "/devicecfg/"),
                                          ParTypeSet::all()));
    const int address = description.FindPar(QStringLiteral("AlSet2"))->adr;
    EditorRig e;
    // The address goes to the rig as --keep-at, so the instrument keeps its own value there and
    // the read-back finds a difference.
    QVERIFY2(e.Open(QStringLiteral("DT416T"), Transport::Tcp, false,
                    {QStringLiteral("--keep-at"), QString::number(address)}),
             qPrintable(e.failure));
    TParametr* kept = e.Par(QStringLiteral("AlSet2"));
    const QString held = kept->vals();
    e.Select(QStringLiteral("AlSet2"));
    e.Click(QStringLiteral("UstawMax"));
    // UstawMax must give a value other than the one held, or the check would find nothing to
    // report.
    const QString asked = kept->vals();
    QVERIFY(asked != held);
    e.Click(QStringLiteral("BtnOk"));
    QVERIFY(e.WaitForWriteEnds(1));
    auto* panel = e.editor->findChild<ReadBackPanel*>();
    QTRY_VERIFY_WITH_TIMEOUT(panel->List()->isVisible(), 10000);
    // A single row: AlSet2 is the only value that differs.
    QCOMPARE(panel->List()->topLevelItemCount(), 1);
    const QTreeWidgetItem* row = panel->List()->topLevelItem(0);
    QVERIFY(row->text(0).endsWith(kept->title));
    // Columns: a label ending in the title, the value asked for, the value read back, and the
    // verdict.
    QCOMPARE(row->text(1), asked);
    QCOMPARE(row->text(2), held);
    QCOMPARE(row->text(3), QStringLiteral("różnica"));
    // The row stays red and changed with the asked value kept in the parameter, so sending remains
    // possible.
    QVERIFY(IsRed(e.Model(), QStringLiteral("AlSet2")));
    QVERIFY(kept->changed);
    QCOMPARE(kept->vals(), asked);
    QVERIFY(e.Button(QStringLiteral("BtnOk"))->isEnabled());
    QVERIFY(!e.rig.messages.busy);
    // The log records the value the instrument kept, once.
    QCOMPARE(e.rig.logCount(QStringLiteral("AlSet2=") + held), 1);
}

void TestSafeEditor::snapshotsAndRollback()
{
    EditorRig e;
    QVERIFY2(e.Open(QStringLiteral("DT416T"), Transport::Tcp), qPrintable(e.failure));
    TChannel& c = e.rig.channel();
    auto* panel = e.editor->findChild<ReadBackPanel*>();
    // The state before any send, compared with the instrument's state after the rollback is sent.
    const SimStateSnapshot original = e.SimState();
    QVERIFY(original.valid);
    QVERIFY(e.TypeValue(QStringLiteral("Hi3"), QStringLiteral("12.5")));
    QVERIFY(e.TypeValue(QStringLiteral("T3_name"), QStringLiteral("Inny")));
    e.Click(QStringLiteral("BtnOk"));
    QVERIFY(e.WaitForWriteEnds(1));
    QTRY_VERIFY_WITH_TIMEOUT(e.SimState().channels.value(2).first == QStringLiteral("Inny"), 5000);
    // An ellipsis in the status means the read-back is still running; waiting lets it end before
    // the snapshot store is read.
    QTRY_VERIFY_WITH_TIMEOUT(!panel->StatusText().contains(u'…'), 10000);
    const SnapshotStore store(SnapshotsFolder(e));
    QCOMPARE(store.List(QStringLiteral("Sim")).size(), 1);

    // The snapshot taken before the send, and what has changed since.
    e.Click(QStringLiteral("BtnRollback"));
    auto* dialog = OpenDialog<SnapshotDialog>(e);
    QVERIFY(dialog);
    QTreeWidget* list = dialog->List();
    // One snapshot, labelled as taken before sending; column 2 sums what changed since: a count of
    // 2, then entries naming Hi3 and channel 3's name.
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("przed wysłaniem"));
    const QString since = list->topLevelItem(0)->text(2);
    QVERIFY2(since.startsWith(QStringLiteral("2: ")) && since.contains(QStringLiteral("(Hi3)")) &&
                 since.contains(QStringLiteral("Kanał 3: nazwa")),
             qPrintable(since));
    // Loading a snapshot puts its values into the editor as red changes without sending and
    // without any message.
    Press(dialog, "BtnLoadSnapshot");
    e.Settle();
    QVERIFY(IsRed(e.Model(), QStringLiteral("Hi3")));
    QVERIFY(IsRed(e.Model(), QStringLiteral("T3_name")));
    QCOMPARE(e.Model()->ValueText(QStringLiteral("T3_name")), original.channels.value(2).first);
    QVERIFY(e.rig.messages.messages.isEmpty());

    // Sent back: the instrument is as it was, and the state it leaves is kept.
    e.Click(QStringLiteral("BtnOk"));
    // The second send in this rig, so two write ends are awaited.
    QVERIFY(e.WaitForWriteEnds(2));
    QTRY_VERIFY_WITH_TIMEOUT(
        WithoutClock(e.SimState(), c).sameInstrumentState(WithoutClock(original, c)), 10000);
    // Sending the rollback took its own snapshot, so the state being replaced is kept as well.
    QCOMPARE(store.List(QStringLiteral("Sim")).size(), 2);

    // A factory restore is preceded by a snapshot too.
    QTRY_VERIFY_WITH_TIMEOUT(!panel->StatusText().contains(u'…'), 10000);
    // Answers yes to the question the factory restore asks.
    e.rig.messages.setNextAnswer(true);
    e.Click(QStringLiteral("BtnAllFirm"));
    // The list is newest first: the factory-restore snapshot at index 0, then the snapshots taken
    // before sends.
    const QVector<SnapshotInfo> snapshots = store.List(QStringLiteral("Sim"));
    QCOMPARE(snapshots.size(), 3);
    QCOMPARE(snapshots[0].reason, SnapshotReason::BeforeFactoryRestore);
    QCOMPARE(snapshots[1].reason, SnapshotReason::BeforeSend);
}

void TestSafeEditor::offlineEditThenSendToTheInstrument()
{
    EditorRig e;
    QVERIFY2(e.Open(QStringLiteral("DT416T"), Transport::Tcp), qPrintable(e.failure));
    TChannel& c = e.rig.channel();
    // QTemporaryDir removes the folder and everything saved in it when the test ends.
    QTemporaryDir work;
    const QString folder = work.filePath(QStringLiteral("piec"));
    QDir().mkpath(folder);
    // Saves the instrument's current configuration under the channel's name, giving a folder to
    // edit without an instrument.
    SaveConfigFolder(c, folder, c.name);

    // Without an instrument: the folder's type picks the description.
    const QString descriptions = e.settings->Folders().DeviceCfgFolder;
    // The offline editor looks for descriptions in the settings' device configuration folder, so
    // each description file is copied there from the data folder.
    QDir().mkpath(descriptions);
    for (const QString& file :
         QDir(QStringLiteral(DELVO_DATA_DIR "/devicecfg")).entryList(QDir::Files))
        QFile::copy(QStringLiteral(DELVO_DATA_DIR "/devicecfg/") + file, descriptions + file);
    QWidget window;
    // Parented to window, so it is deleted with it at the latest; the QPointer shows when it goes
    // away after its editor closes.
    auto* offline = new OfflineEditing(*e.settings, window);
    QPointer<OfflineEditing> alive(offline);
    offline->OpenFolder(folder);
    TfEditParam* editor = offline->Editor();
    QVERIFY(editor);
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    QVERIFY(editor->windowTitle().contains(QStringLiteral("bez urządzenia")));
    auto* send = editor->findChild<QToolButton*>(QStringLiteral("BtnOk"));
    auto* tree = editor->findChild<ParamTreeView*>(QStringLiteral("ParamTree"));
    tree->setFocus();
    // Hi2 is edited in its inline line editor: Return opens it, selectAll lets the typed text
    // replace the old value, Return commits it.
    tree->setCurrentIndex(tree->ViewIndex(tree->TreeModel()->IndexOfKey(QStringLiteral("Hi2"))));
    QTest::keyClick(tree, Qt::Key_Return);
    auto* line = tree->findChild<QLineEdit*>(QStringLiteral("ParamValueEditor"));
    QVERIFY(line);
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("66.5"));
    QTest::keyClick(line, Qt::Key_Return);
    e.Settle();
    QCOMPARE(tree->TreeModel()->ValueText(QStringLiteral("Hi2")), QStringLiteral("66.5"));
    // With no instrument the send button stays disabled, and clicking it opens no review.
    QVERIFY(!send->isEnabled());
    QTest::mouseClick(send, Qt::LeftButton); // nothing to press while disabled
    QVERIFY(OpenDialog<ChangeReviewDialog>(e) == nullptr);
    // Saved into the folder it came from, over the configuration there.
    e.rig.messages.setNextAnswer(true);
    QTest::mouseClick(editor->findChild<QToolButton*>(QStringLiteral("BtnSaveToFileCFG")),
                      Qt::LeftButton);
    e.Settle();
    QVERIFY(PickFolder(editor, folder));
    e.Settle();
    QCOMPARE(e.rig.messages.questions.size(), 1);
    editor->reject(); // saved: no question on closing
    // Closing the editor ends the offline editing object; QTRY waits until it is deleted.
    QTRY_VERIFY(alive.isNull());

    // Loaded into the instrument through "Przywróć poprzednią konfigurację".
    e.Click(QStringLiteral("BtnRollback"));
    auto* dialog = OpenDialog<SnapshotDialog>(e);
    QVERIFY(dialog);
    // BtnOtherFolder opens a folder picker under the snapshot dialog, so the dialog is passed to
    // PickFolder as owner.
    Press(dialog, "BtnOtherFolder");
    e.Settle();
    QVERIFY(PickFolder(dialog, folder));
    e.Settle();
    QVERIFY(IsRed(e.Model(), QStringLiteral("Hi2")));
    QCOMPARE(e.Model()->ValueText(QStringLiteral("Hi2")), QStringLiteral("66.5"));
    e.Click(QStringLiteral("BtnOk"));
    QVERIFY(e.WaitForWriteEnds(1));
    // 66.5 reaches the register in tenths, as 665.
    QTRY_COMPARE_WITH_TIMEOUT(e.SimState().reg(c.FindPar(QStringLiteral("Hi2"))->adr), 665, 5000);

    // A folder of another type is refused with the types named.
    TDevice other;
    // A folder saved from a DT408 description, a type other than the connected DT416T.
    other.sNameDeviceID = QStringLiteral("DT408");
    QVERIFY(
        other.ReadDeviceFromXML(QStringLiteral(DELVO_DATA_DIR "/devicecfg/"), ParTypeSet::all()));
    const QString foreign = work.filePath(QStringLiteral("obcy"));
    QDir().mkpath(foreign);
    SaveConfigFolder(other, foreign, QStringLiteral("Hala"));
    e.Click(QStringLiteral("BtnRollback"));
    dialog = OpenDialog<SnapshotDialog>(e);
    Press(dialog, "BtnOtherFolder");
    e.Settle();
    QVERIFY(PickFolder(dialog, foreign));
    e.Settle();
    // The message names both types, and nothing was loaded, so BtnOk stays disabled.
    QCOMPARE(
        e.rig.messages.messages,
        QStringList{QStringLiteral("Wybrany folder zawiera konfigurację urządzenia innego typu: "
                                   "DT408.\r\nPodłączone urządzenie jest typu DT416T.")});
    QVERIFY(!e.Button(QStringLiteral("BtnOk"))->isEnabled());
}

void TestSafeEditor::reportFromTheEditor()
{
    // The report's text is extracted with pdftotext and pdfinfo; without them the test is skipped
    // rather than failed.
    if (!PdfToolsInstalled())
        QSKIP("pdftotext and pdfinfo (poppler-utils) are not installed");
    EditorRig e;
    QVERIFY2(e.Open(QStringLiteral("DA404E"), Transport::Udp), qPrintable(e.failure));
    QVERIFY(e.TypeValue(QStringLiteral("Avg2"), QStringLiteral("12")));
    e.Click(QStringLiteral("BtnOk"));
    QVERIFY(e.WaitForWriteEnds(1));
    auto* panel = e.editor->findChild<ReadBackPanel*>();
    // Waits for the read-back to end before the report is made.
    QTRY_VERIFY_WITH_TIMEOUT(!panel->StatusText().contains(u'…'), 10000);

    e.Click(QStringLiteral("BtnReport"));
    auto* dialog = OpenDialog<ReportDialog>(e);
    QVERIFY(dialog);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("raport.pdf"));
    // The technician, note and output path are filled in directly; saving writes the PDF and
    // reports its path in a single message.
    dialog->TechnicianLine()->setText(QStringLiteral("Anna Nowak"));
    dialog->NoteEdit()->setPlainText(QStringLiteral("Uruchomienie po wymianie czujnika."));
    dialog->FileLine()->setText(pdf);
    Press(dialog, "BtnReportSave");
    e.Settle();
    QCOMPARE(e.rig.messages.messages,
             QStringList{QStringLiteral("Raport zapisano w pliku ") + pdf});
    const auto text = PdfText(pdf);
    QVERIFY(text);
    // The PDF text and each expected fact both go through Squeezed, so they are compared in the
    // same form.
    const QString all = Squeezed(*text);
    for (const QString& fact : {QStringLiteral("Anna Nowak"), QStringLiteral("DA404E"),
                                QStringLiteral("Uruchomienie po wymianie czujnika.")})
        QVERIFY2(all.contains(Squeezed(fact)), qPrintable(fact));
    // Every row of the tree with its value.
    e.Model()->ForEachRow([&](const QModelIndex& row) {
        const TParametr* p = e.Model()->Parameter(row);
        const auto link = ParamMarkup::FindValueLink(e.Model()->Markup(row));
        // Rows with no parameter or value link, with an empty value, or unit rows are not required
        // in the report.
        if (!p || !link || link->value.isEmpty() || ParamMarkup::IsUnitRow(e.Model()->Markup(row)))
            return;
        // Values of ptIniPass parameters are not expected in the report.
        if (p->typ == ParType::ptIniPass)
            return;
        QVERIFY2(all.contains(Squeezed(link->value)), qPrintable(p->Name + u'=' + link->value));
    });
    const TParametr* avg = e.Par(QStringLiteral("Avg2"));
    QVERIFY(all.contains(Squeezed(avg->title + QStringLiteral(" (Avg2)"))));
    // Expects Avg2's value twice followed by "zgodne", its read-back result; on failure the last
    // 600 characters of the text are printed.
    QVERIFY2(all.contains(Squeezed(avg->vals() + avg->vals() + QStringLiteral("zgodne"))),
             qPrintable(text->right(600)));
    // The technician is remembered for the next report.
    e.Click(QStringLiteral("BtnReport"));
    dialog = OpenDialog<ReportDialog>(e);
    QCOMPARE(dialog->TechnicianLine()->text(), QStringLiteral("Anna Nowak"));
    Press(dialog, "BtnReportCancel");
}

QTEST_MAIN(TestSafeEditor)
#include "tst_safe_editor.moc"
