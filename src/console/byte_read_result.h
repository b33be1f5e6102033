#pragma once

namespace rmcodes {

// What a wait for input brings, on every port.
enum class ByteReadResult {
  Byte,
  Timeout,
  End,
  Error,   // the read failed; its cause is kept
  Redraw,  // the terminal was resized, or the program resumed: the screen must be drawn again
};

}  // namespace rmcodes
