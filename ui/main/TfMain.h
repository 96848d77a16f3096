// The program's only permanent window. Creating it runs the start-up
// (FormCreate): settings files, profile list, language, title, placement,
// priority, event log. Closing it (FormClose) stores the selected profile
// and the placement. The window owns the settings and the log for the run.
#pragma once

#include "app/AppSettings.h"
#include "app/EventLog.h"
#include "link/TDeviceNet.h"

#include <QMainWindow>

class QComboBox;
class QLabel;

class TfMain : public QMainWindow
{
    Q_OBJECT
public:
    // appFolder is where start.ini is looked for: the program's folder.
    explicit TfMain(const QString& appFolder, QWidget* parent = nullptr);
    ~TfMain() override;

    // The start-up failed and has told the user; the program must end.
    bool StartFailed() const { return startFailed_; }

    // Logs one line: the link's log callback and the window's own events.
    void AddLog(const QString& message);

    AppSettings& Settings() { return settings_; }
    EventLog& Log() { return log_; }
    // The one link, created at start-up; nullptr when the start-up failed.
    TDeviceNet* Link() const { return link_.get(); }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void FormCreate(const QString& appFolder);
    void FormActivate();
    void FormClose();
    void createLink();
    void fillProfileList();
    void retranslate();

    AppSettings settings_;
    EventLog log_;
    std::unique_ptr<TDeviceNet> link_;
    QLabel* LblDevices = nullptr;
    QComboBox* CmbDevices = nullptr;
    bool startFailed_ = false;
    bool activated_ = false;
    bool closed_ = false;
};
