// SPDX-License-Identifier: MIT
#include "console/line_buffer.h"

#include <algorithm>

namespace rmcodes {

void LineBuffer::Replace(std::string_view typed) {
  const auto kept = std::min<std::size_t>(typed.size(), kMaxTyped);
  std::copy_n(typed.begin(), kept, chars_.begin());
  // The array has two places beyond kMaxTyped, so a line cut to 126 characters still gets its line
  // end.
  chars_[kept] = kCR;
  chars_[kept + 1] = kLF;
  length_ = static_cast<int>(kept) + 2;
  position_ = 0;
}

}  // namespace rmcodes
