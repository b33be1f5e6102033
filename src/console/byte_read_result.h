// SPDX-License-Identifier: MIT
#pragma once

namespace rmcodes {

// What a wait for input brings, on every port.
enum class ByteReadResult {
  Byte,
  Timeout,
  End,
  Error,   // the read failed; its cause is kept
  Redraw,  // the terminal was resized, or the program resumed: the screen must be drawn again
  // The Esc read last was a key of its own, not the start of a sequence: the page's terminal
  // knows it from the key event, so nothing needs to be guessed from the time.
  LoneEscape,
};

}  // namespace rmcodes
