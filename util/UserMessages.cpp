/*
 * Provides the stderr fallback and a process-wide pointer to the implementation in force, which
 * starts at a static StderrMessages.
 */
#include "util/UserMessages.h"

#include <cstdio>

void StderrMessages::ShowMessage(const QString& text)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(text));
}

bool StderrMessages::AskYesNo(const QString& title, const QString& text)
{
    std::fprintf(stderr, "%s: %s -> no\n", qUtf8Printable(title), qUtf8Printable(text));
    return false;
}

namespace {
StderrMessages defaultMessages;
UserMessages* current = &defaultMessages;
} // namespace

UserMessages& userMessages()
{
    return *current;
}

void setUserMessages(UserMessages* messages)
{
    // Null restores the default, so userMessages() never dereferences null.
    current = messages ? messages : &defaultMessages;
}
