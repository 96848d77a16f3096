// delvo-cli: the headless command-line tool on the same core as the program.
#include "cli/CliRun.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    return RunCli(QCoreApplication::applicationDirPath(), app.arguments().mid(1));
}
