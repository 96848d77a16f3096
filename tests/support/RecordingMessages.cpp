#include "support/RecordingMessages.h"

#include <QTest>

RecordingMessages::RecordingMessages()
{
    setUserMessages(this);
}

RecordingMessages::~RecordingMessages()
{
    // a newer recorder may already be installed (a fixture replacing its
    // recorder builds the new one first)
    if (&userMessages() == this)
        setUserMessages(nullptr);
}

void RecordingMessages::ShowMessage(const QString& text)
{
    messages.append(text);
}

bool RecordingMessages::AskYesNo(const QString& title, const QString& text)
{
    questions.append(title + QLatin1Char('|') + text);
    if (answers.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected question: ") + text), __FILE__,
                     __LINE__);
        return false;
    }
    return answers.dequeue();
}
