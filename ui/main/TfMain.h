// The program's only permanent window. Creating it runs the start-up
// (FormCreate): settings files, profile list, language, title, placement,
// priority, event log, the link. Its first show creates the panel's rows;
// closing it (FormClose) lets the instrument go and stores the selected
// profile and the placement.
//
// The window wires the link to the user: the profile list and its three
// buttons, "Połącz"/"Odłącz" (PlugIn/PlugOut of the core), "Parametry" with
// the password question and the full read (ParameterReadFlow), the options
// and the manual. It holds no instrument logic: every step that is not
// about widgets is a call into the core.
#pragma once

#include "app/AppSettings.h"
#include "app/EventLog.h"
#include "link/TDeviceNet.h"
#include "ui/main/MainButtonStates.h"

#include <QMainWindow>
#include <QPointer>

enum class ProfileSaveMode;
class QComboBox;
class QLabel;
class QToolBar;
class QToolButton;
class MonitorTools;
class PanelModel;
class PanelView;
class ParameterReadFlow;

class TfMain : public QMainWindow
{
    Q_OBJECT
public:
    // appFolder is where start.ini is looked for: the program's folder.
    // engineOptions lets tests shorten the time-outs of the link's engines.
    explicit TfMain(const QString& appFolder, QWidget* parent = nullptr,
                    EngineOptions engineOptions = {});
    ~TfMain() override;

    // The start-up failed and has told the user; the program must end.
    bool StartFailed() const { return startFailed_; }

    // Logs one line: the link's log callback and the window's own events.
    void AddLog(const QString& message);

    // What the window shows and drives, for reading only.
    const AppSettings& Settings() const { return settings_; }
    const EventLog& Log() const { return log_; }
    // The one link, created at start-up; nullptr when the start-up failed.
    TDeviceNet* Link() const { return link_.get(); }
    bool PasswordAccepted() const { return passwordAccepted_; }
    const PanelModel* Panel() const { return panelModel_; }

    // Runs the close sequence now (also called by the destructor); safe to
    // call more than once.
    void FormClose();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // start-up and close
    void createControls();
    QToolButton* addToolButton(QToolBar* bar, const char* objectName, const QString& icon);
    void FormCreate(const QString& appFolder, const EngineOptions& engineOptions);
    void FormActivate();
    void createLink(const EngineOptions& engineOptions);
    void fillProfileList();
    void retranslate();
    void applyState(MainWindowState state);

    // the profile list
    void btndodajClick();
    void btnedytujClick();
    void btnusunClick();
    void openProfileDialog(ProfileSaveMode mode, const QString& profile);
    // True when a profile is chosen in the list; otherwise asks for one.
    bool profileSelected() const;
    void selectProfileAfterDialog(const QString& savedName);

    // connecting
    void BtnPlugInClick();
    void PlugIn();
    void PlugOut();
    void BtnParametryClick();
    void startFullReadAfterPassword();

    // the other buttons
    void BtnOpcjePClick();
    void BtnOfflineClick();
    void ToolButton3Click();

    // the link's notifications
    void onCfgWriteEnd();
    void onMeasStep();
    void onNoDevice();
    void onDeviceAnswered();
    void onTransportLost(const QString& reason);
    void onLogWriteFailed(const QString& fileName, const QString& reason);

    AppSettings settings_;
    EventLog log_;
    std::unique_ptr<TDeviceNet> link_;
    bool passwordAccepted_ = false;

    QLabel* LblDevices = nullptr;
    QComboBox* CmbDevices = nullptr;
    QToolBar* profileBar_ = nullptr;
    QToolBar* connectionBar_ = nullptr;
    QToolButton* BtnDodaj = nullptr;
    QToolButton* BtnEdytuj = nullptr;
    QToolButton* BtnUsun = nullptr;
    QToolButton* BtnPlugIn = nullptr;
    QToolButton* BtnPlugOut = nullptr;
    QToolButton* BtnParametry = nullptr;
    QToolButton* BtnOffline = nullptr; // a configuration folder edited without an instrument
    QToolButton* BtnOpcjeP = nullptr;
    QToolButton* ToolButton3 = nullptr;
    PanelModel* panelModel_ = nullptr;
    PanelView* VSTpnl = nullptr;
    ParameterReadFlow* readFlow_ = nullptr;
    MonitorTools* monitorTools_ = nullptr; // trend, traffic monitor, doctor

    bool startFailed_ = false;
    bool activated_ = false;
    bool closed_ = false;
    // The failure to write the event log file is told once; a later
    // successful write arms the notice again.
    bool logWriteFailureShown_ = false;
};
