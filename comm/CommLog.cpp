/*
 * Defines the "delvo.comm" logging category used for communication diagnostics.
 */
#include "comm/CommLog.h"

Q_LOGGING_CATEGORY(lcComm, "delvo.comm")
