/*
 * Builds a scratch program layout in a temporary folder: bin/ with start.ini pointing at data/,
 * the copied sample family, data/CFG/DelvoCFG.ini and data/device.ini. It can start the simulator
 * and write a profile that reaches it, then open the main window on that folder and drive and
 * watch it. Settings and profiles are appended to the INI files, and openWindow() creates the
 * window whose start-up then runs. The waits poll the window through QTest::qWaitFor, which keeps
 * events flowing. The destructor closes the window before stopping the simulator.
 */
#include "MainWindowRig.h"

#include "ui/main/TfMain.h"
#include "ui/panel/PanelModel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

namespace {

// Append mode creates a missing file, so an empty append only makes sure the file exists. A failed
// open fails the test and returns before anything is written.
void appendTo(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::Append), qPrintable(path));
    file.write(bytes);
}

void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).path());
        QVERIFY(QFile::copy(source, target));
    }
}

} // namespace

MainWindowRig::MainWindowRig()
{
    QDir().mkpath(appFolder());
    QDir().mkpath(cfgFolder());
    // The copy comes before the appends below, because QFile::copy fails when the target already
    // exists. Relative paths are kept, and subfolders are made as needed.
    copyTree(QStringLiteral(DELVO_DATA_DIR "/"), dataFolder());
    appendTo(appFolder() + QStringLiteral("start.ini"),
             "[options]\r\nDelvoFolder=" + dataFolder().toUtf8() + "\r\n");
    appendTo(cfgFolder() + QStringLiteral("DelvoCFG.ini"), "[Konfiguracja]\r\nLang=pl\r\n");
    // device.ini starts empty, and addProfile() appends the profiles to it.
    appendTo(dataFolder() + QStringLiteral("device.ini"), QByteArray());
}

MainWindowRig::~MainWindowRig()
{
    // The window is closed while the simulator stays up. The members are then destroyed in reverse
    // order, with the temporary folder last.
    closeWindow();
    sim.stop();
}

void MainWindowRig::addSettings(const QByteArray& iniText)
{
    appendTo(cfgFolder() + QStringLiteral("DelvoCFG.ini"), iniText);
}

void MainWindowRig::addProfile(const QByteArray& iniText)
{
    appendTo(dataFolder() + QStringLiteral("device.ini"), iniText);
}

bool MainWindowRig::startSimOnly(const QString& type, SimTransport transport,
                                 const QStringList& extra)
{
    // The simulator reads the same data folder as the window. TCP and UDP are given port 0, and
    // the port actually used is read back from the simulator's announcement.
    QStringList arguments{QStringLiteral("--data"), dataFolder(), QStringLiteral("--type"), type};
    switch (transport) {
    case SimTransport::Rtu:
        arguments << QStringLiteral("--pty");
        break;
    case SimTransport::Tcp:
        arguments << QStringLiteral("--tcp-port") << QStringLiteral("0");
        break;
    case SimTransport::Udp:
        arguments << QStringLiteral("--udp-port") << QStringLiteral("0");
        break;
    }
    return sim.start(arguments + extra);
}

bool MainWindowRig::startSim(const QString& type, SimTransport transport, const QString& profile,
                             const QStringList& extra)
{
    // If the simulator fails to start, no profile is written, and the reason is in sim.error().
    if (!startSimOnly(type, transport, extra))
        return false;
    QByteArray section = "[" + profile.toUtf8() + "]\r\nType=" + type.toUtf8() + "\r\n";
    section += type == QLatin1String("DR102") ? "RejID=200\r\n" : "RejID=1\r\n";
    switch (transport) {
    case SimTransport::Rtu:
        section += "Engine=0\r\nCOM=Symulator (" + sim.rtuPath().toUtf8() +
                   ")\r\nBaud=19200\r\nadrModbus=1\r\n";
        break;
    case SimTransport::Tcp:
        section += "Engine=2\r\nIP=127.0.0.1\r\nPort=" + QByteArray::number(sim.tcpPort()) + "\r\n";
        break;
    case SimTransport::Udp:
        section += "Engine=1\r\nIP=127.0.0.1\r\nPort=" + QByteArray::number(sim.udpPort()) + "\r\n";
        break;
    }
    addProfile(section);
    return true;
}

TfMain& MainWindowRig::openWindow()
{
    // Replacing the pointer destroys any earlier window. The new one gets the program folder and
    // the shortened time-outs.
    window = std::make_unique<TfMain>(appFolder(), nullptr, ShortTestTimeouts());
    window->show();
    return *window;
}

void MainWindowRig::closeWindow()
{
    if (!window)
        return;
    // close() runs the window's close handling before reset() destroys it. With no window, nothing
    // happens.
    window->close();
    window.reset();
}

QAbstractButton* MainWindowRig::button(const char* objectName) const
{
    // Returns null, with a warning naming the button, when no button has that object name.
    auto* found = window->findChild<QAbstractButton*>(QLatin1String(objectName));
    if (!found)
        qWarning("no button %s", objectName);
    return found;
}

QComboBox* MainWindowRig::profiles() const
{
    return window->findChild<QComboBox*>(QStringLiteral("CmbDevices"));
}

const PanelModel& MainWindowRig::panel() const
{
    return *window->Panel();
}

void MainWindowRig::selectProfile(const QString& name)
{
    // findText() gives -1 for an unknown name, and that clears the selection.
    profiles()->setCurrentIndex(profiles()->findText(name));
}

void MainWindowRig::connectSelected()
{
    QTest::mouseClick(button("BtnPlugIn"), Qt::LeftButton);
}

bool MainWindowRig::waitUntilMeasuring(int timeoutMs)
{
    // Measuring means at least one row shows non-blank text. An empty device row never counts.
    return QTest::qWaitFor(
        [this] {
            const QStringList values = shownValues();
            return !values.isEmpty() &&
                   std::any_of(values.begin(), values.end(),
                               [](const QString& v) { return !v.trimmed().isEmpty(); });
        },
        timeoutMs);
}

bool MainWindowRig::waitUntilReadable(int timeoutMs)
{
    return QTest::qWaitFor(
        [this] {
            // All three must hold at once: the "Parametry" button is enabled, the link's engine is
            // open, and configuration is enabled on its channel.
            return button("BtnParametry")->isEnabled() && window->Link()->Engine()->RdOpenEng() &&
                   window->Link()->channel().ConfigEnabled;
        },
        timeoutMs);
}

QStringList MainWindowRig::shownValues() const
{
    // Each child row of the device row adds its column-1 text, in row order.
    QStringList values;
    const PanelModel& model = panel();
    const QModelIndex device = model.DeviceRowIndex();
    for (int row = 0; row < model.rowCount(device); ++row)
        values.append(model.data(model.index(row, 1, device)).toString());
    return values;
}
