// delvo-shots --out FOLDER --lang pl|en [SCENE...]: runs the registered
// scenes (all, or the named ones) and prints one line per scene.
#include "ShotRun.h"
#include "support/RecordingMessages.h"
#include "ui/common/DarkStyle.h"
#include "util/Translate.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Delvo-CFG"));
    ApplyDarkStyle(app);

    QCommandLineParser parser;
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder for the PNG files."),
                      QStringLiteral("folder"), QStringLiteral("shots")});
    parser.addOption({QStringLiteral("lang"), QStringLiteral("pl or en."), QStringLiteral("lang"),
                      QStringLiteral("pl")});
    parser.addPositionalArgument(QStringLiteral("scene"), QStringLiteral("Scenes to run."));
    parser.process(app);

    const QString lang = parser.value(QStringLiteral("lang"));
    SwitchLanguage(lang);
    const QStringList wanted = parser.positionalArguments();
    QTextStream out(stdout);
    int failed = 0;
    for (const ShotScene& scene : ShotScenes()) {
        if (!wanted.isEmpty() && !wanted.contains(QLatin1String(scene.name)))
            continue;
        // Messages of a scene are recorded, not shown: a scene that needs a
        // message box on screen shows its own.
        RecordingMessages messages;
        ShotRun run(parser.value(QStringLiteral("out")), lang);
        const bool ok = scene.run(run);
        out << (ok ? "ok   " : "FAIL ") << scene.name << (ok ? QString() : u' ' + run.failure)
            << Qt::endl;
        failed += ok ? 0 : 1;
    }
    return failed == 0 ? 0 : 1;
}
