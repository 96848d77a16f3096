// Debug logging category of sim/ (developer diagnostics; the traffic log the
// user asks for with --log is TrafficLog).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSim)
