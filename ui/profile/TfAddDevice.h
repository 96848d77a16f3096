// The connection profile dialog: adds a profile ("Dodaj konfigurację
// urządzenia") or edits one ("Edycja konfiguracji urządzenia"). The type
// list comes from the catalogue "devices.xml"; each type offers its
// connection kinds, and the kind chosen shows the serial fields (port,
// Modbus address, baud rate, identification register) or the Ethernet
// fields (address and port, with their histories "ip.txt" and "udp.txt"),
// plus the channel-names grid for types whose catalogue entry lists names.
//
// The rules (catalogue items, fixed fields, the checks of OK) live in
// app/ProfileDialogRules; this window shows them and writes the profile
// through app/ConnectionProfiles in one replacement of device.ini, so an OK
// that stops or fails leaves the file as it was.
//
// Show it with open(). When OK has saved the profile the dialog emits
// ProfileSaved(name) and ends Accepted; the main window then refills its
// profile list and selects that name. IdRejChosen gives the profile's
// identification register for the link (when an edit opens, and at OK).
#pragma once

#include "app/ConnectionProfiles.h"
#include "app/ProfileDialogRules.h"
#include "model/DeviceCatalogue.h"

#include <QDialog>

#include <functional>
#include <optional>

class AppSettings;
class ChannelNamesGrid;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TfAddDevice : public QDialog
{
    Q_OBJECT
public:
    // Where the port list comes from; the program's ListComPorts when empty.
    using PortLister = std::function<QStringList()>;

    // mode Edit edits the profile of that name; Add proposes a new name.
    TfAddDevice(AppSettings& settings, ProfileSaveMode mode, const QString& profileName = QString(),
                QWidget* parent = nullptr, PortLister listPorts = PortLister());
    ~TfAddDevice() override;

    ProfileSaveMode Mode() const { return mode_; }
    // The name the profile was saved under; empty until OK saved it.
    const QString& SavedProfileName() const { return savedName_; }

signals:
    void ProfileSaved(const QString& name);
    void IdRejChosen(int idRej);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

public slots:
    void done(int result) override;

private:
    void createControls();
    void FormCreate();
    void FormActivate();
    void FormClose();
    void CmbBxDevicesChange();
    void CmBxInterfaceChange();
    void BtnRefreshInterfaceClick();
    void BtnOkClick();
    void BtnCancelClick();

    void loadCatalogue();
    void fillPortList(const QStringList& ports);
    StoredProfile fillEditedProfile();
    void showPortHints();
    void selectStoredPort(const QString& com);
    void showSerialRules(const TCatalogueSerial& rs);
    void setRowShown(QWidget* field, bool shown);
    void showRows(const QList<QWidget*>& fields, bool shown);
    ProfileFields currentFields() const;
    std::optional<InterfaceItem> chosenInterface() const;
    void keepWidthSteady();
    void retranslate();

    AppSettings& settings_;
    PortLister listPorts_;
    const ProfileSaveMode mode_;
    const QString editedName_;
    QString savedName_;
    bool activated_ = false;
    bool noPorts_ = false;

    std::optional<TDeviceCatalogue> catalogue_;
    const TCatalogueEntry* entry_ = nullptr;
    QVector<InterfaceItem> interfaceItems_;
    int engine_ = 0; // 0 serial, 1 UDP, 2 Modbus TCP

    QFormLayout* form_ = nullptr;
    QLabel* LblName = nullptr;
    QLineEdit* EdtName = nullptr;
    QLabel* LblDevices = nullptr;
    QComboBox* CmbBxDevices = nullptr;
    QLabel* LblInterface = nullptr;
    QComboBox* CmBxInterface = nullptr;
    QLabel* LblCom = nullptr;
    QWidget* comRow_ = nullptr;
    QComboBox* CmbBxCom = nullptr;
    QToolButton* BtnRefreshInterface = nullptr;
    QLabel* LblAdrModbus = nullptr;
    QLineEdit* EdtAdrModbus = nullptr;
    QLabel* LblBaud = nullptr;
    QComboBox* CmbBxBaud = nullptr;
    QLabel* LblRejID = nullptr;
    QComboBox* CmbBxRejID = nullptr;
    QLabel* LblIP = nullptr;
    QComboBox* CmbBxIP = nullptr;
    QLabel* LblPort = nullptr;
    QComboBox* CmbBxPort = nullptr;
    ChannelNamesGrid* grdChannels = nullptr;
    // the fields of the serial and Ethernet groups, shown by the kind chosen
    QList<QWidget*> serialRows_;
    QList<QWidget*> ethernetRows_;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;
};
