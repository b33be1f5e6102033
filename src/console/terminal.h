#pragma once

#include <cstdint>

namespace rmcodes {

enum class ByteReadResult { Byte, Timeout, End };

// The keyboard side of a real terminal, thin: raw mode is entered on construction and the
// terminal's own mode restored on every way out (destruction, exit, the ending signals, and
// around a suspension by Ctrl+Z). Signals stay enabled, so Ctrl+C ends the run as SIGINT does.
class Terminal {
 public:
  // Takes over standard input, which must be a terminal. Only one may exist at a time.
  Terminal();
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Waits for one byte, at most timeoutMs (negative: without limit).
  ByteReadResult ReadByte(int timeoutMs, std::uint8_t& byte);
  // The screen's width in columns, or 0 when it cannot be told.
  int Width() const;
};

}  // namespace rmcodes
