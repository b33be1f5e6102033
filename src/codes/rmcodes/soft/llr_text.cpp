// SPDX-License-Identifier: MIT
#include "rmcodes/soft/llr_text.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace rmcodes {

bool ReadLlrs(std::string_view line, int positions, double* into, TextFault& fault) {
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  int count = 0;
  std::size_t at = 0;
  while (true) {
    while (at < line.size() && IsTextBlank(line[at])) {
      ++at;
    }
    if (at == line.size()) {
      break;
    }
    std::size_t end = at;
    while (end < line.size() && !IsTextBlank(line[end])) {
      ++end;
    }
    const std::string_view token = line.substr(at, end - at);
    fault.column = static_cast<int>(at) + 1;
    if (count == positions) {
      fault.message = "the word is longer than its " + std::to_string(positions) + " reals";
      return false;
    }
    // strtod, not from_chars, whose reals the web build's library lacks; the token alone, so
    // that it stops at its end, and decimal only (no hexadecimal, which strtod would take).
    const std::string copy(token);
    char* stop = nullptr;
    const double value = std::strtod(copy.c_str(), &stop);
    if (stop != copy.c_str() + copy.size() || copy.find_first_of("xX") != std::string::npos) {
      fault.message = "'" + copy + "' is not a real number";
      return false;
    }
    if (!std::isfinite(value)) {
      fault.message = "'" + copy + "' is not a finite real number";
      return false;
    }
    into[count++] = value;
    at = end;
  }
  if (count != positions) {
    fault.column = static_cast<int>(line.size()) + 1;
    fault.message =
        "the word holds " + std::to_string(count) + " reals, not " + std::to_string(positions);
    return false;
  }
  return true;
}

}  // namespace rmcodes
