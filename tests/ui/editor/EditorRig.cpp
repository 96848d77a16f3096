/*
 * Brings up the parameter editor against a simulated instrument and drives it through its widgets.
 * Open runs fixed steps in order: the simulator starts with a state file (for RTU also a USB
 * folder, which becomes the only removable drive root), one full read completes, the text
 * parameters are filled, each write-end report clears every changed flag, a settings file is
 * written and opened, and the editor is shown. Any failing step stops with failure set. The
 * helpers select rows, edit values and press buttons, then call Settle so queued edits are taken.
 */
#include "EditorRig.h"

#include "link/ParameterTexts.h"
#include "model/RemovableDrives.h"
#include "ui/editor/ChangeReviewDialog.h"
#include "ui/editor/ParamTreeModel.h"
#include "ui/editor/ParamTreeView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the file opens and every byte is written; a short write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

EditorRig::EditorRig() = default;

EditorRig::~EditorRig()
{
    // The editor goes first, while the drive provider it may still query is in place; afterwards
    // the provider is reset to empty.
    editor.reset();
    SetRemovableDriveRootsProvider({});
}

bool EditorRig::Open(const QString& type, Transport transport, bool idInfo,
                     const QStringList& extraSimArguments)
{
    // The state file sits in the rig's folder, where SimState() reads it back later.
    statePath = rig.dir.filePath(QStringLiteral("state.json"));
    QStringList extra{QStringLiteral("--state"), statePath};
    if (transport == Transport::Rtu) {
        usbFolder = rig.dir.filePath(QStringLiteral("usb"));
        QDir().mkpath(usbFolder);
        extra << QStringLiteral("--usb-disk") << usbFolder;
        // The lambda captures a copy of the path, not this, so it stays valid for as long as the
        // provider is installed.
        const QString usb = usbFolder;
        SetRemovableDriveRootsProvider([usb] { return QStringList{usb}; });
    }
    extra << extraSimArguments;
    if (!rig.startConnected(type, transport, extra)) {
        failure = QStringLiteral("no connection to the instrument: ") + rig.failure();
        return false;
    }
    rig.link->StartFullRead();
    // Exactly one finished full read is awaited, for up to 30 s.
    if (!QTest::qWaitFor([this] { return rig.parReadEnds == 1; }, 30000)) {
        failure = QStringLiteral("the full parameter read did not end");
        return false;
    }
    FillTextParameters(*rig.link);

    // What the main window does on the write's end report.
    QObject::connect(rig.link.get(), &TDeviceNet::UM_CfgWriteEnd, rig.link.get(),
                     [this] { rig.channel().ClearChanged(); });

    const QString programFolder = app.path() + QStringLiteral("/");
    // An INI text with CRLF line ends that sets Polish and IDinfo to 1 or 0 from idInfo.
    const QByteArray settingsFile =
        "[Konfiguracja]\r\nLang=pl\r\nIDinfo=" + QByteArray(idInfo ? "1" : "0") + "\r\n";
    if (!WriteFile(programFolder + QStringLiteral("DelvoCFG.ini"), settingsFile)) {
        failure = QStringLiteral("settings file not written");
        return false;
    }
    settings = std::make_unique<AppSettings>();
    if (!settings->OpenSettings(programFolder)) {
        // The rig's recorded messages are joined with '|' so the reason appears in the failure
        // text.
        failure = QStringLiteral("settings not opened: ") + rig.messages.messages.join(u'|');
        return false;
    }
    editor = std::make_unique<TfEditParam>(*rig.link, *settings);
    editor->open();
    if (!QTest::qWaitForWindowExposed(editor.get())) {
        failure = QStringLiteral("the editor was not shown");
        return false;
    }
    return true;
}

ParamTreeView* EditorRig::Tree() const
{
    return editor->findChild<ParamTreeView*>(QStringLiteral("ParamTree"));
}

ParamTreeModel* EditorRig::Model() const
{
    return Tree()->TreeModel();
}

QToolButton* EditorRig::Button(const QString& objectName) const
{
    return editor->findChild<QToolButton*>(objectName);
}

QCheckBox* EditorRig::SynchroBox() const
{
    return editor->findChild<QCheckBox*>(QStringLiteral("ChBxSynchro"));
}

QModelIndex EditorRig::Select(const QString& key)
{
    // The view shows the tree through its search filter.
    const QModelIndex index = Tree()->ViewIndex(Model()->IndexOfKey(key));
    Tree()->setFocus();
    Tree()->setCurrentIndex(index);
    Tree()->scrollTo(index);
    return index;
}

bool EditorRig::TypeValue(const QString& key, const QString& text)
{
    if (!Select(key).isValid())
        return false;
    // Return opens the in-place editor, which the next line looks up by its object name.
    QTest::keyClick(Tree(), Qt::Key_Return);
    auto* line = Tree()->findChild<QLineEdit*>(QStringLiteral("ParamValueEditor"));
    if (!line)
        return false;
    // Selecting all first makes the typed text replace the old value instead of adding to it.
    line->selectAll();
    TypeInto(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    Settle();
    return true;
}

bool EditorRig::ChooseItem(const QString& key, const QString& item)
{
    if (!Select(key).isValid())
        return false;
    QTest::keyClick(Tree(), Qt::Key_Return);
    auto* list = Tree()->findChild<QComboBox*>(QStringLiteral("ParamValueEditor"));
    // False when the menu has no such item, so no index of -1 is ever set.
    if (!list || list->findText(item) < 0)
        return false;
    list->setCurrentIndex(list->findText(item));
    QTest::keyClick(list, Qt::Key_Return);
    Settle();
    return true;
}

void EditorRig::Click(const QString& objectName)
{
    QTest::mouseClick(Button(objectName), Qt::LeftButton);
    Settle();
    // A send shows its review first; the user sends what it lists.
    if (objectName == QLatin1String("BtnOk"))
        ConfirmReview();
}

bool EditorRig::ConfirmReview()
{
    auto* review = editor->findChild<ChangeReviewDialog*>();
    if (!review || !review->isVisible())
        return false;
    QTest::mouseClick(review->findChild<QPushButton*>(QStringLiteral("BtnReviewSend")),
                      Qt::LeftButton);
    Settle();
    return true;
}

void EditorRig::Settle()
{
    // An in-place editor commits from the event loop, and the editor takes
    // the result from it too: each round delivers what the last one posted.
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void TypeInto(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // ASCII characters are sent with their key code; all others go as text with Key_unknown,
        // which is how non-ASCII letters reach the widget.
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

TParametr* EditorRig::Par(const QString& name) const
{
    return rig.link->channel().FindPar(name);
}

TParametr* EditorRig::Data(int index) const
{
    // The index into the channel's data table, converted to the vector's size type.
    return rig.link->channel().data[std::size_t(index)].get();
}

bool EditorRig::WaitForWriteEnds(int count, int timeoutMs)
{
    // Succeeds once at least count write-end reports have arrived, so earlier writes count toward
    // the total.
    return QTest::qWaitFor([this, count] { return rig.cfgWriteEnds >= count; }, timeoutMs);
}
