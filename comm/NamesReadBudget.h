// How long a names read over Modbus TCP keeps collecting a text that is slow
// to come. Every wait for more data is a cycle: it counts 1, and a wait in
// which nothing arrived counts emptyCyclePenalty more. The read gives up once
// the count reaches cycleLimit, or after maxEmptyCycles waits with nothing.
//
// Channel names: limit 200, +80 per empty wait, so at most three empty waits
// and at most 200 cycles. Group names: limit 2000 cycles; they too give up
// after three empty waits, so a transfer that has stopped ends within a few
// seconds instead of after 2000 empty waits.
#pragma once

class NamesReadBudget
{
public:
    static NamesReadBudget ForChannelNames() { return {200, 80, 3}; }
    static NamesReadBudget ForGroupNames() { return {2000, 0, 3}; }

    void CountDataCycle() { count += 1; }
    void CountEmptyCycle()
    {
        count += 1 + emptyCyclePenalty;
        ++emptyCycles;
    }
    bool Exhausted() const { return count >= cycleLimit || emptyCycles >= maxEmptyCycles; }

private:
    NamesReadBudget(int cycleLimit, int emptyCyclePenalty, int maxEmptyCycles)
        : cycleLimit(cycleLimit), emptyCyclePenalty(emptyCyclePenalty), maxEmptyCycles(maxEmptyCycles)
    {
    }

    int cycleLimit;
    int emptyCyclePenalty;
    int maxEmptyCycles;
    int count = 0;
    int emptyCycles = 0;
};
