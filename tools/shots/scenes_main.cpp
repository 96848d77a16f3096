// Scenes of the main window as a technician sees it against the demo's
// instruments: just started, connected with live values, during the full
// parameter read, and with the options and password dialogs over it.
#include "ShotRun.h"
#include "link/TDeviceNet.h"
#include "ui/dialogs/TfKonfiguracja.h"
#include "ui/dialogs/TfPassCheck.h"
#include "ui/main/TfMain.h"
#include "ui/panel/PanelModel.h"
#include "util/CodePage1250.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// The macro's folder plus "/../sim/demo/" ends in a slash, so plant file names are appended
// directly.
const QString kPlantFolder = QStringLiteral(DELVO_DATA_DIR "/../sim/demo/");
// Every main window scene uses this same size.
constexpr QSize kWindowSize(620, 600);

// These options, with udpLocalPort set to 0, are handed to each main window in open().
EngineOptions localUdp()
{
    EngineOptions options;
    options.udpLocalPort = 0;
    return options;
}

// A main window whose profile list holds the demo's Modbus TCP hub (and, when
// asked, the serial recorder with its password protection on).
struct MainScene
{
    // The scene keeps a reference to the ShotRun, so it must not outlive it.
    explicit MainScene(ShotRun& shot) : shot(shot) {}

    // Extra simulator arguments go after the fixed ones; main_reading passes "--delay 40" this
    // way.
    bool startHub(const QStringList& extra = {})
    {
        // Its returned path is not used here; open() later gets the folder through
        // shot.programFolder().
        shot.makeProgramFolder();
        SimProcess* sim = shot.startSim(
            QStringList{QStringLiteral("--type"), QStringLiteral("DT416T"),
                        QStringLiteral("--plant"), kPlantFolder + QStringLiteral("DT416T.ini"),
                        QStringLiteral("--tcp-port"), QStringLiteral("0")} +
            extra);
        // A null simulator returns false without a failure text of its own.
        if (!sim)
            return false;
        // the profiles file is Windows-1250, as the program writes it
        shot.appendDataFile(QStringLiteral("device.ini"),
                            CodePage1250::encode(QStringLiteral("[Kotłownia - DT416T]")) +
                                "\r\nType=DT416T\r\nInterface=Ethernet\r\nEngine=2\r\n"
                                "RejID=1\r\nIP=127.0.0.1\r\nPort=" +
                                QByteArray::number(sim->tcpPort()) + "\r\n");
        return true;
    }

    // The recorder is reached over a pseudo-terminal with password protection on and password
    // "1234"; its profile names that terminal's path, 19200 baud and address 1.
    bool startProtectedRecorder()
    {
        shot.makeProgramFolder();
        SimProcess* sim =
            shot.startSim({QStringLiteral("--type"), QStringLiteral("DT408"),
                           QStringLiteral("--plant"), kPlantFolder + QStringLiteral("DT408.ini"),
                           QStringLiteral("--pty"), QStringLiteral("--pprot"), QStringLiteral("1"),
                           QStringLiteral("--pass"), QStringLiteral("1234")});
        if (!sim)
            return false;
        // This profile is written as plain bytes without CodePage1250::encode, unlike the hub's.
        shot.appendDataFile(
            QStringLiteral("device.ini"),
            "[Suszarnia - DT408]\r\nType=DT408\r\nEngine=0\r\nRejID=1\r\nCOM=Port (" +
                sim->rtuPath().toUtf8() + ")\r\nBaud=19200\r\nadrModbus=1\r\n");
        return true;
    }

    TfMain& open()
    {
        // The window reads the program folder that startHub or startProtectedRecorder prepared, so
        // one of them must run before open().
        window = std::make_unique<TfMain>(shot.programFolder(), nullptr, localUdp());
        window->resize(kWindowSize);
        window->show();
        // grab() paints without exposure, so a window the platform never
        // exposes still gives a picture; say so in case it comes out wrong
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("main window was not exposed");
        return *window;
    }

    // Returns null when no button has that object name; callers click the result directly.
    QAbstractButton* button(const char* name) const
    {
        return window->findChild<QAbstractButton*>(QLatin1String(name));
    }

    bool connectFirstProfile()
    {
        // Index 0 picks the only profile the start methods append.
        window->findChild<QComboBox*>(QStringLiteral("CmbDevices"))->setCurrentIndex(0);
        button("BtnPlugIn")->click();
        // The window is connected only when the parameters button is enabled, ConfigEnabled is set
        // and RdOpenEng() is true, all within 15000.
        return shot.waitFor(
            [this] {
                return button("BtnParametry")->isEnabled() &&
                       window->Link()->channel().ConfigEnabled &&
                       window->Link()->Engine()->RdOpenEng();
            },
            15000);
    }

    bool waitForSweeps(int count)
    {
        // The spy starts counting at this call, so steps from before it are ignored.
        QSignalSpy steps(window->Link(), &TDeviceNet::UM_MeasStep);
        // A sweep counts as NrOfData() + 1 steps: with NrOfData() of 16 and count 3, 51 steps are
        // awaited.
        const int wanted = count * (window->Link()->channel().NrOfData() + 1);
        return shot.waitFor([&] { return steps.count() >= wanted; }, 20000);
    }

    ShotRun& shot;
    std::unique_ptr<TfMain> window;
};

} // namespace

DELVO_SHOT_SCENE("main_started")
{
    MainScene scene(shot);
    if (!scene.startHub())
        return false;
    scene.open();
    shot.settle();
    return shot.save(scene.window.get(), QStringLiteral("main_started"));
}

DELVO_SHOT_SCENE("main_connected")
{
    MainScene scene(shot);
    if (!scene.startHub())
        return false;
    scene.open();
    // Either a failed connect or too few sweeps gives the same failure text.
    if (!scene.connectFirstProfile() || !scene.waitForSweeps(3)) {
        shot.failure = QStringLiteral("the hub did not answer");
        return false;
    }
    shot.settle();
    return shot.save(scene.window.get(), QStringLiteral("main_connected"));
}

DELVO_SHOT_SCENE("main_reading")
{
    MainScene scene(shot);
    // slow answers keep the read on screen
    if (!scene.startHub({QStringLiteral("--delay"), QStringLiteral("40")}))
        return false;
    scene.open();
    if (!scene.connectFirstProfile()) {
        shot.failure = QStringLiteral("the hub did not answer");
        return false;
    }
    // The spy is made before the click, so no read step is missed.
    QSignalSpy steps(scene.window->Link(), &TDeviceNet::UM_ParReadStep);
    scene.button("BtnParametry")->click();
    // After 12 read steps the picture is taken at once, with no settle, so the read is still going
    // on.
    if (!shot.waitFor([&] { return steps.count() >= 12; })) {
        shot.failure = QStringLiteral("the read did not start");
        return false;
    }
    return shot.save(scene.window.get(), QStringLiteral("main_reading"));
}

DELVO_SHOT_SCENE("main_options")
{
    MainScene scene(shot);
    if (!scene.startHub())
        return false;
    scene.open();
    // The dialog may not exist right after the click, so each poll looks it up again and also
    // waits for it to be visible.
    scene.button("BtnOpcjeP")->click();
    TfKonfiguracja* dialog = nullptr;
    if (!shot.waitFor([&] {
            dialog = scene.window->findChild<TfKonfiguracja*>();
            return dialog && dialog->isVisible();
        })) {
        shot.failure = QStringLiteral("no options dialog");
        return false;
    }
    shot.settle();
    // Only the dialog widget is saved, not the window beneath it.
    return shot.save(dialog, QStringLiteral("main_options"));
}

DELVO_SHOT_SCENE("main_password")
{
    MainScene scene(shot);
    if (!scene.startProtectedRecorder())
        return false;
    scene.open();
    if (!scene.connectFirstProfile()) {
        shot.failure = QStringLiteral("the recorder did not answer");
        return false;
    }
    scene.button("BtnParametry")->click();
    TfPassCheck* dialog = nullptr;
    if (!shot.waitFor([&] {
            dialog = scene.window->findChild<TfPassCheck*>();
            return dialog && dialog->isVisible();
        })) {
        shot.failure = QStringLiteral("no password dialog");
        return false;
    }
    // Two digits typed and no Return, so the dialog stays open with a partial entry of the "1234"
    // password.
    QTest::keyClicks(dialog->findChild<QLineEdit*>(), QStringLiteral("12"));
    shot.settle();
    return shot.save(dialog, QStringLiteral("main_password"));
}
