#include "model/DescriptionMessages.h"

#include "util/Translate.h"

namespace {
// The original program separated these paragraphs with carriage returns; a
// Qt message box breaks lines at line feeds.
const QString kParagraphBreak = QStringLiteral("\n\n");
} // namespace

QString ReinstallAdvice()
{
    return Tr("Przeinstaluj program lub sprawdź aktualizacje na") + QLatin1Char(' ') +
           QLatin1String(kMakerWebAddress);
}

QString MissingConfigFileMessage(const QString& fileName)
{
    return Tr("Brak pliku konfiguracyjnego:") + QLatin1Char(' ') + fileName;
}

QString MissingDescriptionMessage(const QString& fileName)
{
    return MissingConfigFileMessage(fileName) + kParagraphBreak + ReinstallAdvice();
}

QString BrokenConfigFileMessage(const QString& fileName)
{
    return Tr("Błąd w pliku konfiguracyjnym:") + QLatin1Char(' ') + fileName + kParagraphBreak +
           ReinstallAdvice();
}
