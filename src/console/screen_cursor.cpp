// SPDX-License-Identifier: MIT
#include "console/screen_cursor.h"

#include <cstddef>
#include <vector>

namespace rmcodes {

void ScreenCursor::SetHeight(int rows) {
  height_ = rows > 0 ? rows : 0;
  if (height_ > 0 && row_ >= height_) {
    lineStart_ -= row_ - (height_ - 1);
    row_ = height_ - 1;
  }
}

// On the bottom row the screen scrolls up and the cursor stays.
void ScreenCursor::NextRow() {
  if (height_ == 0 || row_ < height_ - 1) {
    ++row_;
  } else {
    --lineStart_;
  }
}

void ScreenCursor::Put() {
  if (wrapPending_) {
    wrapPending_ = false;
    column_ = 0;
    NextRow();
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
  NextRow();
  lineStart_ = row_;
}

void ScreenCursor::Home() {
  column_ = 0;
  wrapPending_ = false;
  row_ = 0;
  lineStart_ = 0;
  rowKnown_ = true;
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
  cursor.SetHeight(rows);
  const std::string_view kept =
      shown.substr(LastRowsStart(shown, cursor, rows > 0 ? rows : kRedrawRowsUnknownHeight));
  // Followed whole, as if every line had been written and scrolled: the cursor then knows
  // where its line begins, above the top row or not.
  cursor.Home();
  cursor.Follow(shown);
  std::string bytes(kClearScreen);
  bytes.append(kept);
  return bytes;
}

bool ScreenCursor::CanEraseLast() const {
  return wrapPending_ || column_ > 0 || !rowKnown_ || (lineStart_ >= 0 && row_ > 0);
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
  if (row_ > 0) {
    --row_;
  }
  // Back onto the row above, whose last character goes. Erase in Line, on the row left (blank
  // from the cursor on) and on the last cell above, also ends the terminal's record that the
  // row above wraps, which copying from the screen would otherwise follow into the next line.
  return "\x1b[K\x1b[A" + toLastColumn + "\x1b[K";
}

}  // namespace rmcodes
