// "Przywróć poprzednią konfigurację": the instrument's automatic snapshots,
// newest first, each with its time, why it was taken and what has changed
// on the instrument since (compared with the configuration as read now).
// "Wczytaj" chooses the selected snapshot, "Z innego folderu…" any saved
// configuration folder (one edited without an instrument, for example);
// the chosen folder arrives with folderChosen and the editor loads it,
// marked red, for review and sending. Opened with open().
#pragma once

#include "model/Snapshots.h"

#include <QDialog>

class DeviceValues;
class QLabel;
class QPushButton;
class QTreeWidget;
class TDevice;
class TinifilePlus;

class SnapshotDialog : public QDialog
{
    Q_OBJECT

public:
    // device and current: the instrument and its configuration as read, to
    // say what changed since each snapshot. startFolder: where the folder
    // picker opens.
    SnapshotDialog(const SnapshotStore& store, const QString& instrument, TDevice& device,
                   const DeviceValues& current, TinifilePlus* settings, QString startFolder,
                   QWidget* parent);

    QTreeWidget* List() const { return list_; }

    void done(int result) override;

signals:
    void folderChosen(const QString& folder);

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
    void Fill(TDevice& device, const DeviceValues& current);
    void LoadSelected();
    void PickFolder();

    QVector<SnapshotInfo> snapshots_;
    TinifilePlus* settings_;
    QString startFolder_;
    QLabel* intro_;
    QTreeWidget* list_;
    QPushButton* load_;
    QPushButton* other_;
    QPushButton* cancel_;
};
