/*
 * Holds the run's folders and its two settings files, and runs the start-up and close steps that
 * need no window. OpenSettings must come first: it resolves the folders, then opens the main
 * settings file and the profiles file. ChooseLanguage, ApplyPriority, SavedProfileIndex and
 * LogToFileSetting read the main file through mainSettings_. SaveOnClose writes that file and
 * releases it, after which those readers must not run.
 */
#include "app/AppSettings.h"

#include "app/AppLog.h"
#include "app/SettingsKeys.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <QFileInfo>

namespace {

void showWriteFailure(const QString& filePath)
{
    userMessages().ShowMessage(Tr("Błąd zapisu pliku") + QStringLiteral(" ") + filePath +
                               QStringLiteral(". ") + Tr("Sprawdź uprawnienia zapisu do pliku"));
}

} // namespace

UiLanguageChoice UiLanguageFromSetting(const QString& stored)
{
    // "pol" maps to "pl" with the write-back flag set; "pl" stays "pl"; any other value, such as
    // "de" or an empty text, gives "en".
    if (stored == QLatin1String("pol"))
        return {QStringLiteral("pl"), true};
    return {stored == QLatin1String("pl") ? QStringLiteral("pl") : QStringLiteral("en"), false};
}

AppSettings::AppSettings(NiceSetter setNice) : setNice_(std::move(setNice)) {}

AppSettings::~AppSettings() = default;

bool AppSettings::OpenSettings(const QString& appFolder)
{
    // beside the program from start.ini, or the user's own folders when installed
    const std::optional<AppFolders> folders = OpenProgramFolders(appFolder);
    if (!folders)
        return false;
    folders_ = *folders;
    // && stops after a failed main file, so the profiles file is opened only when the main one is.
    return openMainSettings() && openProfiles();
}

bool AppSettings::openMainSettings()
{
    const QString path = folders_.MainSettingsFile;
    const QString folder = WithTrailingSeparator(QFileInfo(path).path());
    // Either an existing file or an existing folder for it is enough; only a missing file in a
    // missing folder ends the start.
    if (!QFileInfo::exists(path) && !QFileInfo(folder).isDir()) {
        userMessages().ShowMessage(Tr("Brak folderu") + QStringLiteral(" ") + folder +
                                   QStringLiteral(" ") + Tr("Przeinstaluj program"));
        return false;
    }
    auto settings = std::make_unique<TinifilePlus>(path);
    try {
        // never read back: a record of the data folder, and the proof that
        // the settings can be stored
        settings->WriteString(SettingsKeys::Options, SettingsKeys::DelvoFolderCopy,
                              folders_.DataFolder);
    } catch (const TIniError& e) {
        qCWarning(lcApp) << e.what();
        showWriteFailure(path);
        return false;
    }
    // The member is set only after the test write succeeded, so a failure leaves MainSettings()
    // null.
    mainSettings_ = std::move(settings);
    return true;
}

bool AppSettings::openProfiles()
{
    const QString path = folders_.ProfilesFile;
    auto profiles = std::make_unique<TinifilePlus>(path);
    if (!profiles->ReadError().isEmpty()) {
        qCWarning(lcApp) << path << profiles->ReadError();
        showWriteFailure(path);
        // Releasing the main file keeps the rule that a failed OpenSettings leaves nothing open.
        mainSettings_.reset();
        return false;
    }
    profilesIni_ = std::move(profiles);
    return true;
}

void AppSettings::ChooseLanguage()
{
    // One flag gathers a failed write-back and a failed switch, so the user sees at most one
    // message.
    bool ok = true;
    const UiLanguageChoice choice = UiLanguageFromSetting(mainSettings_->ReadString(
        SettingsKeys::Konfiguracja, SettingsKeys::Lang, QStringLiteral("en")));
    if (choice.oldPolishCode) {
        try {
            mainSettings_->WriteString(SettingsKeys::Konfiguracja, SettingsKeys::Lang,
                                       choice.uiLang);
        } catch (const TIniError& e) {
            qCWarning(lcApp) << e.what();
            ok = false;
        }
    }
    // The chosen language is used even when the write-back failed; only the stored value stays
    // old.
    uiLang_ = choice.uiLang;
    if (!SwitchLanguage(uiLang_))
        ok = false;
    if (!ok)
        userMessages().ShowMessage(Tr("Błąd zmiany języka programu"));
}

void AppSettings::ApplyPriority()
{
    const int priorytet =
        mainSettings_->ReadInteger(SettingsKeys::Konfiguracja, SettingsKeys::Priorytet, 1);
    if (!setNice_(NiceValueForPriority(priorytet)))
        userMessages().ShowMessage(Tr("Nie można zmienić priorytetu procesu"));
}

int AppSettings::SavedProfileIndex(int profileCount) const
{
    const int device =
        mainSettings_->ReadInteger(SettingsKeys::Konfiguracja, SettingsKeys::Device, -1);
    // A stored index outside 0..profileCount-1 gives -1. With 3 profiles, a stored 3 or -2 gives
    // -1, and a stored 2 gives 2.
    return device >= 0 && device < profileCount ? device : -1;
}

bool AppSettings::LogToFileSetting() const
{
    return mainSettings_->ReadBool(SettingsKeys::Konfiguracja, SettingsKeys::Log, false);
}

void AppSettings::SaveOnClose(int profileIndex, const PlacedWindow& mainWindow)
{
    // A second call, or one after a failed open, does nothing.
    if (!mainSettings_)
        return;
    try {
        mainSettings_->WriteInteger(SettingsKeys::Konfiguracja, SettingsKeys::Device, profileIndex);
        mainSettings_->SavePosition(mainWindow);
    } catch (const TIniError& e) {
        qCWarning(lcApp) << e.what();
        userMessages().ShowMessage(Tr("Błąd zapisu pliku INI"));
    }
    // The file is released even after a failed write, so closing always drops it.
    mainSettings_.reset();
}
