// The kinds of parameters and monitored values, the enumerations that travel
// with them, and the named kind groups. Ordinals are fixed: they are stored
// in sets and compared as numbers. Every rule that depends on "which kinds"
// uses one of the groups below, so a list of kinds is written only here.
#pragma once

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <optional>

enum class ParType : std::uint8_t {
    ptLiteral = 0,     // index into the list of texts (a choice)
    ptAssig = 1,       // choice: an assignment, searched by decimal-point mode 8
    ptDigit = 2,       // signed 16-bit number with decimal point
    ptMeasure = 3,     // signed 16-bit measurement with error codes
    ptDateTime = 4,    // date and time in three registers
    ptRTC = 5,         // the instrument's clock
    ptNoname = 6,      // kind of an unrecognised kind name; never stored
    ptSupplement = 7,  // signed 16-bit monitored number
    ptOutputState = 8, // one bit of the low byte: an output's state
    ptMper = 9,        // period in seconds (register value times factor)
    ptDot = 10,        // decimal places used by other parameters
    ptDotMno = 11,     // low byte decimal places, high byte multiplier
    ptInput = 12,      // choice of input type
    ptEditHex = 13,    // unsigned 16-bit number
    ptHex = 14,        // unsigned 16-bit monitored number
    ptIP = 15,         // IPv4 address in two registers
    ptIniString = 16,  // text kept in the names file
    ptIniPass = 17,    // password text kept in the names file
    ptIniWord = 18,    // unsigned number kept in the names file
    ptIniList = 19,    // choice kept in the names file
    ptMeasLong = 20,   // signed 32-bit measurement with error codes
    ptLong = 21,       // signed 32-bit number with decimal point
    ptNetBIOS = 22,    // the instrument's network name
    ptSuppLong = 23,   // monitored number of one register
};

inline constexpr int kParTypeCount = 24;

enum class ParGruopType : std::uint8_t { grNone = 0, grInput = 1, grAlarm = 2, grMeasure = 3 };

// Input kind of a choice of an input-type parameter: a temperature input
// keeps its values in tenths of a degree.
enum class InpType : std::uint8_t { inpTerm = 0, inpAnalog = 1, inpOff = 2 };

// Where the channel names come from: the names file on the instrument's
// removable disk (serial), the network (UDP, TCP), or not yet decided.
enum class chNamesSourceType : std::uint8_t { nsRS = 0, nsUDP = 1, nsTCP = 2, nsDefault = 3 };

// A set of kinds, as description loading and every kind rule use them.
class ParTypeSet
{
public:
    constexpr ParTypeSet() = default;
    constexpr ParTypeSet(std::initializer_list<ParType> kinds)
    {
        for (ParType kind : kinds)
            bits_ |= bit(kind);
    }

    static constexpr ParTypeSet all()
    {
        ParTypeSet every;
        every.bits_ = (std::uint32_t{1} << kParTypeCount) - 1;
        return every;
    }

    constexpr bool contains(ParType kind) const { return (bits_ & bit(kind)) != 0; }

    constexpr ParTypeSet operator|(ParTypeSet other) const { return fromBits(bits_ | other.bits_); }
    constexpr ParTypeSet operator-(ParTypeSet other) const
    {
        return fromBits(bits_ & ~other.bits_);
    }
    constexpr bool operator==(const ParTypeSet&) const = default;

private:
    static constexpr std::uint32_t bit(ParType kind)
    {
        return std::uint32_t{1} << static_cast<unsigned>(kind);
    }
    static constexpr ParTypeSet fromBits(std::uint32_t bits)
    {
        ParTypeSet set;
        set.bits_ = bits;
        return set;
    }

    std::uint32_t bits_ = 0;
};

// The kind groups. Inside this namespace the kinds are named bare, so each
// group reads like its definition.
namespace ParKinds {
using enum ParType;

// Elements that become parameter-table entries (with ptDotMno added); kinds
// that have a factory value.
inline constexpr ParTypeSet Setting{
    ptLiteral, ptAssig, ptDigit,     ptDateTime, ptRTC,     ptMper,    ptDot,  ptInput,
    ptEditHex, ptIP,    ptIniString, ptIniPass,  ptIniWord, ptIniList, ptLong, ptNetBIOS};
// Elements that become data-table entries; kinds that have a unit.
inline constexpr ParTypeSet Monitored{ptMeasure, ptRTC,      ptSupplement, ptOutputState,
                                      ptHex,     ptMeasLong, ptSuppLong};
// Counted in NrOfMeas; default title and unit.
inline constexpr ParTypeSet Measurement{ptMeasure, ptMeasLong};
// The value is an index into the list of texts.
inline constexpr ParTypeSet Menu{ptLiteral, ptAssig, ptInput, ptIniList};
// Parsed from decimal text and clamped to the limits.
inline constexpr ParTypeSet Numeric{ptDigit, ptSupplement, ptDot,  ptEditHex,
                                    ptHex,   ptIniWord,    ptLong, ptSuppLong};
// Three-register date and time.
inline constexpr ParTypeSet DateTime{ptDateTime, ptRTC};
// The value is the text field.
inline constexpr ParTypeSet Text{ptIniString, ptNetBIOS};
// Counted in NrOfINI; the value lives in the names file.
inline constexpr ParTypeSet Ini{ptIniString, ptIniPass, ptIniWord, ptIniList};
// Have a register address.
inline constexpr ParTypeSet Register = ParTypeSet::all() - Ini - ParTypeSet{ptNetBIOS};
// Read before the rest, because other values are shown through them.
inline constexpr ParTypeSet Initial{ptDot, ptDotMno, ptInput};
// Written to and read from configuration files.
inline constexpr ParTypeSet ConfigFile =
    ParTypeSet::all() - ParTypeSet{ptRTC, ptDotMno, ptNetBIOS} - Ini;

// Kinds whose value is the first register word read unsigned; their limits
// and factory values are one signed 32-bit number.
inline constexpr ParTypeSet OneWord{ptLiteral, ptAssig,   ptDigit,  ptMeasure, ptSupplement,
                                    ptMper,    ptDot,     ptDotMno, ptInput,   ptEditHex,
                                    ptHex,     ptIniWord, ptIniList};
// Kinds whose value writes are held within the limits.
inline constexpr ParTypeSet Clamped = Numeric | ParTypeSet{ptMper};
// Kinds that take no register words from the instrument.
inline constexpr ParTypeSet NoRegisterWords{ptNoname, ptIniString, ptIniPass, ptNetBIOS};
// Signed 32-bit numbers in two registers, low word first.
inline constexpr ParTypeSet Long{ptMeasLong, ptLong};

} // namespace ParKinds

// Number of consecutive registers a value of the kind occupies (1 also for
// the kinds that live outside the registers).
constexpr int NrOfRej(ParType kind)
{
    if (ParKinds::DateTime.contains(kind))
        return 3;
    if (kind == ParType::ptIP || ParKinds::Long.contains(kind))
        return 2;
    return 1;
}

// The kind's name in description files ("ptMPer" for ptMper); empty for
// ptNoname, which has none.
QString ParTypeName(ParType kind);

// Exact, case-sensitive match against the names in description files;
// nullopt for no match (the empty name too).
std::optional<ParType> ParTypeByName(const QString& name);

// The same match for a description's "type": an unmatched name tells the
// user and gives ptNoname.
ParType ParTypeFromName(const QString& name);
