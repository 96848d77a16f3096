// delvo-manual --lang pl|en --source FILE.md --out FILE.pdf [--icon FILE.svg]:
// builds one language's user manual from its Markdown source at build time
// (run under QT_QPA_PLATFORM=offscreen). The fixed texts of the title page
// and the page footer come from the program's translation catalogue.
#include "ManualDocument.h"
#include "ManualPdf.h"

#include "util/Translate.h"
#include "util/VersionText.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    for (const char* name : {"lang", "source", "out", "icon"})
        parser.addOption({QString::fromLatin1(name), QString(), QStringLiteral("value")});
    parser.process(app);
    const QString lang = parser.value(QStringLiteral("lang"));
    if (!SwitchLanguage(lang)) {
        std::fprintf(stderr, "delvo-manual: no catalogue for the language \"%s\"\n",
                     qPrintable(lang));
        return 1;
    }

    QString error;
    const auto document = ReadManual(parser.value(QStringLiteral("source")), error);
    ManualTexts texts;
    texts.programName = QStringLiteral("Delvo-CFG KT7");
    texts.subtitle = Tr("Instrukcja obsługi");
    texts.version = Tr("Wersja") + u' ' + VersionText(3);
    texts.contents = Tr("Spis treści");
    texts.pageFooter = Tr("Strona %1 z %2");
    texts.iconFile = parser.value(QStringLiteral("icon"));
    // a manual half in Polish would pass unnoticed: its texts must all be there
    if (lang != QLatin1String("pl")) {
        for (const char* text : {"Instrukcja obsługi", "Wersja", "Spis treści", "Strona %1 z %2"}) {
            if (Tr(text) == QString::fromUtf8(text)) {
                std::fprintf(stderr, "delvo-manual: no translation of \"%s\"\n", text);
                return 1;
            }
        }
    }
    if (!document ||
        !WriteManualPdf(*document, texts, parser.value(QStringLiteral("out")), error)) {
        std::fprintf(stderr, "delvo-manual: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
