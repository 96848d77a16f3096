// Debug logging category of model/ (developer diagnostics, not the user's event log).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcModel)
