// The user-message seam of the core for the command-line tool: every message
// becomes one line on stderr (line breaks inside a message become blanks),
// questions are answered "no" (there is nobody to ask), and a listener hears
// of each message so a waiting command can look at the link again.
#pragma once

#include "util/UserMessages.h"

#include <functional>

class CliMessages : public UserMessages
{
public:
    // Installs itself for its lifetime.
    CliMessages();
    ~CliMessages() override;

    void ShowMessage(const QString& text) override;
    bool AskYesNo(const QString& title, const QString& text) override;
    void SetBusyCursor() override {}
    void SetNormalCursor() override {}

    void SetListener(std::function<void()> listener) { listener_ = std::move(listener); }

    // The message as one line.
    static QString OneLine(const QString& text);

private:
    std::function<void()> listener_;
};

// Writes a line to stdout or stderr in UTF-8, flushed at once.
void PrintOut(const QString& line);
void PrintError(const QString& line);
