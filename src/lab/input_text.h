// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rmcodes {

// Where an input fault lies and what it is; printed as "FILE:LINE:COLUMN: message" (line and
// column 1-based; a 0 is left out).
struct InputFault {
  std::string file;
  int line = 0;
  int column = 0;
  std::string message;
};
std::string FaultText(const InputFault& fault);

// Reads a word of `positions` bits from a line: blanks and tabs are passed over (words are
// printed in groups), a CR at the end is the rest of a CR LF line end, and any other character
// than 0 or 1, or another number of bits, is a fault (column and message set). `into` holds
// room for positions entries.
bool ReadWord(std::string_view line, int positions, std::uint8_t* into, InputFault& fault);

// A truth vector of any power-of-two length from 1 to 2^maxVariables, the same way; sets m.
bool ReadVector(std::string_view text, int maxVariables, std::uint8_t* into, int& m,
                InputFault& fault);

// True when the line holds nothing but blanks, tabs and a CR.
bool IsBlankLine(std::string_view line);

// Checks a polynomial in v1..vm by its grammar: terms joined by "+", each "1", "0" or a
// product of variables "v1".."vm" written one after the other; blanks and tabs between
// tokens are passed over. On success `compact` is the text without them.
bool CheckPolynomial(std::string_view text, int m, std::string& compact, InputFault& fault);

}  // namespace rmcodes
