// Texts shared by the readers of the instrument data files (descriptions,
// catalogue) and by the link when an instrument type is unknown: where to
// get a current program, and the two "configuration file" complaints.
#pragma once

#include <QString>

// Where the maker publishes updates of the program and its data files.
inline constexpr const char* kMakerWebAddress = "https://www.delvo.example/pobierz";

// "Przeinstaluj program lub sprawdź aktualizacje na" + " " + web address.
QString ReinstallAdvice();

// "Brak pliku konfiguracyjnego:" + " " + fileName.
QString MissingConfigFileMessage(const QString& fileName);

// The catalogue form followed by two line breaks and the reinstall advice,
// for a missing instrument description.
QString MissingDescriptionMessage(const QString& fileName);

// "Błąd w pliku konfiguracyjnym:" + " " + fileName + two line breaks +
// the reinstall advice.
QString BrokenConfigFileMessage(const QString& fileName);
