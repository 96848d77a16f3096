// Virtual instrument of the family: a simulator for demos and tests.
#include "sim/SimRun.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    return runSimulator(app.arguments().mid(1));
}
