// SPDX-License-Identifier: MIT
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <string>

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
  EXPECT_EQ(echo, "\x1b[A\x1b[10G \x1b[10G") << "up to the last column of the line above";
  echo.clear();
  editor.Apply(Of(KeyKind::Backspace), echo);
  EXPECT_EQ(echo, "\b \b");
  echo.clear();
  editor.Apply(Printable('a'), echo);
  editor.Apply(Printable('b'), echo);
  editor.Apply(Of(KeyKind::Backspace), echo);
  EXPECT_EQ(echo, "ab\x1b[10G \x1b[10G") << "a pending wrap is erased in place";
}

}  // namespace
}  // namespace rmcodes
