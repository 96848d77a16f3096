// delvo-cli: the headless command-line tool on the same core as the program.
#include "cli/CliApplication.h"
#include "cli/CliRun.h"

int main(int argc, char* argv[])
{
    const auto app = CreateCliApplication(argc, argv);
    return RunCli(QCoreApplication::applicationDirPath(), app->arguments().mid(1));
}
