// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "console/byte_read_result.h"

namespace rmcodes {

// Opens for writing the terminal that standard input reads, which need not be the
// controlling terminal, on a descriptor above the three standard ones (a closed standard
// output is never taken over); -1 when it cannot be opened. The POSIX terminal's alone: the
// page writes through its own sink.
int OpenTerminalOfKeys();

// The keyboard side of a real terminal, thin, in the platform's own file (a POSIX terminal,
// or the page's terminal in the web page): raw mode is entered on construction and the
// terminal's own mode restored on every way out (destruction, exit, every signal that ends
// the process, and around a suspension by Ctrl+Z). Signals stay enabled, so Ctrl+C ends the
// run as SIGINT does. A resize and a resumption are reported by ReadByte, never acted on in
// a signal handler; ReadByte also takes the terminal back after a stop. The mode is touched
// only while the process group is the terminal's foreground group: in the background the
// terminal waits for the foreground.
class Terminal {
 public:
  // Takes over standard input, which must be a terminal. Only one may exist at a time.
  Terminal();
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Waits for one byte, at most timeoutMs (negative: without limit), or for a resize or a
  // resumption, which come back as Redraw.
  ByteReadResult ReadByte(int timeoutMs, std::uint8_t& byte);
  int Error() const { return error_; }
  // The screen's width in columns, or 0 when it cannot be told.
  int Width() const;

 private:
  int error_ = 0;
};

}  // namespace rmcodes
