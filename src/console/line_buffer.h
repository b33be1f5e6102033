// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string_view>

namespace rmcodes {

// The most characters a typed line holds, at the terminal and through a pipe alike.
inline constexpr int kMaxLineCharacters = 126;

// The line typed last: at most 126 characters followed by CR and LF, with a read position.
// Characters one screen leaves unread are where the next read starts.
class LineBuffer {
 public:
  static constexpr int kMaxTyped = kMaxLineCharacters;
  static constexpr char kCR = '\r';
  static constexpr char kLF = '\n';

  // Replaces the contents with a newly typed line (cut to the cap) and its line end.
  void Replace(std::string_view typed);
  bool UsedUp() const { return position_ >= length_; }
  char Peek() const { return chars_[position_]; }
  char Take() { return chars_[position_++]; }

 private:
  std::array<char, kMaxTyped + 2> chars_{};
  int length_ = 0;
  int position_ = 0;
};

}  // namespace rmcodes
