// What every fuzz target shares: one place to fail with a message, a user
// who dismisses every message, and a scratch folder for the readers that
// only take file names.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// The entry point each target defines; libFuzzer or the smoke driver calls it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

// An input broke a property the target checks: print it and abort, so both
// libFuzzer and the smoke driver report the input as a failure.
[[noreturn]] void FuzzFail(const char* file, int line, const QString& what);
#define FUZZ_CHECK(condition, what)                                                                \
    do {                                                                                           \
        if (!(condition))                                                                          \
            FuzzFail(__FILE__, __LINE__, QStringLiteral(#condition ": ") + (what));                \
    } while (false)

// Once per process: installs a user who dismisses every message and
// silences the libraries' developer logging. Safe to call on every input.
void FuzzSetUp();

// A folder of this process for the files the readers take by name (in
// memory when /dev/shm is there). Ends with a separator.
QString ScratchFolder();
// Writes bytes to ScratchFolder() + name and returns the path.
QString WriteScratchFile(const QString& name, const QByteArray& bytes);
