// Scenes of the measurement panel and the small dialogs: the panel against a
// virtual instrument with live values, its log and status lines; the
// options dialog; the password dialog with a few digits typed and during
// the wait after a wrong entry; the identification notice.
#include "ShotRun.h"
#include "app/AppSettings.h"
#include "app/EventLog.h"
#include "link/ConnectionStatus.h"
#include "link/LinkConnection.h"
#include "support/RecordingMessages.h"
#include "ui/dialogs/TfIDinfo.h"
#include "ui/dialogs/TfKonfiguracja.h"
#include "ui/dialogs/TfPassCheck.h"
#include "ui/panel/PanelModel.h"
#include "ui/panel/PanelView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Settings opened on a fresh program folder, as the main window has them.
std::unique_ptr<AppSettings> openSettings(ShotRun& shot)
{
    // The callback handed to AppSettings answers true for every int it gets.
    auto settings = std::make_unique<AppSettings>([](int) { return true; });
    // On failure only "settings" is recorded and null returned, so each scene calling this just
    // returns false without setting its own failure text.
    if (!settings->OpenSettings(shot.makeProgramFolder())) {
        shot.failure = QStringLiteral("settings");
        return nullptr;
    }
    // The language is chosen only after the settings opened.
    settings->ChooseLanguage();
    return settings;
}

} // namespace

DELVO_SHOT_SCENE("panel")
{
    auto settings = openSettings(shot);
    if (!settings)
        return false;
    // The simulator gets port 0; the profile below reads the real port back from sim->tcpPort()
    // rather than assuming one.
    SimProcess* sim = shot.startSim({QStringLiteral("--type"), QStringLiteral("DT408"),
                                     QStringLiteral("--tcp-port"), QStringLiteral("0"),
                                     QStringLiteral("--blank-channel"), QStringLiteral("7")});
    if (!sim)
        return false;
    EventLog log;
    log.Start(settings->Folders().CfgFolder, false);
    log.ShowOnScreen();
    // Each line the link reports goes to log.AddLog through the captured reference; log is
    // declared before link, so it is destroyed after it and outlives the callback.
    auto link = CreateProgramLink(
        nullptr, 1000, settings->Folders().DeviceCfgFolder,
        [&log](const QString& line) { log.AddLog(line); }, settings->UiLang());
    PanelModel model(*link, log, settings->MainSettings());
    PanelView view(&model);
    view.resize(600, 760);
    model.CreateTopRows();
    view.show();
    shot.settle();
    // The first picture shows the panel before any instrument is plugged in.
    if (!shot.save(&view, QStringLiteral("panel_start")))
        return false;

    ConnectionSettings profile;
    profile.section = QStringLiteral("Piec hartowniczy");
    profile.type = QStringLiteral("DT408");
    profile.engine = 2;
    profile.ip = QStringLiteral("127.0.0.1");
    profile.port = QString::number(sim->tcpPort());
    // Waiting state and an emptied measurement list come before PlugIn; the status lines are read
    // from the link after it.
    model.SetDeviceState(PanelDeviceState::Waiting);
    model.DeleteMeasurementRows();
    PlugIn(*link, profile, settings->Folders().DataFolder + QStringLiteral("device.ini"), 1000);
    model.SetStatusLines(ConnectionStatusLines(*link));
    // Measuring here means three things at once: monitstart is set, the device row has a child,
    // and column 1 of its first child holds text, so at least one value is on screen.
    const bool measuring = shot.waitFor([&] {
        return link->monitstart && model.rowCount(model.DeviceRowIndex()) > 0 &&
               !model.index(0, 1, model.DeviceRowIndex()).data().toString().isEmpty();
    });
    if (!measuring) {
        shot.failure = QStringLiteral("no measurements");
        return false;
    }
    shot.settle(2500);
    const bool saved = shot.save(&view, QStringLiteral("panel"));
    // PlugOut runs whether or not the picture was saved; the scene's result is the save's.
    PlugOut(*link);
    return saved;
}

DELVO_SHOT_SCENE("options")
{
    auto settings = openSettings(shot);
    if (!settings)
        return false;
    EventLog log;
    TfKonfiguracja dialog(*settings, log);
    dialog.open();
    shot.settle();
    return shot.save(&dialog, QStringLiteral("options"));
}

DELVO_SHOT_SCENE("password")
{
    TChannel channel(0);
    // The stored password is "1111"; typing "12" now and "34" later gives "1234", which differs,
    // so the Return below is a wrong entry.
    channel.pass = QStringLiteral("1111");
    TfPassCheck dialog(channel);
    dialog.open();
    shot.settle();
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("EdtPass"));
    QTest::keyClicks(edit, QStringLiteral("12"));
    shot.settle(100);
    if (!shot.save(&dialog, QStringLiteral("password")))
        return false;
    // a wrong entry: the dialog waits, its entry and OK greyed
    QTest::keyClicks(edit, QStringLiteral("34"));
    QTest::keyClick(edit, Qt::Key_Return);
    shot.settle(50);
    return shot.save(&dialog, QStringLiteral("password_wait"));
}

DELVO_SHOT_SCENE("idinfo")
{
    TfIDinfo notice;
    notice.open();
    shot.settle();
    return shot.save(&notice, QStringLiteral("idinfo"));
}
