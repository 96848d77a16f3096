/*
 * Guards sending the edited channel to the instrument. asRead_ holds the values as last read, and
 * Review builds the list of changes against it, then shows ChangeReviewDialog. If the user
 * accepts, Confirmed takes a snapshot, drops marks on unchanged values, arms the read-back check,
 * records lastSend_ and emits confirmed. The caller then sends and reports the outcome through
 * Sent. When the check finishes, ReadBackFinished settles the marks, fills the panel and emits
 * readBackSettled. Busy blocks a second review while the dialog is open or the check is running.
 * The class also opens the snapshot and report dialogs.
 */
#include "ui/editor/SafeSend.h"

#include "app/AppSettings.h"
#include "app/SettingsKeys.h"
#include "link/TDeviceNet.h"
#include "ui/editor/ChangeReviewDialog.h"
#include "ui/editor/ReadBackPanel.h"
#include "ui/editor/ReportDialog.h"
#include "ui/editor/SnapshotDialog.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <QDir>
#include <QWidget>

// asRead_ is captured from the edited channel at construction; TakeCurrentAsRead replaces it
// later.
SafeSend::SafeSend(TDeviceNet& link, AppSettings& settings, QWidget& window, bool offline)
    : QObject(&window), link_(link), settings_(settings), window_(window), offline_(offline),
      asRead_(DeviceValues::Capture(link.channel(link.edCh))), readBack_(link),
      panel_(new ReadBackPanel(&window))
{
    connect(&readBack_, &ReadBackCheck::finished, this, &SafeSend::ReadBackFinished);
}

TChannel& SafeSend::Device() const
{
    return link_.channel(link_.edCh);
}

QString SafeSend::Instrument() const
{
    const TChannel& device = Device();
    // The instrument name falls back to sNameDeviceID when inidevsection is empty.
    return device.inidevsection.isEmpty() ? device.sNameDeviceID : device.inidevsection;
}

bool SafeSend::Busy() const
{
    return review_ || readBack_.Running();
}

void SafeSend::Review(bool clockFromComputer)
{
    if (Busy())
        return;
    const ReviewContext context{clockFromComputer};
    const ChangeReview review = BuildChangeReview(Device(), asRead_, context);
    // An empty review shows no dialog, takes no snapshot and arms no check, but confirmed is still
    // emitted.
    if (review.Empty()) {
        // Marks on values equal to the instrument's: nothing goes out.
        DropUnchangedMarks(Device(), asRead_, context);
        emit confirmed();
        return;
    }
    auto* dialog = new ChangeReviewDialog(review, settings_.MainSettings(), &window_);
    // The dialog deletes itself on close; review_ is cleared in its finished handler, so Busy
    // turns false again.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    review_ = dialog;
    connect(dialog, &QDialog::finished, this, [this, dialog, clockFromComputer](int result) {
        review_.clear();
        if (result == QDialog::Accepted)
            Confirmed(dialog->Review(), clockFromComputer);
    });
    dialog->open();
}

void SafeSend::Confirmed(const ChangeReview& review, bool clockFromComputer)
{
    // If the snapshot fails and the user declines to continue, nothing is armed and confirmed is
    // not emitted.
    if (!TakeSnapshot(SnapshotReason::BeforeSend))
        return;
    DropUnchangedMarks(Device(), asRead_, ReviewContext{clockFromComputer});
    readBack_.Expect(review);
    lastSend_ = LastSend{QDateTime::currentDateTime(), review, std::nullopt};
    // The panel shows the running state only if Expect actually started the check.
    if (readBack_.Running())
        panel_->ShowRunning();
    emit confirmed();
}

void SafeSend::Sent(ChangesSender::Outcome outcome)
{
    switch (outcome) {
    case ChangesSender::Outcome::Writing:
        break; // the check starts at the write's end
    case ChangesSender::Outcome::NothingToWrite:
        readBack_.NoRegisterWrite();
        break;
    case ChangesSender::Outcome::NamesFailed:
        // When the names fail, the armed check is cancelled and the panel is hidden.
        readBack_.Cancel();
        panel_->hide();
        break;
    }
}

bool SafeSend::SnapshotBeforeFactoryRestore()
{
    return TakeSnapshot(SnapshotReason::BeforeFactoryRestore);
}

bool SafeSend::TakeSnapshot(SnapshotReason reason)
{
    // Offline there is no instrument to save, so the snapshot is skipped and the send goes on.
    if (offline_)
        return true;
    SnapshotStore store = SnapshotStore::InDataFolder(settings_.Folders().DataFolder);
    const BusyCursorScope busy;
    const SnapshotStore::Taken taken =
        store.Take(Device(), asRead_, Instrument(), reason, QDateTime::currentDateTime());
    // If saving the state fails, the user decides: answering yes continues without a snapshot.
    if (taken.snapshot)
        return true;
    // The cursor is reset because the busy scope is still alive while the question is shown.
    userMessages().SetNormalCursor();
    return userMessages().AskYesNo(Tr("Przywróć poprzednią konfigurację"),
                                   Tr("Nie można zapisać stanu urządzenia") + QStringLiteral(": ") +
                                       taken.error + QStringLiteral("\r\n") +
                                       Tr("Czy chcesz kontynuować bez zapisanego stanu?"));
}

void SafeSend::ReadBackFinished(const ReadBackResult& result)
{
    // SettleReadBack returns the parameters it marked, and they are passed on through
    // readBackSettled.
    const QVector<TParametr*> marked = SettleReadBack(Device(), asRead_, result);
    // The result is attached to the last send, so a later report includes it.
    if (lastSend_)
        lastSend_->readBack = result;
    panel_->ShowResult(result);
    emit readBackSettled(marked);
}

void SafeSend::TakeCurrentAsRead()
{
    asRead_ = DeviceValues::Capture(Device());
}

QString SafeSend::StartFolder() const
{
    const QString fallback = settings_.Folders().CfgFolder;
    const TinifilePlus* ini = settings_.MainSettings();
    // The configured device folder is used; CfgFolder is the fallback when there is no ini or no
    // entry.
    return ini ? ini->ReadString(SettingsKeys::Konfiguracja, SettingsKeys::DeviceCFGfolder,
                                 fallback)
               : fallback;
}

void SafeSend::OpenSnapshots()
{
    const SnapshotStore store = SnapshotStore::InDataFolder(settings_.Folders().DataFolder);
    const BusyCursorScope busy;
    auto* dialog = new SnapshotDialog(store, Instrument(), Device(), asRead_,
                                      settings_.MainSettings(), StartFolder(), &window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &SnapshotDialog::folderChosen, this, &SafeSend::folderChosen);
    dialog->open();
}

void SafeSend::OpenReport()
{
    const TChannel& device = Device();
    // Offline, the device id names the file. The name is the translated prefix, the instrument,
    // the time as yyyy-MM-dd_HH-mm and ".pdf".
    const QString name = FileNameSafe(offline_ ? device.sNameDeviceID : Instrument());
    const QString file =
        QDir(StartFolder())
            .filePath(Tr("raport") + u'_' + name + u'_' +
                      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm")) +
                      QStringLiteral(".pdf"));
    // The builder runs when the user saves, so the header and lastSend_ reflect that moment rather
    // than when the dialog opened.
    const auto build = [this](const QString& technician, const QString& note) {
        ReportHeader header = ReportHeaderFor(link_, offline_);
        header.technician = technician;
        header.note = note;
        return BuildCommissioningReport(Device(), link_.EngineType1(), header,
                                        lastSend_ ? &*lastSend_ : nullptr);
    };
    auto* dialog = new ReportDialog(settings_.MainSettings(), file, build, &window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &ReportDialog::reportWritten, this, [](const QString& path) {
        userMessages().ShowMessage(Tr("Raport zapisano w pliku") + u' ' + path);
    });
    dialog->open();
}
