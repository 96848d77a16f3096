// The link's vocabulary: the order machine's states, the pending
// interruptions, the transport kinds and the log callback.
#pragma once

#include <QString>

#include <functional>

// State of a channel's order machine; the value decides which request is
// sent next and which handler takes its answer.
enum class ChState {
    chStart = 0,      // read the identification register
    chStop = 1,       // nothing is sent
    chInitRd = 2,     // read the parameters later decoding depends on
    chInpRd = 3,      // never entered
    chMeas = 4,       // one read per measured value
    chWait = 5,       // sweep complete; the monitoring tick starts the next
    chRecord = 6,     // as chMeas, started by the record tick
    chParRead = 7,    // read-back check: the written parameters and texts read again
    chParWrite = 8,   // never entered
    chCfgWrite = 9,   // one register write per request
    chReadCfg = 10,   // full parameter read
    chChNames = 11,   // waiting for the names answer of a network engine
    chPassRd = 12,    // read the password
    chPassProtRd = 13 // read whether the password protection is on
};

// Interruption of the measurement cycle requested from outside.
enum class ChBreak {
    chBrNo = 0,
    chBrReadCfg = 1,      // start the configuration write after the current value
    chBrWriteCfg = 2,     // start the full read after the current value
    chBrParREadCancel = 3, // the user cancelled the full read
    chBrReadBack = 4       // start the read-back check after the current value
};

enum class tEngineType { etCOM = 0, etUDP2 = 1, etTCP = 2 };

// The log callback: one line of the event log per call.
using procAddLog = std::function<void(const QString& _message)>;

// The tag written at the head of the link's log lines for a state.
QString StateTag(ChState state);

// A timer interval as the log shows it: 300ms, 5s, 2min.
QString IntervalText(int milliseconds);
