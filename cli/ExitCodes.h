// The command-line tool's exit codes: scripts tell the failures apart by them.
#pragma once

enum class ExitCode {
    Ok = 0,
    Failure = 1,        // anything else: a file could not be written, the link stopped
    BadInput = 2,       // command line, profile, folder, file or password
    NoAnswer = 3,       // the instrument could not be reached or did not answer
    VerifyMismatch = 4, // write-config --verify read back other values
    Interrupted = 130   // ended by SIGINT or SIGTERM
};

inline int ToInt(ExitCode code)
{
    return static_cast<int>(code);
}
