// Process entry of the GUI: application, dark style, main window, event loop.
#include "ui/common/DarkStyle.h"
#include "ui/main/TfMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ApplyDarkStyle(app);
    TfMain window;
    window.show();
    return app.exec();
}
