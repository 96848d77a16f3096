// Scenes of the connection profile dialog: adding a profile over each
// connection kind (RS with the channel-names grid, USB, Ethernet with its
// histories), the unit choice list open, and editing a saved profile. The
// serial port list holds a virtual instrument's pseudo-terminal, named in
// the settings' extra ports as the demo does.
#include "ShotRun.h"
#include "app/AppSettings.h"
#include "app/SettingsKeys.h"
#include "ui/profile/ChannelNamesGrid.h"
#include "ui/profile/TfAddDevice.h"
#include "util/TinifilePlus.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

// A program folder whose settings name a simulator's pseudo-terminal as an
// extra port, and a dialog over it.
struct ProfileScene
{
    explicit ProfileScene(ShotRun& shot) : shot(shot) {}

    // Each call makes a new program folder and starts a DR102 simulator whose pseudo-terminal is
    // linked at dataFolder/DR102.
    bool open(ProfileSaveMode mode, const QString& profile = QString())
    {
        const QString program = shot.makeProgramFolder();
        // The path ends in "DR102", which chooseDemoPort finds in the port list with
        // MatchContains.
        const QString port = shot.dataFolder() + QStringLiteral("DR102");
        if (!shot.startSim({QStringLiteral("--type"), QStringLiteral("DR102"),
                            QStringLiteral("--pty-link"), port}))
            return false;
        // The extra port is written before OpenSettings runs below.
        TinifilePlus(shot.dataFolder() + QStringLiteral("CFG/DelvoCFG.ini"))
            .WriteString(SettingsKeys::Konfiguracja, SettingsKeys::ExtraPorts, port);
        shot.appendDataFile(QStringLiteral("CFG/ip.txt"), "192.168.10.21\r\nsuszarnia-2\r\n");
        shot.appendDataFile(QStringLiteral("CFG/udp.txt"), "502\r\n8080\r\n");
        // A saved profile is added only when a name is given; the name serves as both section and
        // Name, with type DA404E over Ethernet.
        if (!profile.isEmpty())
            shot.appendDataFile(
                QStringLiteral("device.ini"),
                "[" + profile.toLatin1() +
                    "]\r\nType=DA404E\r\nInterface=Ethernet\r\nName=" + profile.toLatin1() +
                    "\r\nDeviceType=Ethernet\r\nEngine=1\r\nRejID=1\r\nPort=8080\r\n"
                    "IP=suszarnia-2\r\n");
        // Settings are opened the same way as for the panel and dialog scenes.
        settings = std::make_unique<AppSettings>([](int) { return true; });
        if (!settings->OpenSettings(program)) {
            shot.failure = QStringLiteral("settings");
            return false;
        }
        settings->ChooseLanguage();
        // The dialog gets the settings, the mode, and the profile name, which is empty for Add.
        dialog = std::make_unique<TfAddDevice>(*settings, mode, profile);
        dialog->open();
        shot.settle();
        return true;
    }

    QComboBox* combo(const char* name) const
    {
        return dialog->findChild<QComboBox*>(QLatin1String(name));
    }

    // Fails with a text naming the index and combo, e.g. "no item 1 in CmBxInterface" when that
    // combo has only one item.
    bool choose(const char* name, int index)
    {
        QComboBox* box = combo(name);
        if (!box || index >= box->count()) {
            shot.failure = QStringLiteral("no item %1 in %2").arg(index).arg(QLatin1String(name));
            return false;
        }
        box->setCurrentIndex(index);
        shot.settle(100);
        return true;
    }

    bool chooseType(const QString& type)
    {
        return choose("CmbBxDevices", combo("CmbBxDevices")->findText(type));
    }

    bool chooseDemoPort()
    {
        // MatchContains is needed because the entry holds the path inside longer text.
        return choose("CmbBxCom",
                      combo("CmbBxCom")->findText(QStringLiteral("DR102"), Qt::MatchContains));
    }

    ShotRun& shot;
    std::unique_ptr<AppSettings> settings;
    // Declared after settings, the dialog is destroyed first, while the settings it was built on
    // still exist.
    std::unique_ptr<TfAddDevice> dialog;
};

} // namespace

DELVO_SHOT_SCENE("profile-new")
{
    ProfileScene scene(shot);
    // Each step in the chain runs only if the one before succeeded, so a failed open saves
    // nothing.
    return scene.open(ProfileSaveMode::Add) && shot.save(scene.dialog.get(), "profile_new");
}

DELVO_SHOT_SCENE("profile-rs")
{
    ProfileScene scene(shot);
    return scene.open(ProfileSaveMode::Add) && scene.chooseType(QStringLiteral("DA404E")) &&
           scene.choose("CmBxInterface", 0) && scene.chooseDemoPort() &&
           shot.save(scene.dialog.get(), "profile_rs");
}

DELVO_SHOT_SCENE("profile-rs-names")
{
    ProfileScene scene(shot);
    if (!scene.open(ProfileSaveMode::Add) || !scene.chooseType(QStringLiteral("DR102")) ||
        !scene.chooseDemoPort() || !shot.save(scene.dialog.get(), "profile_rs_names"))
        return false;
    // the unit choice list of the second channel, open
    auto* grid = scene.dialog->findChild<ChannelNamesGrid*>(QStringLiteral("grdChannels"));
    // Row 1 in the unit column is made current and F2 opens its editor, a QComboBox inside the
    // grid's viewport.
    grid->setFocus();
    grid->setCurrentCell(1, ChannelNamesGrid::UnitColumn);
    QTest::keyClick(grid, Qt::Key_F2);
    auto* editor = grid->viewport()->findChild<QComboBox*>();
    if (!editor) {
        shot.failure = QStringLiteral("no unit editor");
        return false;
    }
    editor->showPopup();
    shot.settle();
    // Two pictures: the dialog, then the open list's own window alone.
    return shot.save(scene.dialog.get(), "profile_rs_units") &&
           shot.save(editor->view()->window(), "profile_rs_units_list");
}

DELVO_SHOT_SCENE("profile-usb")
{
    ProfileScene scene(shot);
    return scene.open(ProfileSaveMode::Add) && scene.chooseType(QStringLiteral("DT408")) &&
           scene.choose("CmBxInterface", 1) && scene.chooseDemoPort() &&
           shot.save(scene.dialog.get(), "profile_usb");
}

DELVO_SHOT_SCENE("profile-ethernet")
{
    ProfileScene scene(shot);
    if (!scene.open(ProfileSaveMode::Add) || !scene.chooseType(QStringLiteral("DA404E")) ||
        !scene.choose("CmBxInterface", 1))
        return false;
    if (!shot.save(scene.dialog.get(), "profile_ethernet"))
        return false;
    QComboBox* history = scene.combo("CmbBxIP");
    history->showPopup();
    shot.settle();
    // The history list's popup window is saved by itself, without the dialog.
    return shot.save(history->view()->window(), "profile_ethernet_history");
}

DELVO_SHOT_SCENE("profile-edit")
{
    ProfileScene scene(shot);
    // "Suszarnia" is the section open() writes into device.ini, so there is a saved profile to
    // edit.
    return scene.open(ProfileSaveMode::Edit, QStringLiteral("Suszarnia")) &&
           shot.save(scene.dialog.get(), "profile_edit");
}
