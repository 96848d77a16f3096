// Test stand-in for the user: records every message and question, answers
// questions from a queue, and keeps the busy cursor as the state it is (a
// second busy call changes nothing, one normal call ends it). Installs
// itself for its lifetime.
#pragma once

#include "util/UserMessages.h"

#include <QQueue>
#include <QStringList>

class RecordingMessages : public UserMessages
{
public:
    RecordingMessages();
    ~RecordingMessages() override;

    void ShowMessage(const QString& text) override;
    bool AskYesNo(const QString& title, const QString& text) override;
    void SetBusyCursor() override { busy = true; }
    void SetNormalCursor() override { busy = false; }

    // The answer to the next question; without one a question fails the test.
    void setNextAnswer(bool yes) { answers.enqueue(yes); }

    QStringList messages;
    QStringList questions; // "title|text"
    QQueue<bool> answers;
    bool busy = false; // the busy cursor is shown
};
