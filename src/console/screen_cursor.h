// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace rmcodes {

// Moves the cursor to the top-left corner and clears the whole screen.
inline constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";

// Where the terminal's cursor stands, followed through every byte the console writes. A
// terminal that writes into its last column keeps the cursor there with a wrap pending; the
// next printable character goes to the start of the next line. Erasing the last character of
// a typed line that has wrapped needs this to move back onto the line above.
class ScreenCursor {
 public:
  static constexpr int kDefaultWidth = 80;

  void SetWidth(int width) { width_ = width > 0 ? width : kDefaultWidth; }
  void Put();
  void LineEnd();
  void Home();
  // Follows text written at the cursor: printable characters and line ends.
  void Follow(std::string_view text);
  // The bytes that erase the character just before the cursor and leave the cursor on it.
  std::string EraseLast();
  bool AtLineStart() const { return column_ == 0 && !wrapPending_; }
  int Column() const { return column_; }
  bool WrapPending() const { return wrapPending_; }

 private:
  int width_ = kDefaultWidth;
  int column_ = 0;
  bool wrapPending_ = false;
};

// The most lines a redraw writes when the screen's height cannot be told.
inline constexpr int kRedrawRowsUnknownHeight = 100;

// The bytes that clear the screen and write the end of `shown` again from the top-left
// corner, at a width that may have changed: as many of its last lines, as wrapped at that
// width, as a screen of `rows` lines holds (0: as kRedrawRowsUnknownHeight), so that a long
// history neither costs its whole length nor scrolls into the terminal's scrollback. The
// cursor is set to follow them.
std::string RedrawScreen(std::string_view shown, ScreenCursor& cursor, int width, int rows);

}  // namespace rmcodes
