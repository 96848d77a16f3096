// Faults the simulator puts into its answers on request, so masters can be
// tested against lost, late, damaged and refused answers. Every random
// choice comes from one generator seeded from the command line, and every
// request draws the same number of values whatever is enabled, so the same
// seed and the same requests give the same faults.
#pragma once

#include "sim/ModbusTypes.h"

#include <cstdint>
#include <optional>
#include <random>
#include <set>

struct FaultSettings
{
    uint32_t seed = 1;
    double dropFraction = 0;        // answers not sent
    double corruptCrcFraction = 0;  // RTU answers with a wrong CRC
    double surplusByteFraction = 0; // answers followed by one extra byte
    int delayMinMs = 0;             // answer delay, uniform in min..max
    int delayMaxMs = 0;
    std::set<uint16_t> exceptionAddresses; // requests touching these are refused
    uint8_t exceptionCode = uint8_t(ExceptionCode::BadRegister);
    // Registers that answer a write as taken but keep their word: an
    // instrument holding a different value than the one written.
    std::set<uint16_t> keepAddresses;
    int silentAfter = -1; // after this many requests nothing is answered; -1: never
    int closeAfter = -1;  // TCP connections are closed after this many requests; -1: never
};

struct FaultDecision
{
    bool drop = false;
    bool corruptCrc = false;
    bool surplusByte = false;
    int delayMs = 0;
};

class FaultInjector
{
public:
    explicit FaultInjector(const FaultSettings& settings = {});

    // Counts one request for the instrument and decides the fate of its
    // answer; nullopt once the instrument has fallen silent.
    std::optional<FaultDecision> nextRequest();
    // The forced exception for a register request touching a listed address.
    std::optional<uint8_t> forcedException(const RegisterRequest& request) const;
    // Whether the request writes a register that keeps its word.
    bool keepsWord(const RegisterRequest& request) const;

    int closeAfter() const { return settings_.closeAfter; }
    int requestCount() const { return requests_; }
    const FaultSettings& settings() const { return settings_; }

    // The byte appended by the surplus-byte fault.
    static constexpr char kSurplusByte = 0x00;

private:
    // A uniform number in [0, 1) built from one 32-bit draw: unlike the
    // standard distributions its sequence is the same on every library.
    double draw();

    FaultSettings settings_;
    std::mt19937 generator_;
    int requests_ = 0;
};
