// The main window on a scratch program folder, against virtual instruments:
// a program folder with start.ini pointing at a data folder that holds the
// sample family, DelvoCFG.ini and device.ini written by the test, the
// simulator as a child process, the link's time-outs shortened, and the
// recording message seam answering for the user.
#pragma once

#include "link/LinkRig.h"
#include "link/TDeviceNet.h"
#include "support/RecordingMessages.h"
#include "support/SimProcess.h"

#include <QTemporaryDir>

#include <memory>

class TfMain;
class QAbstractButton;
class QComboBox;
class PanelModel;

enum class SimTransport { Rtu, Tcp, Udp };

class MainWindowRig
{
public:
    MainWindowRig();
    ~MainWindowRig();

    QString appFolder() const { return dir.path() + QStringLiteral("/bin/"); }
    QString dataFolder() const { return dir.path() + QStringLiteral("/data/"); }
    QString cfgFolder() const { return dataFolder() + QStringLiteral("CFG/"); }
    // Appends a section to DelvoCFG.ini (ASCII text, CR LF line ends).
    void addSettings(const QByteArray& iniText);

    // Starts delvo-sim on the data folder for the type on the transport
    // (extra: more simulator options).
    bool startSimOnly(const QString& type, SimTransport transport, const QStringList& extra = {});
    // The same, and writes a profile named `profile` that reaches it.
    bool startSim(const QString& type, SimTransport transport, const QString& profile,
                  const QStringList& extra = {});
    // Writes a profile section as it stands.
    void addProfile(const QByteArray& iniText);

    // Creates the main window (its start-up runs) and shows it.
    TfMain& openWindow();
    void closeWindow();

    QAbstractButton* button(const char* objectName) const;
    QComboBox* profiles() const;
    const PanelModel& panel() const;
    void selectProfile(const QString& name);
    // "Połącz" on the selected profile.
    void connectSelected();
    // Waits until the instrument has answered and a sweep stored values.
    bool waitUntilMeasuring(int timeoutMs = 15000);
    // Waits until "Parametry" is on and the instrument is polled: the
    // initial reads are over and a full read may start.
    bool waitUntilReadable(int timeoutMs = 15000);
    // The texts of the device row's measurement rows, column 1.
    QStringList shownValues() const;

    QTemporaryDir dir;
    SimProcess sim;
    RecordingMessages messages;
    std::unique_ptr<TfMain> window;
};

