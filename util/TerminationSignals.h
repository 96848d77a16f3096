// SIGINT, SIGTERM and SIGHUP end the event loop instead of killing the
// process, so windows close normally and the settings of the run are stored
// (Ctrl+C in a terminal, logout, `kill`).
#pragma once

class QCoreApplication;

// Call once, after the application object exists.
void QuitOnTerminationSignals(QCoreApplication& app);

// A termination signal has arrived. Quitting ends every event loop that
// runs at that moment (a message box's as well), but an event loop started
// afterwards, such as the main loop after a start-up that showed a message,
// would run on: check this before starting it.
bool TerminationRequested();
