// Process entry of the GUI: application, dark style, main window (whose
// creation runs the start-up), event loop.
#include "ui/common/DarkStyle.h"
#include "ui/common/GuiMessages.h"
#include "ui/main/TfMain.h"
#include "util/TerminationSignals.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Delvo-CFG"));
    ApplyDarkStyle(app); // without it the system look stays
    QuitOnTerminationSignals(app);

    GuiMessages messages;
    setUserMessages(&messages);
    TfMain window(QCoreApplication::applicationDirPath());
    if (window.StartFailed())
        return 1;
    messages.setParentWindow(&window);
    window.show();
    return app.exec();
}
