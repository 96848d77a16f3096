// The parameter editor "Edycja parametrów": the tree of groups, channels and
// parameters of the link's edited instrument, edited in place; the buttons
// that set a row's minimum, maximum or factory value, restore every factory
// value, send the changes ("Zatwierdź zmiany") and save or read a
// configuration folder; the clock-synchronisation box.
//
// The editor keeps no copy of any value: rows refer to the instrument's
// parameters and edits change them in place, marking them changed. Nothing
// reaches the instrument before "Zatwierdź zmiany": the names, units and
// text parameters go first (link/NamesWriter), then the link writes the
// changed register parameters while the window stays usable; the link's
// UM_CfgWriteEnd ends the send. The rules about values live in
// ParamEditRules, the markup in ParamMarkup, the walk that builds the tree in
// ParamTreeBuilder; this class wires them to the widgets.
//
// Opened by the main window with open() after the full parameter read; it
// ends with finished(), refusing to close while the user keeps unsent changes
// (the question "Nie zostały zatwierdzone zmiany parametrów...").
//
// Around sending (SafeSend): "Zatwierdź zmiany" shows the review first and
// sends after the user confirms, a snapshot is saved before a send and
// before a factory restore, the read-back check's result shows under the
// tree; "Przywróć poprzednią konfigurację" loads a snapshot, "Raport z
// uruchomienia" writes the commissioning report. The search line and
// "Tylko zmienione" filter the tree. Offline (a configuration folder edited
// without an instrument) nothing can be sent; "Zapisz do pliku" saves.
#pragma once

#include "ui/editor/ChangesSender.h"

#include <QDateTime>
#include <QDialog>
#include <QPointer>

#include <optional>

class AppSettings;
class CustomParamEditor;
class EditorFilterBar;
class SafeSend;
struct ConfigFolderReadResult;
class ParamTreeModel;
class ParamTreeView;
class QAction;
class QCheckBox;
class QToolBar;
class QToolButton;
class TChannel;
class TDeviceNet;
class TParametr;

class TfEditParam : public QDialog
{
    Q_OBJECT

public:
    // offline: the link's instrument is a configuration folder opened
    // without an instrument (OfflineEditing); sending is disabled.
    TfEditParam(TDeviceNet& link, AppSettings& settings, QWidget* parent = nullptr,
                bool offline = false);
    ~TfEditParam() override;

    // Closing goes through the close guard whatever asks for it (Zamknij,
    // Escape, the window's close button, reject()).
    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // --- building -------------------------------------------------------------
    void FormCreate();
    void CreateControls();
    void Retranslate();
    void ParamInit();
    void BindClockBox();
    void ShowIdNotice();

    // --- the tree and its values --------------------------------------------------
    void Ustawdomyslne(const QModelIndex& node);
    void ValueLinkActivated(const QModelIndex& node);
    void ParamTreeParamChanged(const QString& key, const QString& oldText, const QString& newText);
    void ParamTreeParamCustomEdit(const QModelIndex& node, const QRect& editRect,
                                  const QString& props, const QString& valueText,
                                  const QString& key);
    void ParChange(const QModelIndex& node, const TParametr* source);
    void ParChange2(const QModelIndex& node);
    void ParRefresh(const QModelIndex& node);
    void ShowValues(const QVector<TParametr*>& parameters);
    void NoteEdited(TParametr* p);
    void EnableSend();

    // --- buttons --------------------------------------------------------------------
    void UstawMinClick();
    void UstawMaxClick();
    void UstawFirmClick();
    void BtnAllFirmClick();
    void BtnOkClick();
    void SendNow();
    void ChBxSynchroClick(bool checked);
    void ToolButton5Click();
    void BtnSaveToFileCFGClick();
    void BtnReadFromFileCFGClick();
    void OpenFolderPicker(void (TfEditParam::*chosen)(const QString&));
    void SaveConfigurationTo(const QString& folder);
    void ReadConfigurationFrom(const QString& folder);
    void LoadSavedConfiguration(const QString& folder);
    void ShowFolderRead(const ConfigFolderReadResult& result, const QString& folder,
                        bool storeFolder);
    void ReadBackSettled(const QVector<TParametr*>& marked);
    void StoreConfigFolder(const QString& folder);
    void CfgWriteEnded();

    // --- closing ---------------------------------------------------------------------
    bool FormCloseQuery();
    void FormClose();

    TChannel& Device() const;
    TParametr* SelectedParameter() const;
    QModelIndex SelectedNode() const;

    TDeviceNet& link_;
    AppSettings& settings_;

    ParamTreeModel* model_ = nullptr;
    ParamTreeView* ParamTree = nullptr;
    QToolBar* toolBar1_ = nullptr;
    QToolBar* toolBar2_ = nullptr;
    QToolButton* BtnOk = nullptr;
    QToolButton* ToolButton5 = nullptr;
    QToolButton* BtnAllFirm = nullptr;
    QToolButton* BtnSaveToFileCFG = nullptr;
    QToolButton* BtnReadFromFileCFG = nullptr;
    QToolButton* UstawMin = nullptr;
    QToolButton* UstawMax = nullptr;
    QToolButton* UstawFirm = nullptr;
    QCheckBox* ChBxSynchro = nullptr;
    QAction* synchroAction_ = nullptr;
    QToolBar* toolBar3_ = nullptr;
    EditorFilterBar* filterBar_ = nullptr;
    QToolButton* BtnRollback = nullptr;
    QToolButton* BtnReport = nullptr;
    SafeSend* safe_ = nullptr;
    bool offline_ = false;

    // The "Ustaw" captions with their mnemonics, before " = " and a value.
    QString minCaption_;
    QString maxCaption_;
    QString firmCaption_;

    int clockIndex_ = -1;           // the ptRTC parameter the box stands for
    bool clockMarkedByBox_ = false; // its changed flag came from ticking the box
    // The date and time of the date-time editor that reported last.
    std::optional<QDateTime> pickerDateTime_;
    ChangesSender sender_;
    bool idNoticeChecked_ = false;
    bool closed_ = false;
};
