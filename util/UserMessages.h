// The one way the core talks to the person at the keyboard. The core never
// opens a window itself: the GUI puts message boxes and the busy cursor
// behind this interface, the CLI prints to stderr, and tests record what
// would have been shown.
#pragma once

#include <QString>

class UserMessages
{
public:
    virtual ~UserMessages() = default;

    // A modal message; returns when the user has dismissed it.
    virtual void ShowMessage(const QString& text) = 0;
    // A yes/no question whose buttons read "&Tak" and "&Nie"; true for yes.
    virtual bool AskYesNo(const QString& title, const QString& text) = 0;
    // The busy cursor is a state, not a count: a second busy call changes
    // nothing and one normal call ends it, so a long action that sets it
    // twice can never leave it stuck.
    virtual void SetBusyCursor() = 0;
    virtual void SetNormalCursor() = 0;
};

// Writes messages to stderr, answers every question with "no" (there is
// nobody to ask) and ignores the cursor. Used by the CLI and by default.
class StderrMessages : public UserMessages
{
public:
    void ShowMessage(const QString& text) override;
    bool AskYesNo(const QString& title, const QString& text) override;
    void SetBusyCursor() override {}
    void SetNormalCursor() override {}
};

// The implementation in force; StderrMessages until someone installs another.
UserMessages& userMessages();
// Installs an implementation (not owned); nullptr restores the default.
void setUserMessages(UserMessages* messages);

// Shows the busy cursor for its lifetime, also when an exception leaves. Not
// for nesting: the inner scope's end already shows the normal cursor.
class BusyCursorScope
{
public:
    BusyCursorScope() { userMessages().SetBusyCursor(); }
    ~BusyCursorScope() { userMessages().SetNormalCursor(); }
    BusyCursorScope(const BusyCursorScope&) = delete;
    BusyCursorScope& operator=(const BusyCursorScope&) = delete;
};
