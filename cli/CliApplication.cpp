/*
 * A command line that has any argument exactly equal to "report" gets a GUI application on the
 * offscreen platform; every other command line gets a core application.
 */
#include "cli/CliApplication.h"

#include <QGuiApplication>

#include <cstring>

namespace {

bool NeedsFonts(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "report") == 0)
            return true;
    }
    return false;
}

} // namespace

std::unique_ptr<QCoreApplication> CreateCliApplication(int& argc, char** argv)
{
    if (!NeedsFonts(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    // This is set before construction, because the platform is chosen when the application is
    // created.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}
