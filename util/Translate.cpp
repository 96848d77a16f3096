#include "util/Translate.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {
QTranslator* englishCatalogue = nullptr;
QString currentLanguage = QStringLiteral("pl");
} // namespace

QString Tr(const char* polishUtf8)
{
    return QCoreApplication::translate(kTranslationContext, polishUtf8);
}

QString Tr(const QString& polish)
{
    return Tr(polish.toUtf8().constData());
}

QString CatalogueFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
}

bool SwitchLanguage(const QString& languageCode)
{
    if (englishCatalogue) {
        QCoreApplication::removeTranslator(englishCatalogue);
        delete englishCatalogue;
        englishCatalogue = nullptr;
    }
    if (languageCode != QLatin1String("en")) {
        currentLanguage = QStringLiteral("pl");
        return languageCode == QLatin1String("pl");
    }
    auto* catalogue = new QTranslator;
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
