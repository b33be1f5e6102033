// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "terminal.h"

namespace rmcodes {

// The terminal as the console's key loop sees it: bytes with a timeout, resizes and
// resumptions, the screen's size and a monotonic clock. The tool's comes from its Terminal;
// tests and fuzzing make one of their own, so that they drive the very loop the tool runs.
struct TerminalPort {
  void* context = nullptr;
  ByteReadResult (*readByte)(void* context, int timeoutMs, std::uint8_t& byte) = nullptr;
  int (*error)(void* context) = nullptr;  // the cause of a failed read
  int (*width)(void* context) = nullptr;  // columns, 0 when it cannot be told
  int (*rows)(void* context) = nullptr;   // lines, 0 when it cannot be told
  std::int64_t (*nowMs)(void* context) = nullptr;
};

TerminalPort PortOf(Terminal& terminal);

// The height of the screen the terminal shows, in lines, or 0 when it cannot be told. Each
// platform's terminal file has its own.
int ScreenRows();

}  // namespace rmcodes
