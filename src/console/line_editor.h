// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "console/key_decoder.h"
#include "console/line_buffer.h"
#include "console/screen_cursor.h"

namespace rmcodes {

// The typing rules of one line: printable keys are stored and echoed up to the cap,
// Backspace removes the last character, Esc the whole line, Enter ends it. What must be
// echoed is appended to an output string, and the cursor is moved along with it. An erasure
// that cannot be echoed in place (the line's start has scrolled above the top row) is not
// echoed: the key's echo is then incomplete, and the caller draws the screen again.
class LineEditor {
 public:
  static constexpr int kMaxTyped = kMaxLineCharacters;

  explicit LineEditor(ScreenCursor& cursor) : cursor_(cursor) {}

  // Returns true when the key ended the line.
  bool Apply(Key key, std::string& echo);
  std::string_view Text() const { return text_; }
  // True when a printable key was refused because the line was full.
  bool Overflowed() const { return overflowed_; }
  // True when no more printable key is taken.
  bool Full() const { return static_cast<int>(text_.size()) >= kMaxTyped; }
  // True once when the last key's echo is incomplete and the screen must be drawn again.
  bool TakeRedraw() { return std::exchange(redraw_, false); }

 private:
  void EraseOne(std::string& echo);

  ScreenCursor& cursor_;
  std::string text_;
  bool overflowed_ = false;
  bool redraw_ = false;
};

}  // namespace rmcodes
