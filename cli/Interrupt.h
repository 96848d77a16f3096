// SIGINT and SIGTERM end a command-line run in order: the handler only sets
// a flag, and the waiting command looks at it between events, disconnects
// the instrument and ends.
#pragma once

void InstallInterruptHandlers();
bool InterruptRequested();
