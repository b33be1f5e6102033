// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "rmcodes/base/export.h"

namespace rmcodes {

// Where a fault in a text lies and what it is: the file (or what the text is, "word",
// "polynomial"), its line and column, 1-based, 0 when they do not apply. Printed as
// "FILE:LINE:COLUMN: message", a 0 left out. code names the fault for a program that words it
// in its own language (the page), detail is what it is about (a character, a variable, a
// number); each reader lists its codes.
struct RMCODES_API TextFault {
  std::string file;
  int line = 0;
  int column = 0;
  std::string message;
  std::string_view code{};  // a literal: it outlives every fault
  std::string detail{};
};
RMCODES_API std::string FaultText(const TextFault& fault);

// A character as a message shows it: printable ones in quotes ('x'), others by their code
// (byte 0x01).
RMCODES_API std::string ShownCharacter(char c);
// A piece of text as a message quotes it: printable bytes as they are, the others (controls,
// bytes from 0x7f) as \xHH, so that "2\r" shows as 2\x0d and a message carries no control byte.
RMCODES_API std::string ShownText(std::string_view text);

// A count with its noun, singular for 1: "1 bit", "3 bits".
inline std::string Counted(long count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

// The blanks that the strict readers pass over between bits and tokens: blank and tab.
inline bool IsTextBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace rmcodes
