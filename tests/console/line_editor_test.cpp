// SPDX-License-Identifier: MIT
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rmcodes {
namespace {

Key Printable(char c) {
  return Key{KeyKind::Printable, c};
}
Key Of(KeyKind kind) {
  return Key{kind, 0};
}

TEST(LineEditorTest, KeepsAtMost126Characters) {
  for (int typed : {125, 126, 127}) {
    ScreenCursor cursor;
    LineEditor editor(cursor);
    std::string echo;
    for (int i = 0; i < typed; ++i) {
      editor.Apply(Printable(static_cast<char>('a' + i % 26)), echo);
    }
    const std::size_t kept = std::min(typed, LineEditor::kMaxTyped);
    EXPECT_EQ(editor.Text().size(), kept) << typed;
    EXPECT_EQ(echo.size(), kept) << "the key beyond the cap is not echoed";
    // Backspace then removes the last character that was kept.
    editor.Apply(Of(KeyKind::Backspace), echo);
    EXPECT_EQ(editor.Text().size(), kept - 1);
  }
}

TEST(LineEditorTest, BackspaceEscapeAndEnter) {
  ScreenCursor cursor;
  LineEditor editor(cursor);
  std::string echo;
  editor.Apply(Printable('a'), echo);
  editor.Apply(Printable('b'), echo);
  editor.Apply(Of(KeyKind::Backspace), echo);
  EXPECT_EQ(editor.Text(), "a");
  EXPECT_EQ(echo, "ab\b \b");
  editor.Apply(Of(KeyKind::Backspace), echo);
  editor.Apply(Of(KeyKind::Backspace), echo);  // nothing left to erase
  EXPECT_EQ(echo, "ab\b \b\b \b");
  echo.clear();
  editor.Apply(Printable('x'), echo);
  editor.Apply(Printable('y'), echo);
  editor.Apply(Of(KeyKind::Ignored), echo);
  editor.Apply(Of(KeyKind::Escape), echo);
  EXPECT_EQ(editor.Text(), "");
  EXPECT_EQ(echo, "xy\b \b\b \b");
  EXPECT_FALSE(editor.Apply(Printable('z'), echo));
  EXPECT_TRUE(editor.Apply(Of(KeyKind::Enter), echo));
  EXPECT_EQ(editor.Text(), "z");
  EXPECT_TRUE(cursor.AtLineStart());
}

TEST(LineEditorTest, BackspaceGoesBackOverAWrappedLine) {
  // A 10-column screen with the cursor 8 columns in, behind a prompt.
  ScreenCursor cursor;
  cursor.SetWidth(10);
  for (int i = 0; i < 8; ++i) {
    cursor.Put();
  }
  LineEditor editor(cursor);
  std::string echo;
  editor.Apply(Printable('a'), echo);  // column 8
  editor.Apply(Printable('b'), echo);  // last column: the wrap is pending
  editor.Apply(Printable('c'), echo);  // first column of the next line
  echo.clear();
  editor.Apply(Of(KeyKind::Backspace), echo);
  EXPECT_EQ(echo, "\b \b");
  echo.clear();
  editor.Apply(Of(KeyKind::Backspace), echo);
  EXPECT_EQ(echo, "\x1b[K\x1b[A\x1b[10G\x1b[K") << "up to the last column of the line above";
  echo.clear();
  editor.Apply(Of(KeyKind::Backspace), echo);
  EXPECT_EQ(echo, "\b \b");
  echo.clear();
  editor.Apply(Printable('a'), echo);
  editor.Apply(Printable('b'), echo);
  editor.Apply(Of(KeyKind::Backspace), echo);
  EXPECT_EQ(echo, "ab\x1b[10G \x1b[10G") << "a pending wrap is erased in place";
}

// A line wrapped over more rows than the screen holds has its start above the top row, where
// cursor-up does not reach: erasing onto the row above then asks for the screen to be drawn
// again, and the console's redraw brings the line's start back. Once the line fits, erasures
// are echoed in place again; a screen of many lines scrolled away asks for nothing.
TEST(LineEditorTest, ErasingOntoARowAboveTheTopAsksForARedraw) {
  const std::string before = "      5 -- Izhod\n\nVashiat izbor: ";
  struct Case {
    int width;
    int height;
    std::string shown;
    int typed;
    std::vector<int> redrawn;  // the Backspaces, counted from 1, that ask for a redraw
  };
  std::string history;
  for (int i = 0; i < 40; ++i) {
    history += "Nevalidno chislo! Opitaite otnovo.\n";
  }
  const std::vector<Case> cases = {
      {10, 4, before, 36, {2, 12}},
      // One column: a Backspace erases the pending wrap in place, the next one moves up.
      {1, 24, before, 30, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22}},
      {80, 30, history + before, 126, {}},
      {10, 0, before, 36, {}},  // a height that cannot be told: nothing scrolled away
  };
  for (const Case& c : cases) {
    ScreenCursor cursor;
    RedrawScreen(c.shown, cursor, c.width, c.height);
    LineEditor editor(cursor);
    std::string echo;
    for (int i = 0; i < c.typed; ++i) {
      editor.Apply(Printable('a'), echo);
    }
    std::vector<int> redrawn;
    for (int i = 1; i <= c.typed; ++i) {
      editor.Apply(Of(KeyKind::Backspace), echo);
      if (editor.TakeRedraw()) {
        redrawn.push_back(i);
        RedrawScreen(c.shown + std::string(editor.Text()), cursor, c.width, c.height);
      }
    }
    EXPECT_EQ(redrawn, c.redrawn) << c.width << " x " << c.height;
  }
  // Esc over the same line: one redraw, for the whole key.
  ScreenCursor cursor;
  RedrawScreen(before, cursor, 10, 4);
  LineEditor editor(cursor);
  std::string echo;
  for (int i = 0; i < 36; ++i) {
    editor.Apply(Printable('a'), echo);
  }
  editor.Apply(Of(KeyKind::Escape), echo);
  EXPECT_TRUE(editor.TakeRedraw());
  EXPECT_FALSE(editor.TakeRedraw());
  EXPECT_EQ(editor.Text(), "");
}

}  // namespace
}  // namespace rmcodes
