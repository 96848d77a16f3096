/*
 * Turns the engine's callback-driven requests into blocking calls. The constructor installs Order,
 * which records one AnswerKind. await clears the previous outcome, starts the request and spins
 * the event loop until an outcome arrives or five seconds pass; it then copies RejIn and clears
 * Busy. An outcome that arrives outside a wait, or a second one within a wait, is counted as
 * unexpected.
 */
#include "EngineDriver.h"

namespace {
// Longer than any engine's longest exchange in these tests.
constexpr int kOutcomeDeadlineMs = 5000;
} // namespace

EngineDriver::EngineDriver(TEngine& engine)
    : engine(engine)
{
    engine.Order = [this](AnswerKind kind) {
        if (!waiting || outcome)
            ++unexpected;
        outcome = kind;
    };
}

EngineDriver::~EngineDriver()
{
    // Clearing the callback stops the engine from calling into a destroyed driver.
    engine.Order = nullptr;
}

EngineOutcome EngineDriver::await(const std::function<void()>& start)
{
    outcome.reset();
    waiting = true;
    start();
    const bool done = QTest::qWaitFor([this] { return outcome.has_value(); }, kOutcomeDeadlineMs);
    waiting = false;
    EngineOutcome result;
    if (!done) {
        QTest::qFail("the engine gave no outcome", __FILE__, __LINE__);
        return result;
    }
    result.kind = *outcome;
    for (const Rwrd word : engine.RejIn)
        result.words.append(word.w);
    engine.Busy = false;
    return result;
}

EngineOutcome EngineDriver::read(uint16_t address, int count, uint8_t unit)
{
    // Function 4 reads `count` registers starting at `address`; write passes function 6 with one
    // value.
    return await([&] { engine.OrderAccept(unit, 4, address, count); });
}

EngineOutcome EngineDriver::write(uint16_t address, uint16_t value, uint8_t unit)
{
    return await([&] { engine.OrderAccept(unit, 6, address, value); });
}
