// The simulator's view of one Modbus request and its answer, shared by the
// three transports (RTU on a pty, Modbus TCP, the family's UDP protocol).
//
// Exception codes follow the instrument family, whose masters read code 1 as
// "bad parameter" (no such register, or one that cannot be written), 2 as
// "bad value" (outside the parameter's limits) and 3 as "bad function".
#pragma once

#include "comm/ModbusFrames.h"
#include "comm/ModbusTcpFrames.h"

#include <QVector>
#include <cstdint>
#include <optional>

enum class ExceptionCode : uint8_t {
    BadRegister = 1,
    BadValue = 2,
    BadFunction = 3,
};

namespace ModbusFunction {
// The numbers are the protocol's, as the master side defines them.
inline constexpr uint8_t ReadInputRegisters = kFunReadInputRegisters;
inline constexpr uint8_t WriteSingleRegister = kFunWriteSingleRegister;
// The family's text functions, carried over Modbus TCP only.
inline constexpr uint8_t ReadChannelNames = kFunReadChNames;
inline constexpr uint8_t WriteChannelNames = kFunSendNames;
inline constexpr uint8_t ReadGroupNames = kFunReadGroupNames;
inline constexpr uint8_t WriteGroupNames = kFunSendGroupNames;
inline constexpr uint8_t ExceptionFlag = kExceptionFlag;
} // namespace ModbusFunction

// Most registers one read may ask for (the Modbus limit for function 4).
inline constexpr int kMaxReadCount = 125;

// A register request: function 4 (value = register count) or function 6
// (value = word to write), or any other function code, which is refused.
struct RegisterRequest
{
    uint8_t unit = 0;
    uint8_t function = 0;
    uint16_t address = 0;
    uint16_t value = 0;
};

struct RegisterReply
{
    // Set for an exception answer (any code 1..255: fault injection may ask
    // for codes the family does not use); otherwise the answer is the read
    // words (function 4) or the echo of the written word (function 6).
    std::optional<uint8_t> exception;
    QVector<uint16_t> words;

    static RegisterReply refused(uint8_t code) { return {code, {}}; }
    static RegisterReply refused(ExceptionCode code) { return refused(uint8_t(code)); }
};
