#include "console/screen_cursor.h"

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

std::string RedrawScreen(std::string_view shown, ScreenCursor& cursor, int width) {
  cursor.SetWidth(width);
  cursor.Home();
  cursor.Follow(shown);
  std::string bytes(kClearScreen);
  bytes.append(shown);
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
