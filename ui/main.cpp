// Process entry of the GUI: application, dark style, main window (whose
// creation runs the start-up), event loop.
#include "ui/common/DarkStyle.h"
#include "ui/common/GuiMessages.h"
#include "ui/main/TfMain.h"
#include "util/TerminationSignals.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Delvo-CFG"));
    // Lets the desktop match the window to the installed desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.delvo.DelvoCfg"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/program/delvo-cfg.svg")));
    ApplyDarkStyle(app); // without it the system look stays
    QuitOnTerminationSignals(app);

    GuiMessages messages;
    setUserMessages(&messages);
    TfMain window(QCoreApplication::applicationDirPath());
    if (window.StartFailed())
        return 1;
    // A signal during the start-up (while a message was on screen) ends the
    // program as a normal close does, without showing the window.
    if (TerminationRequested())
        return 0;
    messages.setParentWindow(&window);
    window.show();
    return app.exec();
}
