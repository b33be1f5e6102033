// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "rmcodes/base/export.h"
#include "rmcodes/base/text_fault.h"

namespace rmcodes {

// Words and truth vectors as text, one digit per position: the strict readers as the lab and the
// page's workbench take them (the tool's screens keep their own, more lenient, reading), and the
// one writer of every program of the project (the traces, the lab's decode and tables, the
// workbench).

// Reads a word of `positions` bits from a line: blanks and tabs are passed over (words are
// printed in groups), a CR at the end is the rest of a CR LF line end, and any other character
// than 0 or 1, or another number of bits, is a fault (column and message set). `into` holds
// room for positions entries. Codes: "not-a-bit" (detail: the character), "bit-count".
RMCODES_API bool ReadWord(std::string_view line, int positions, std::uint8_t* into,
                          TextFault& fault);

// A truth vector of any power-of-two length from 1 to 2^maxVariables, the same way; sets m.
RMCODES_API bool ReadVector(std::string_view text, int maxVariables, std::uint8_t* into, int& m,
                            TextFault& fault);

// True when the line holds nothing but blanks, tabs and a CR.
RMCODES_API bool IsBlankLine(std::string_view line);

// The digits of a word of 0s and 1s, appended to out.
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
