// CRC-16 of Modbus RTU: polynomial 0xA001 (reflected 0x8005), start 0xFFFF.
// On the wire the low byte goes first.
#pragma once

#include <QByteArray>
#include <cstdint>

uint16_t CalcCRC16(const uint8_t* data, std::size_t length);
uint16_t CalcCRC16(const QByteArray& data);
// CRC of the first n bytes of tab; 0 when n runs past the array (or is negative).
uint16_t CalcCRC16(const QByteArray& tab, int n);
