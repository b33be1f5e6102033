// SPDX-License-Identifier: MIT
#include "lab/llr_text.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace rmcodes {

// Splits the line at blanks and converts token by token, so into may be partly filled when false
// is returned. Of the fault only the column and the message are set.
bool ReadLlrs(std::string_view line, int positions, double* into, InputFault& fault) {
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  int count = 0;
  std::size_t at = 0;
  while (true) {
    while (at < line.size() && isBlank(line[at])) {
      ++at;
    }
    if (at == line.size()) {
      break;
    }
    std::size_t end = at;
    while (end < line.size() && !isBlank(line[end])) {
      ++end;
    }
    const std::string_view token = line.substr(at, end - at);
    fault.column = static_cast<int>(at) + 1;
    // Tested before the token is converted, so nothing is written past into[positions - 1].
    if (count == positions) {
      fault.message = "the word is longer than its " + std::to_string(positions) + " reals";
      return false;
    }
    // from_chars takes no leading '+', which a real may well be written with.
    const std::string_view digits = token.front() == '+' ? token.substr(1) : token;
    double value = 0;
    const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // With its '+' removed, "+-1" would read as -1 and a lone "+" would be empty; both are
    // refused. The stop test catches tails such as "1.5x".
    if (digits.empty() || (digits.front() == '-' && token.front() == '+') ||
        stop != digits.data() + digits.size() || error == std::errc::invalid_argument) {
      fault.message = "'" + std::string(token) + "' is not a real number";
      return false;
    }
    // from_chars accepts "inf" and "nan" as numbers, so isfinite has to refuse them; 1e999 comes
    // back as out of range.
    if (error == std::errc::result_out_of_range || !std::isfinite(value)) {
      fault.message = "'" + std::string(token) + "' is not a finite real number";
      return false;
    }
    into[count++] = value;
    at = end;
  }
  if (count != positions) {
    // Too few reals are reported one column past the end of the line, where the next would have
    // stood.
    fault.column = static_cast<int>(line.size()) + 1;
    fault.message =
        "the word holds " + std::to_string(count) + " reals, not " + std::to_string(positions);
    return false;
  }
  return true;
}

}  // namespace rmcodes
