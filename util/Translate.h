// User-interface translation. Every text a user sees is written in Polish in
// the code and passes through Tr() just before it is shown: Polish shows it
// as written, English looks it up by its Polish words in one catalogue
// context, so the same Polish text always has the same English text.
#pragma once

#include <QString>

inline constexpr const char* kTranslationContext = "Delvo";

QString Tr(const char* polishUtf8);
QString Tr(const QString& polish);

// Marks a text for the catalogue where it is stored, not shown (tables of
// captions); it is passed through Tr() where it is shown.
constexpr const char* TrNoop(const char* polishUtf8)
{
    return polishUtf8;
}

// Switches the user-interface language: "pl" or "en". Open windows receive
// QEvent::LanguageChange. False when the English catalogue cannot be loaded.
bool SwitchLanguage(const QString& languageCode);
QString CurrentLanguage();

// Where the English catalogue is looked for: "translations" beside the
// program, or the package's share folder when there is none (installed).
QString CatalogueFolder();
