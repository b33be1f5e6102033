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

// The blanks that the strict readers pass over between bits and tokens: blank and tab.
inline bool IsTextBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace rmcodes
