// Plays the link's part towards one of the project's engines: one request
// at a time, waiting (with a deadline) for its one outcome, then clearing
// Busy as the link does.
#pragma once

#include "comm/Engine.h"

#include <QList>
#include <QTest>
#include <functional>

inline char* toString(AnswerKind kind)
{
    return qstrdup(qPrintable(AnswerKindName(kind)));
}

struct EngineOutcome
{
    AnswerKind kind = AnswerKind::ansNoPort;
    QList<int> words;
};

class EngineDriver
{
public:
    explicit EngineDriver(TEngine& engine);
    ~EngineDriver();

    EngineOutcome read(uint16_t address, int count = 1, uint8_t unit = 1);
    EngineOutcome write(uint16_t address, uint16_t value, uint8_t unit = 1);
    // Starts a request some other way (a names read) and waits for its outcome.
    EngineOutcome await(const std::function<void()>& start);

    // Outcomes that came without a request (must stay 0).
    int unexpectedOutcomes() const { return unexpected; }

private:
    TEngine& engine;
    std::optional<AnswerKind> outcome;
    int unexpected = 0;
    bool waiting = false;
};
