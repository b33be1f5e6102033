// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "rmcodes/words/word_text.h"

namespace rmcodes::trace_text {

// The small pieces both forms of a trace are written with: the JSON of the library and the
// text of rmcodes-lab.

using rmcodes::Bits;

// Values joined by a separator, each written by `write`.
template <typename Values, typename Write>
std::string Joined(const Values& values, const char* separator, Write write) {
  std::string text;
  bool first = true;
  for (const auto& value : values) {
    if (!first) {
      text += separator;
    }
    first = false;
    text += write(value);
  }
  return text;
}

inline std::string Number(long value) {
  return std::to_string(value);
}

// A real: the shortest text that reads back as the same double ("4" for 4.0, as Number writes
// it).
inline std::string Real(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  for (int digits = 1; digits < 17; ++digits) {
    char shorter[32];
    std::snprintf(shorter, sizeof shorter, "%.*g", digits, value);
    if (std::strtod(shorter, nullptr) == value) {
      return shorter;
    }
  }
  return text;
}

// The positions where word a differs from b, increasing.
inline std::vector<int> Differences(std::span<const std::uint8_t> a,
                                    std::span<const std::uint8_t> b) {
  std::vector<int> positions;
  for (std::size_t p = 0; p < a.size(); ++p) {
    if (a[p] != b[p]) {
      positions.push_back(static_cast<int>(p));
    }
  }
  return positions;
}

}  // namespace rmcodes::trace_text
