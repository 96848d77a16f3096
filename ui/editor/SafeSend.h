// The editor's safeguards around sending, apart from the window: the
// configuration as read when the editor opened (what reviews compare with,
// what snapshots save), the review before a send, the snapshot before a send
// and before a factory restore, the read-back check after it with its panel,
// the list of snapshots to go back to, and the commissioning report. The
// window keeps its own sending (ChangesSender) and calls in here around it.
#pragma once

#include "link/ReadBackCheck.h"
#include "model/DeviceValues.h"
#include "model/Snapshots.h"
#include "model/TParametr.h"
#include "report/CommissioningReport.h"
#include "ui/editor/ChangesSender.h"

#include <QObject>
#include <QPointer>

class AppSettings;
class ChangeReviewDialog;
class QWidget;
class ReadBackPanel;
class TChannel;
class TDeviceNet;

class SafeSend : public QObject
{
    Q_OBJECT

public:
    // offline: the editor edits a configuration folder, not an instrument.
    SafeSend(TDeviceNet& link, AppSettings& settings, QWidget& window, bool offline);

    // "Zatwierdź zmiany": the review of what will be sent. confirmed() when
    // the user sends (at once when nothing differs from what was read).
    void Review(bool clockFromComputer);
    // The window's send has run: what it started.
    void Sent(ChangesSender::Outcome outcome);
    // Before "Przywróć wartości firmowe" changes anything: the snapshot.
    // False when it could not be saved and the user chose not to go on.
    bool SnapshotBeforeFactoryRestore();
    // "Przywróć poprzednią konfigurację": the snapshot list.
    void OpenSnapshots();
    // The commissioning report dialog.
    void OpenReport();
    // What the folder now holds is the configuration edits are measured
    // against (after an offline save).
    void TakeCurrentAsRead();

    ReadBackPanel* Panel() const { return panel_; }
    // A review is open or the read-back check runs.
    bool Busy() const;
    const DeviceValues& AsRead() const { return asRead_; }
    const std::optional<LastSend>& Last() const { return lastSend_; }
    // The instrument the snapshots are kept for: the connection profile.
    QString Instrument() const;

signals:
    void confirmed();
    // The read-back check has ended; these values are marked changed again.
    void readBackSettled(const QVector<TParametr*>& marked);
    // A snapshot or a saved folder to load into the editor.
    void folderChosen(const QString& folder);

private:
    TChannel& Device() const;
    void Confirmed(const ChangeReview& review, bool clockFromComputer);
    bool TakeSnapshot(SnapshotReason reason);
    void ReadBackFinished(const ReadBackResult& result);
    QString StartFolder() const;

    TDeviceNet& link_;
    AppSettings& settings_;
    QWidget& window_;
    bool offline_;
    DeviceValues asRead_;
    ReadBackCheck readBack_;
    ReadBackPanel* panel_;
    QPointer<ChangeReviewDialog> review_;
    std::optional<LastSend> lastSend_;
};
