// The speed a master set on the simulator's pseudo-terminal. A pty carries
// bytes at any speed, but it keeps the speed the master's tcsetattr (or its
// TCSETS2 for rates outside the POSIX list, as QSerialPort sets 14400) gave
// the line, and the simulator's own descriptor of the slave side reads it:
// so --strict-baud can answer only a master that opened at --baud, as a real
// instrument's UART would.
#pragma once

#include <optional>

// The line's output speed in bit/s; nullopt when the descriptor tells none.
std::optional<int> LineSpeedOf(int fd);
