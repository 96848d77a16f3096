// SIGINT, SIGTERM and SIGHUP end the event loop instead of killing the
// process, so windows close normally and the settings of the run are stored
// (Ctrl+C in a terminal, logout, `kill`).
#pragma once

class QCoreApplication;

// Call once, after the application object exists.
void QuitOnTerminationSignals(QCoreApplication& app);
