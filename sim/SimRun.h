// The whole simulator program behind main(): command line, start,
// readiness lines on stdout, event loop, orderly end on SIGTERM/SIGINT.
#pragma once

#include <QStringList>

// Exit codes: 0 after an orderly end (or --help), 1 when the simulator
// cannot start, 2 for a bad command line.
int runSimulator(const QStringList& arguments);
