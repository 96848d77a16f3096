// The program's run-wide settings and the steps of start-up and close that
// need no window: the folders, the main settings file DelvoCFG.ini and the
// profiles file device.ini (both open for the whole run), the user-interface
// language and the process priority. Each step reports its own failure
// through userMessages() with the text the user knows from the program.
#pragma once

#include "app/AppFolders.h"
#include "app/ProcessPriority.h"

#include <QString>
#include <memory>

class PlacedWindow;
class TinifilePlus;

// The user-interface language a stored [Konfiguracja] Lang gives: "pl" for
// "pl" and for "pol" (how older versions stored Polish), "en" for anything
// else, an absent key included.
struct UiLanguageChoice
{
    QString uiLang;
    bool oldPolishCode = false; // "pol": the program writes "pl" back
};
UiLanguageChoice UiLanguageFromSetting(const QString& stored);

class AppSettings
{
public:
    // setNice is how the priority is applied; tests pass their own.
    explicit AppSettings(NiceSetter setNice = &SetProcessNice);
    ~AppSettings();
    AppSettings(const AppSettings&) = delete;
    AppSettings& operator=(const AppSettings&) = delete;

    // Resolves the folders (from start.ini in appFolder, or the user's own
    // folders when the program is installed: app/AppFolders.h), opens DelvoCFG.ini
    // (writing [options] delvofolder there, the test that settings can be
    // stored) and device.ini. False when the program must end; the message
    // has then been shown and nothing is opened.
    bool OpenSettings(const QString& appFolder);

    // The steps below need the main settings file: call them only after
    // OpenSettings succeeded.

    // UiLang from [Konfiguracja] Lang: "pl" stays, the older "pol" becomes
    // "pl" and is written back, anything else gives "en"; then switches the
    // translation. A failure shows "Błąd zmiany języka programu" and the
    // program goes on.
    void ChooseLanguage();

    // Applies [Konfiguracja] Priorytet; a failure shows "Nie można zmienić
    // priorytetu procesu" and the program goes on.
    void ApplyPriority();

    // [Konfiguracja] device when it names one of profileCount profiles, else -1.
    int SavedProfileIndex(int profileCount) const;
    // [Konfiguracja] Log: write the event log to disk.
    bool LogToFileSetting() const;

    // At close: [Konfiguracja] device := profileIndex (-1 none) and the
    // window's placement, then releases the main settings file. A failure
    // shows "Błąd zapisu pliku INI"; closing goes on all the same.
    void SaveOnClose(int profileIndex, const PlacedWindow& mainWindow);

    const AppFolders& Folders() const { return folders_; }
    // Null until OpenSettings succeeded; MainSettings is null again after SaveOnClose.
    TinifilePlus* MainSettings() const { return mainSettings_.get(); }
    TinifilePlus* ProfilesIni() const { return profilesIni_.get(); }
    const QString& UiLang() const { return uiLang_; }
    // The options dialog switches the language while the program runs.
    void SetUiLang(const QString& code) { uiLang_ = code; }

private:
    bool openMainSettings();
    bool openProfiles();

    NiceSetter setNice_;
    AppFolders folders_;
    std::unique_ptr<TinifilePlus> mainSettings_;
    std::unique_ptr<TinifilePlus> profilesIni_;
    QString uiLang_ = QStringLiteral("en");
};
