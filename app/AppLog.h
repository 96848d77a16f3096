// Debug logging category of app/ (developer diagnostics, not the user's event log).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcApp)
