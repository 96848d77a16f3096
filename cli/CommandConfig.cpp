// read-config and write-config: the configuration folder as the editor's
// "Zapisz do pliku" and "Odczytaj z pliku" save and load it, with the
// instrument's parameters read first (as "Parametry" does before the editor
// opens) and, for write-config, the changed register parameters written
// through the link's configuration write.
//
// write-config is as safe as the editor's send: it prints the review (every
// value the folder changes, against what the instrument holds) and writes
// exactly those, after saving the instrument's state as a snapshot;
// --dry-run prints the review and writes nothing.
#include "cli/CliEnvironment.h"
#include "cli/CliMessages.h"
#include "cli/CliOptions.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/OutputFormat.h"
#include "link/ChangeReview.h"
#include "link/NamesWriter.h"
#include "model/ConfigFolder.h"
#include "model/DeviceValues.h"
#include "model/Snapshots.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

bool PrepareFolderForSaving(const QString& folder)
{
    if (QDir().mkpath(folder))
        return true;
    userMessages().ShowMessage(Tr("Nie można utworzyć folderu") + QStringLiteral(": ") + folder);
    return false;
}

bool FolderExists(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    userMessages().ShowMessage(Tr("Brak folderu") + QStringLiteral(": ") + folder);
    return false;
}

void PrintReview(const ChangeReview& review)
{
    if (review.Empty()) {
        PrintOut(Tr("Brak zmian do wysłania"));
        return;
    }
    PrintOut(Tr("Przegląd zmian") + QStringLiteral(": ") + QString::number(review.CarriedCount()));
    for (const QString& line : ReviewLines(review))
        PrintOut(QStringLiteral("  ") + line);
}

// The instrument's state as read, saved before anything is written; a
// state that cannot be saved stops the write.
bool TakeSnapshot(const CliContext& context, TChannel& channel, const DeviceValues& asRead)
{
    SnapshotStore store = SnapshotStore::InDataFolder(context.environment.folders.DataFolder);
    const SnapshotStore::Taken taken = store.Take(channel, asRead, context.options.profile,
                                                  SnapshotReason::BeforeSend,
                                                  QDateTime::currentDateTime());
    if (!taken.snapshot) {
        userMessages().ShowMessage(Tr("Nie można zapisać stanu urządzenia") +
                                   QStringLiteral(": ") + taken.error);
        return false;
    }
    const QString said =
        taken.created ? Tr("Stan urządzenia zapisano przed wysłaniem")
                      : Tr("Stan urządzenia przed wysłaniem jest taki jak ostatnio zapisany");
    PrintOut(said + QStringLiteral(": ") + taken.snapshot->folder);
    return true;
}

ExitCode VerifyWrite(CliSession& session, const QVector<WrittenParameter>& written)
{
    if (const ExitCode code = session.ReadAllParameters(); code != ExitCode::Ok)
        return code;
    const QStringList differences = VerifyDifferences(session.Channel(), written);
    for (const QString& line : differences)
        PrintOut(line);
    if (!differences.isEmpty()) {
        userMessages().ShowMessage(Tr("Weryfikacja: różnice w parametrach") + QStringLiteral(": ") +
                                   QString::number(differences.size()));
        return ExitCode::VerifyMismatch;
    }
    PrintOut(Tr("Weryfikacja: brak różnic"));
    return ExitCode::Ok;
}

} // namespace

ExitCode RunReadConfig(const CliContext& context)
{
    const QString& folder = context.options.folder;
    const auto profile = FindProfile(context);
    if (!profile)
        return ExitCode::BadInput;
    if (!PrepareFolderForSaving(folder))
        return ExitCode::BadInput;
    const auto session = OpenSession(context, *profile);
    if (const ExitCode code = session->Connect(); code != ExitCode::Ok)
        return code;
    TChannel& channel = session->Channel();
    // Asked before the long read; the editor asks here too, nobody answers here.
    if (ConfigFolderHoldsConfiguration(channel, folder, channel.name) &&
        !context.options.overwrite) {
        userMessages().ShowMessage(Tr("Wybrany folder zawiera już pliki z konfiguracją") +
                                   QStringLiteral(" (--overwrite)"));
        return ExitCode::BadInput;
    }
    if (const ExitCode code = ReadParameters(*session, context); code != ExitCode::Ok)
        return code;
    try {
        SaveConfigFolder(channel, folder, channel.name);
    } catch (const TIniError& error) {
        userMessages().ShowMessage(error.fileName + QStringLiteral(": ") + error.reason);
        return ExitCode::Failure;
    }
    PrintOut(ConfigFilePath(channel, folder, channel.name));
    if (const QString names = NamesFilePath(channel, folder); !names.isEmpty())
        PrintOut(names);
    return ExitCode::Ok;
}

ExitCode RunWriteConfig(const CliContext& context)
{
    const QString& folder = context.options.folder;
    const auto profile = FindProfile(context);
    if (!profile)
        return ExitCode::BadInput;
    if (!FolderExists(folder))
        return ExitCode::BadInput;
    const auto session = OpenSession(context, *profile);
    if (const ExitCode code = session->Connect(); code != ExitCode::Ok)
        return code;
    TChannel& channel = session->Channel();
    // A folder without this instrument's configuration is reported (by the
    // reader) before the long read; reading it then reads nothing.
    if (!ConfigFolderHoldsConfiguration(channel, folder, channel.name)) {
        ReadConfigFolder(channel, folder, channel.name);
        return ExitCode::BadInput;
    }
    if (const ExitCode code = ReadParameters(*session, context); code != ExitCode::Ok)
        return code;
    // What the instrument holds, before the folder is read over it.
    const DeviceValues asRead = DeviceValues::Capture(channel);
    // Only a folder read without complaint may be sent, as in the editor.
    if (ReadConfigFolder(channel, folder, channel.name).status != ConfigFolderReadStatus::Read)
        return ExitCode::BadInput;

    // Read-only parameters (the spare repetitions of a group) are not the
    // user's to change; the instrument refuses them, which would end the
    // write half done.
    for (const auto& p : channel.par) {
        if (p->readonly)
            p->changed = false;
    }
    const ChangeReview review = BuildChangeReview(channel, asRead, ReviewContext{});
    PrintReview(review);
    if (context.options.dryRun) {
        PrintOut(Tr("Próba: nic nie zostało zapisane w urządzeniu (--dry-run)"));
        return ExitCode::Ok;
    }
    if (review.CarriedCount() > 0 && !TakeSnapshot(context, channel, asRead))
        return ExitCode::Failure;
    // Exactly the reviewed values go out.
    DropUnchangedMarks(channel, asRead, ReviewContext{});
    const bool textsChanged =
        std::any_of(review.rows.cbegin(), review.rows.cend(), [](const ReviewRow& row) {
            return row.carried && row.kind != ReviewRowKind::Register &&
                   row.kind != ReviewRowKind::Clock;
        });
    if (textsChanged && ZapiszNazwy(session->Link()) == NamesWriteResult::Failed)
        return ExitCode::Failure;
    const QVector<WrittenParameter> written = ChangedRegisterParameters(channel);
    if (const ExitCode code = session->WriteChangedParameters(); code != ExitCode::Ok)
        return code;
    PrintOut(Tr("Zapisano parametrów") + QStringLiteral(": ") + QString::number(written.size()));
    if (!context.options.verify)
        return ExitCode::Ok;
    return VerifyWrite(*session, written);
}
