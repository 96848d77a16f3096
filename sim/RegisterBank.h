// The instrument's register map: every register the instrument answers for,
// grouped into slots (one slot per parameter or measured value, one to three
// consecutive registers), each with the rule that judges a written word.
//
// Reads may span slots; a read touching any register that belongs to no
// slot is refused as a whole. Writes go one register at a time (function 6)
// and only into writable slots.
#pragma once

#include "sim/ModbusTypes.h"

#include <QObject>
#include <QString>
#include <QVector>
#include <functional>
#include <map>
#include <vector>

struct ValueLimits
{
    qint64 min = -999999;
    qint64 max = 999999;
};

// How a written word is judged before it is stored.
enum class WriteCheck {
    Free,       // any word (IP addresses, multipliers, identification)
    Signed16,   // the word read as a signed number, within the limits
    Unsigned16, // the word read as an unsigned number, within the limits (choices, hex)
    Period,     // the word times the slot's factor (seconds), within the limits
    Signed32,   // two registers, low word first; judged when the low word
                // (the last one a master writes, highest register first)
                // arrives, together with the high word already stored
    DateTime,   // three registers; each word's bytes must be a possible
                // month (0 = no date), day and hour, minute and second
};

struct RegisterSlot
{
    QString name;
    uint16_t address = 0;
    int wordCount = 1;
    bool writable = false;
    WriteCheck check = WriteCheck::Free;
    ValueLimits limits;
    int factor = 1;
    // When set, asked at every write instead of `limits`: limits that follow
    // other registers (a decimal point tied to a temperature input).
    std::function<ValueLimits()> dynamicLimits;
};

class RegisterBank : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Adds a slot whose registers start with `initial` (missing words 0).
    // False, and nothing added, when a register is taken already, the slot
    // runs past register 65535 or has no registers.
    bool addSlot(RegisterSlot slot, const QVector<uint16_t>& initial = {});

    // Function 4: `count` registers from `first`.
    RegisterReply read(uint16_t first, int count) const;
    // Function 6: checks and stores one word; the reply echoes it.
    RegisterReply write(uint16_t address, uint16_t word);

    // The instrument's own changes (measured values, clock, restored state):
    // stored without checks. False when the register belongs to no slot.
    bool store(uint16_t address, uint16_t word);

    std::optional<uint16_t> word(uint16_t address) const;
    QVector<uint16_t> slotWords(int slotIndex) const;
    // Index of the slot holding `address`, or -1.
    int slotIndexAt(uint16_t address) const;
    const std::vector<RegisterSlot>& slotTable() const { return slots_; }
    // Changes with every new slot and whenever a word of a writable slot
    // changes (a master's write, a restored or preset value, the running
    // clock), so a reader of the settings knows when to look again.
    quint64 settingsRevision() const { return settingsRevision_; }

signals:
    // After every accepted function-6 write.
    void written(int slotIndex, int wordIndex);

private:
    struct Cell
    {
        uint16_t word = 0;
        int slotIndex = 0;
        int wordIndex = 0;
    };

    bool accepts(const RegisterSlot& slot, int wordIndex, uint16_t word) const;

    std::vector<RegisterSlot> slots_;
    std::map<uint16_t, Cell> cells_;
    quint64 settingsRevision_ = 0;
};
