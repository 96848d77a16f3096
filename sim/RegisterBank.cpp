/*
 * Keeps every register word in a map from address to a cell that also records its slot and its
 * place in the slot, while the slots sit in a vector in the order they were added. Because slots
 * are only appended, the slot index stored in a cell stays valid. Reads and writes look cells up
 * by address. A master's write goes through accepts, which picks the slot's check and limits.
 * Every change that a settings reader must notice raises settingsRevision.
 */
#include "sim/RegisterBank.h"

namespace {

bool within(qint64 value, const ValueLimits& limits)
{
    return value >= limits.min && value <= limits.max;
}

// Judges one word of a date-time by its high and low bytes. For word 0 only the month byte is
// checked, so any year byte passes. Example: 0x0C17 as word 1 is day 12 and hour 23, which is
// accepted.
bool possibleDateTimeWord(int wordIndex, uint16_t word)
{
    const int high = word >> 8;
    const int low = word & 0xFF;
    switch (wordIndex) {
    case 0: // year - 2000 | month, month 0 meaning "no date"
        return low <= 12;
    case 1: // day | hour; day 0 belongs to the all-zero "no date" value
        return high <= 31 && low <= 23;
    case 2: // minute | second
        return high <= 59 && low <= 59;
    default:
        return false;
    }
}

} // namespace

bool RegisterBank::addSlot(RegisterSlot slot, const QVector<uint16_t>& initial)
{
    // The int cast keeps the end address from wrapping. Example: address 0xFFFE with 3 words ends
    // at 65536, which is past 65535, so the slot is refused.
    if (slot.wordCount < 1 || int(slot.address) + slot.wordCount - 1 > 0xFFFF)
        return false;
    if ((slot.check == WriteCheck::Signed32 && slot.wordCount != 2)
        || (slot.check == WriteCheck::DateTime && slot.wordCount != 3))
        return false;
    // Every register is checked before any is claimed, so a clash leaves the bank unchanged.
    for (int k = 0; k < slot.wordCount; ++k) {
        if (cells_.count(uint16_t(slot.address + k)))
            return false;
    }
    // The new slot's index is the vector size before push_back, which matches the position the
    // slot is about to take.
    const int slotIndex = int(slots_.size());
    for (int k = 0; k < slot.wordCount; ++k) {
        // Registers past the end of `initial` start at 0, and surplus initial words are ignored.
        const uint16_t word = k < initial.size() ? initial[k] : 0;
        cells_[uint16_t(slot.address + k)] = Cell{word, slotIndex, k};
    }
    slots_.push_back(std::move(slot));
    ++settingsRevision_;
    return true;
}

RegisterReply RegisterBank::read(uint16_t first, int count) const
{
    // No partial reply is ever returned. A bad count is refused as a bad value. A range past
    // 65535, or one that touches any register without a slot, is refused as a bad register.
    if (count < 1 || count > kMaxReadCount)
        return RegisterReply::refused(ExceptionCode::BadValue);
    if (int(first) + count - 1 > 0xFFFF)
        return RegisterReply::refused(ExceptionCode::BadRegister);
    RegisterReply reply;
    reply.words.reserve(count);
    for (int k = 0; k < count; ++k) {
        const auto cell = cells_.find(uint16_t(first + k));
        if (cell == cells_.end())
            return RegisterReply::refused(ExceptionCode::BadRegister);
        reply.words.append(cell->second.word);
    }
    return reply;
}

RegisterReply RegisterBank::write(uint16_t address, uint16_t word)
{
    const auto cell = cells_.find(address);
    if (cell == cells_.end())
        return RegisterReply::refused(ExceptionCode::BadRegister);
    const RegisterSlot& slot = slots_[std::size_t(cell->second.slotIndex)];
    if (!slot.writable)
        return RegisterReply::refused(ExceptionCode::BadRegister);
    if (!accepts(slot, cell->second.wordIndex, word))
        return RegisterReply::refused(ExceptionCode::BadValue);
    cell->second.word = word;
    ++settingsRevision_;
    emit written(cell->second.slotIndex, cell->second.wordIndex);
    return RegisterReply{std::nullopt, {word}};
}

bool RegisterBank::accepts(const RegisterSlot& slot, int wordIndex, uint16_t word) const
{
    // The limits are asked for on each call, so they follow the current words of other registers.
    const ValueLimits limits = slot.dynamicLimits ? slot.dynamicLimits() : slot.limits;
    switch (slot.check) {
    case WriteCheck::Free:
        return true;
    case WriteCheck::Signed16:
        return within(int16_t(word), limits);
    case WriteCheck::Unsigned16:
        return within(word, limits);
    case WriteCheck::Period:
        return within(qint64(word) * slot.factor, limits);
    case WriteCheck::Signed32: {
        // The high word (index 1) is stored unchecked. The pair is judged only when the low word
        // arrives, joined with the stored high word. Example: high 0xFFFF and low 0xFFFE give -2.
        if (wordIndex != 0)
            return true;
        // The high register has a cell because addSlot requires exactly two words for Signed32.
        const uint16_t high = cells_.at(uint16_t(slot.address + 1)).word;
        return within(int32_t(uint32_t(high) << 16 | word), limits);
    }
    case WriteCheck::DateTime:
        return possibleDateTimeWord(wordIndex, word);
    }
    return false;
}

bool RegisterBank::store(uint16_t address, uint16_t word)
{
    const auto cell = cells_.find(address);
    if (cell == cells_.end())
        return false;
    // The revision moves only on a real change in a writable slot. Refreshing read-only measured
    // values therefore does not send settings readers to look again.
    if (cell->second.word != word && slots_[std::size_t(cell->second.slotIndex)].writable)
        ++settingsRevision_;
    cell->second.word = word;
    return true;
}

std::optional<uint16_t> RegisterBank::word(uint16_t address) const
{
    const auto cell = cells_.find(address);
    if (cell == cells_.end())
        return std::nullopt;
    return cell->second.word;
}

QVector<uint16_t> RegisterBank::slotWords(int slotIndex) const
{
    QVector<uint16_t> words;
    if (slotIndex < 0 || slotIndex >= int(slots_.size()))
        return words;
    const RegisterSlot& slot = slots_[std::size_t(slotIndex)];
    for (int k = 0; k < slot.wordCount; ++k)
        words.append(cells_.at(uint16_t(slot.address + k)).word);
    return words;
}

int RegisterBank::slotIndexAt(uint16_t address) const
{
    const auto cell = cells_.find(address);
    return cell == cells_.end() ? -1 : cell->second.slotIndex;
}
