// A wait that keeps the event loop running, for the few places where a caller
// must have a result before it goes on (the engine's WaitUntilBusy, the
// connect of the TCP engine, the pause after a names write). Replies, timer
// ticks and window events are handled during the wait, so callers must guard
// against being entered again from inside it.
#pragma once

#include <functional>

// Runs the event loop until done() holds or timeoutMs has passed; returns done().
bool WaitProcessingEvents(const std::function<bool()>& done, int timeoutMs);

// Runs the event loop for timeoutMs.
void PauseProcessingEvents(int timeoutMs);
