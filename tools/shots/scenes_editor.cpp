// Scenes of the parameter editor, opened as the main window opens it: after
// a full parameter read of a virtual instrument. The tree with groups and
// channels, a changed (red) row, the in-place editors, and every popup
// editor open over the tree (each picture of a popup shows the window
// beneath it, as the user sees them together).
#include "ShotRun.h"
#include "app/AppSettings.h"
#include "link/LinkConnection.h"
#include "link/ParameterTexts.h"
#include "support/RecordingMessages.h"
#include "ui/editor/ParamTreeModel.h"
#include "ui/editor/ParamTreeView.h"
#include "ui/editor/TMyDateTimePicker.h"
#include "ui/editor/TMyIPEdit.h"
#include "ui/editor/TMyTimePick.h"
#include "ui/editor/TfEditParam.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTimeEdit>

namespace {

// The editor on an instrument whose full parameter read has ended.
class EditorScene
{
public:
    EditorScene(ShotRun& shot) : shot_(shot) {}

    bool Open(const QString& type, const QString& transport)
    {
        settings = std::make_unique<AppSettings>([](int) { return true; });
        if (!settings->OpenSettings(shot_.makeProgramFolder())) {
            shot_.failure = QStringLiteral("settings");
            return false;
        }
        settings->ChooseLanguage();
        settings->MainSettings()->WriteBool(QStringLiteral("Konfiguracja"),
                                            QStringLiteral("IDinfo"), false);
        const bool udp = transport == QLatin1String("udp");
        SimProcess* sim =
            shot_.startSim({QStringLiteral("--type"), type,
                            udp ? QStringLiteral("--udp-port") : QStringLiteral("--tcp-port"),
                            QStringLiteral("0")});
        if (!sim)
            return false;
        EngineOptions options;
        options.udpLocalPort = 0;
        link = CreateProgramLink(
            nullptr, 1000, settings->Folders().DeviceCfgFolder, [](const QString&) {},
            settings->UiLang(), options);
        ConnectionSettings profile;
        profile.section = QStringLiteral("Kotłownia");
        profile.type = type;
        profile.engine = udp ? 1 : 2;
        profile.ip = QStringLiteral("127.0.0.1");
        profile.port = QString::number(udp ? sim->udpPort() : sim->tcpPort());
        int ends = 0;
        QObject::connect(link.get(), &TDeviceNet::UM_ParReadEnd, [&ends] { ++ends; });
        PlugIn(*link, profile, settings->Folders().DataFolder + QStringLiteral("device.ini"), 1000);
        if (!shot_.waitFor([&] { return link->monitstart; })) {
            shot_.failure = QStringLiteral("no measurements");
            return false;
        }
        link->StartFullRead();
        if (!shot_.waitFor([&] { return ends > 0; }, 30000)) {
            shot_.failure = QStringLiteral("no full read");
            return false;
        }
        FillTextParameters(*link);
        editor = std::make_unique<TfEditParam>(*link, *settings);
        editor->resize(900, 680);
        editor->show();
        shot_.settle();
        return true;
    }

    ParamTreeView* Tree() const
    {
        return editor->findChild<ParamTreeView*>(QStringLiteral("ParamTree"));
    }
    ParamTreeModel* Model() const { return Tree()->TreeModel(); }

    void Select(const QString& key)
    {
        const QModelIndex row = Tree()->ViewIndex(Model()->IndexOfKey(key));
        Tree()->setFocus();
        Tree()->setCurrentIndex(row);
        Tree()->scrollTo(row, QAbstractItemView::PositionAtCenter);
        shot_.settle(50);
    }

    // Enter on the row: its editor opens.
    void Activate(const QString& key)
    {
        Select(key);
        QTest::keyClick(Tree(), Qt::Key_Return);
        shot_.settle();
    }

    // The window with the popup drawn where it stands on the screen.
    bool SaveWithPopup(QWidget* popup, const QString& name)
    {
        QPixmap picture = editor->grab();
        QPainter painter(&picture);
        painter.drawPixmap(editor->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
        painter.end();
        QLabel composite;
        composite.setPixmap(picture);
        composite.resize(picture.size());
        return shot_.save(&composite, name);
    }

    RecordingMessages messages; // no message box may stop a scene
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<TDeviceNet> link;
    std::unique_ptr<TfEditParam> editor;

private:
    ShotRun& shot_;
};

} // namespace

DELVO_SHOT_SCENE("editor")
{
    EditorScene scene(shot);
    if (!scene.Open(QStringLiteral("DT408"), QStringLiteral("tcp")))
        return false;
    scene.Select(QStringLiteral("Hi1"));
    if (!shot.save(scene.editor.get(), QStringLiteral("editor_tree")))
        return false;

    // a changed row: another input type, red with its dependents refreshed
    scene.Activate(QStringLiteral("Input2"));
    auto* list = scene.Tree()->findChild<QComboBox*>(QStringLiteral("ParamValueEditor"));
    if (!list) {
        shot.failure = QStringLiteral("no list editor");
        return false;
    }
    list->setCurrentIndex(list->findText(QStringLiteral("4-20 mA")));
    QTest::keyClick(list, Qt::Key_Return);
    shot.settle();
    scene.Select(QStringLiteral("Hi2"));
    QTest::mouseClick(scene.editor->findChild<QWidget*>(QStringLiteral("UstawMax")),
                      Qt::LeftButton);
    shot.settle();
    if (!shot.save(scene.editor.get(), QStringLiteral("editor_changed")))
        return false;

    // the list of a menu value, open
    scene.Activate(QStringLiteral("Flt2"));
    list = scene.Tree()->findChild<QComboBox*>(QStringLiteral("ParamValueEditor"));
    if (!list) {
        shot.failure = QStringLiteral("no list editor");
        return false;
    }
    list->showPopup();
    shot.settle();
    if (!scene.SaveWithPopup(list->view()->window(), QStringLiteral("editor_menu")))
        return false;
    list->hidePopup();
    QTest::keyClick(list, Qt::Key_Escape);

    // a channel name typed in place
    scene.Activate(QStringLiteral("T3_name"));
    auto* line = scene.Tree()->findChild<QLineEdit*>(QStringLiteral("ParamValueEditor"));
    if (!line) {
        shot.failure = QStringLiteral("no text editor");
        return false;
    }
    line->setText(QStringLiteral("Powrót CO"));
    shot.settle();
    if (!shot.save(scene.editor.get(), QStringLiteral("editor_name")))
        return false;
    QTest::keyClick(line, Qt::Key_Escape);

    scene.Activate(QStringLiteral("RecPer"));
    auto* period = scene.editor->findChild<TMyTimePick*>();
    if (!period || !scene.SaveWithPopup(period, QStringLiteral("editor_period")))
        return false;
    QTest::keyClick(period->Picker(), Qt::Key_Escape);
    shot.settle();

    scene.Activate(QStringLiteral("RecStart"));
    auto* dateTime = scene.editor->findChild<TMyDateTimePicker*>();
    if (!dateTime || !scene.SaveWithPopup(dateTime, QStringLiteral("editor_datetime")))
        return false;
    QTest::keyClick(dateTime->Picker(), Qt::Key_Escape);
    return true;
}

DELVO_SHOT_SCENE("editor-network")
{
    EditorScene scene(shot);
    if (!scene.Open(QStringLiteral("DA404E"), QStringLiteral("udp")))
        return false;
    scene.Activate(QStringLiteral("IP"));
    auto* address = scene.editor->findChild<TMyIPEdit*>();
    if (!address || !scene.SaveWithPopup(address, QStringLiteral("editor_ip")))
        return false;
    QTest::keyClick(address->Edit(), Qt::Key_Escape);
    shot.settle();
    scene.Select(QStringLiteral("AlSet1"));
    return shot.save(scene.editor.get(), QStringLiteral("editor_network"));
}
