// Headless command-line tool on the same core as the GUI.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    std::fprintf(stderr, "usage: delvo-cli [--data-folder DIR] COMMAND ...\n"
                         "commands: profiles, identify, monitor, dump, read-config, write-config\n");
    return argc > 1 ? 2 : 0;
}
