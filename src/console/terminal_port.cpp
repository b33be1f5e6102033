// SPDX-License-Identifier: MIT
#include "console/terminal_port.h"

#include <chrono>

namespace rmcodes {

namespace {

// Wraps a Terminal as a table of plain function pointers. The captureless lambdas convert to them,
// and Of recovers the terminal from the context pointer. The port does not own the Terminal, which
// must outlive it.
Terminal& Of(void* context) {
  return *static_cast<Terminal*>(context);
}

}  // namespace

TerminalPort PortOf(Terminal& terminal) {
  TerminalPort port;
  port.context = &terminal;
  port.readByte = [](void* context, int timeoutMs, std::uint8_t& byte) {
    return Of(context).ReadByte(timeoutMs, byte);
  };
  port.error = [](void* context) { return Of(context).Error(); };
  port.width = [](void* context) { return Of(context).Width(); };
  port.rows = [](void*) { return ScreenRows(); };
  // A steady clock's epoch is arbitrary, so only differences between readings mean anything.
  port.nowMs = [](void*) -> std::int64_t {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  return port;
}

}  // namespace rmcodes
