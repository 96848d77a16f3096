// Virtual instrument of the family: a simulator for demos and tests.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    std::fprintf(stderr, "usage: delvo-sim --data DIR (--type NAME | --id CODE) [transports]\n");
    return argc > 1 ? 2 : 0;
}
