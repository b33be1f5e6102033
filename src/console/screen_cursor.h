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
//
// The row is known from the last Home on: a line end or a wrap on the bottom row scrolls the
// screen, so the row stays there. A line wrapped over more rows than the screen holds has
// its start above the top row, where cursor-up does not reach: erasing back onto the row
// above is then no erasure in place (CanEraseLast is false), and the screen must be drawn
// again, so that the line's start comes back into view as the line shrinks.
class ScreenCursor {
 public:
  static constexpr int kDefaultWidth = 80;

  void SetWidth(int width) { width_ = width > 0 ? width : kDefaultWidth; }
  // The screen's height in rows; 0 when it cannot be told, and then nothing is taken to have
  // scrolled away.
  void SetHeight(int rows);
  void Put();
  void LineEnd();
  void Home();
  // Follows text written at the cursor: printable characters and line ends.
  void Follow(std::string_view text);
  // False when erasing the character just before the cursor would move onto the row above
  // while the start of the cursor's line lies above the top row.
  bool CanEraseLast() const;
  // The bytes that erase the character just before the cursor and leave the cursor on it.
  std::string EraseLast();
  bool AtLineStart() const { return column_ == 0 && !wrapPending_; }
  int Column() const { return column_; }
  bool WrapPending() const { return wrapPending_; }

 private:
  void NextRow();

  int width_ = kDefaultWidth;
  int height_ = 0;
  int column_ = 0;
  // Counted from the top, and meaningful once rowKnown_: the cursor's row, and the row where
  // the cursor's line begins (negative once it has scrolled above the top).
  int row_ = 0;
  int lineStart_ = 0;
  bool rowKnown_ = false;
  bool wrapPending_ = false;
};

// The most lines a redraw writes when the screen's height cannot be told.
inline constexpr int kRedrawRowsUnknownHeight = 100;

// The bytes that clear the screen and write the end of `shown` again from the top-left
// corner, at a width that may have changed: as many of its last lines, as wrapped at that
// width, as a screen of `rows` lines holds (0: as kRedrawRowsUnknownHeight), so that a long
// history neither costs its whole length nor scrolls into the terminal's scrollback. The
// cursor is set to follow them, at that width and height.
std::string RedrawScreen(std::string_view shown, ScreenCursor& cursor, int width, int rows);

}  // namespace rmcodes
