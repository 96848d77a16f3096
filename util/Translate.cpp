/*
 * Polish text goes to Qt's translator under one context, and the language is switched by
 * installing or removing a single English catalogue. SwitchLanguage first removes any installed
 * catalogue, so at most one is ever installed.
 */
#include "util/Translate.h"

#include "util/InstallLayout.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>

namespace {
// Owned here; null while Polish is in force.
QTranslator* englishCatalogue = nullptr;
QString currentLanguage = QStringLiteral("pl");
} // namespace

QString Tr(const char* polishUtf8)
{
    return QCoreApplication::translate(kTranslationContext, polishUtf8);
}

QString Tr(const QString& polish)
{
    // Converting to UTF-8 lets both overloads look up the same key.
    return Tr(polish.toUtf8().constData());
}

QString CatalogueFolder()
{
    // beside the program in a build folder; in the package's share folder
    // once installed
    const QString appFolder = QCoreApplication::applicationDirPath();
    const QString beside = appFolder + QStringLiteral("/translations");
    return QFileInfo(beside).isDir() ? beside : InstallLayout::CatalogueFolder(appFolder);
}

bool SwitchLanguage(const QString& languageCode)
{
    if (englishCatalogue) {
        QCoreApplication::removeTranslator(englishCatalogue);
        delete englishCatalogue;
        englishCatalogue = nullptr;
    }
    // Any code but "en" gives Polish, yet only "pl" returns true: "de" gives Polish and false.
    if (languageCode != QLatin1String("en")) {
        currentLanguage = QStringLiteral("pl");
        return languageCode == QLatin1String("pl");
    }
    auto* catalogue = new QTranslator;
    // The old catalogue is already gone, so a failed load leaves Polish.
    if (!catalogue->load(QStringLiteral("delvo_en"), CatalogueFolder())) {
        delete catalogue;
        currentLanguage = QStringLiteral("pl");
        return false;
    }
    QCoreApplication::installTranslator(catalogue);
    englishCatalogue = catalogue;
    currentLanguage = QStringLiteral("en");
    return true;
}

QString CurrentLanguage()
{
    return currentLanguage;
}
