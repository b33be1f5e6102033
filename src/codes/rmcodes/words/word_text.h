// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace rmcodes {

// A word as text, one digit per position: what every program of the project writes for a word
// (the traces, the lab's decode and tables, the page's workbench). Entries are 0 or 1.
inline void AppendBits(std::span<const std::uint8_t> bits, std::string& out) {
  const std::size_t at = out.size();
  out.resize(at + bits.size());
  char* to = out.data() + at;
  for (std::size_t p = 0; p < bits.size(); ++p) {
    to[p] = static_cast<char>('0' + bits[p]);
  }
}

inline std::string Bits(std::span<const std::uint8_t> bits) {
  std::string text;
  AppendBits(bits, text);
  return text;
}

}  // namespace rmcodes
