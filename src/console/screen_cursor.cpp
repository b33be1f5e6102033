// SPDX-License-Identifier: MIT
#include "console/screen_cursor.h"

#include <cstddef>
#include <vector>

namespace rmcodes {

void ScreenCursor::Put() {
  if (wrapPending_) {
    wrapPending_ = false;
    column_ = 0;
  }
  if (column_ == width_ - 1) {
    wrapPending_ = true;
  } else {
    ++column_;
  }
}

void ScreenCursor::LineEnd() {
  column_ = 0;
  wrapPending_ = false;
}

void ScreenCursor::Home() {
  LineEnd();
}

void ScreenCursor::Follow(std::string_view text) {
  for (char c : text) {
    if (c == '\n') {
      LineEnd();
    } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
      Put();
    }
  }
}

namespace {

// Where the last `rows` screen lines of `shown` begin, followed at the cursor's width: a line
// begins after a line end and at a character that a pending wrap moves onto the next line.
std::size_t LastRowsStart(std::string_view shown, ScreenCursor cursor, int rows) {
  std::vector<std::size_t> starts = {0};
  cursor.Home();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const char c = shown[i];
    if (c == '\n') {
      cursor.LineEnd();
      starts.push_back(i + 1);
    } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
      if (cursor.WrapPending()) {
        starts.push_back(i);
      }
      cursor.Put();
    }
  }
  return starts.size() <= static_cast<std::size_t>(rows) ? 0 : starts[starts.size() - rows];
}

}  // namespace

std::string RedrawScreen(std::string_view shown, ScreenCursor& cursor, int width, int rows) {
  cursor.SetWidth(width);
  const std::string_view kept =
      shown.substr(LastRowsStart(shown, cursor, rows > 0 ? rows : kRedrawRowsUnknownHeight));
  cursor.Home();
  cursor.Follow(kept);
  std::string bytes(kClearScreen);
  bytes.append(kept);
  return bytes;
}

std::string ScreenCursor::EraseLast() {
  // Cursor Horizontal Absolute also ends a pending wrap, which a plain backspace does not do
  // the same way on every terminal.
  const std::string toLastColumn = "\x1b[" + std::to_string(width_) + "G";
  if (wrapPending_) {
    wrapPending_ = false;
    return toLastColumn + " " + toLastColumn;
  }
  if (column_ > 0) {
    --column_;
    return "\b \b";
  }
  column_ = width_ - 1;
  return "\x1b[A" + toLastColumn + " " + toLastColumn;
}

}  // namespace rmcodes
