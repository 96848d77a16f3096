// Shared by the engine tests: plays the link's part towards an engine and
// prints outcomes readably in failed comparisons.
#pragma once

#include "comm/Engine.h"

#include <QByteArray>
#include <QList>
#include <QTest>

#include <functional>
#include <initializer_list>

inline char* toString(AnswerKind kind)
{
    return qstrdup(qPrintable(AnswerKindName(kind)));
}

inline QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(text);
}

inline QList<int> WordValues(const QVector<Rwrd>& words)
{
    QList<int> values;
    for (const Rwrd word : words)
        values.append(word.w);
    return values;
}

// Records every outcome with the words decoded for it and, like the link,
// clears Busy once it has handled one.
class OutcomeRecorder
{
public:
    explicit OutcomeRecorder(TEngine& engine) : engine(engine)
    {
        engine.Order = [this](AnswerKind answer) {
            outcomes.append(answer);
            words.append(WordValues(this->engine.RejIn));
            this->engine.Busy = false;
            if (then)
                then(answer);
        };
    }
    ~OutcomeRecorder() { engine.Order = nullptr; }

    // True once count outcomes in all have been recorded.
    bool waitForOutcomes(int count, int timeoutMs = 3000)
    {
        return QTest::qWaitFor([&] { return outcomes.size() >= count; }, timeoutMs);
    }

    QList<AnswerKind> outcomes;
    QList<QList<int>> words;
    std::function<void(AnswerKind)> then; // runs after each outcome, e.g. the next request

private:
    TEngine& engine;
};
