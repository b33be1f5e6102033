// SPDX-License-Identifier: MIT
#include "rmcodes/soft/llr_text.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "rmcodes/soft/llr.h"

namespace rmcodes {

namespace {

// True when the digits before the exponent of a decimal real are not all 0: the real is not 0,
// whatever strtod rounded it to.
bool HasNonzeroDigit(std::string_view real) {
  for (const char c : real.substr(0, real.find_first_of("eE"))) {
    if (c >= '1' && c <= '9') {
      return true;
    }
  }
  return false;
}

}  // namespace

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
      fault.message = "the word is longer than its " + Counted(positions, "real");
      fault.code = "too-many-reals";
      fault.detail = std::to_string(positions);
      return false;
    }
    // strtod, not from_chars, whose reals the web build's library lacks; the token alone, so
    // that it stops at its end, and decimal only (no hexadecimal, which strtod would take).
    const std::string copy(token);
    const std::string shown = "'" + ShownText(token) + "'";
    char* stop = nullptr;
    errno = 0;
    const double value = std::strtod(copy.c_str(), &stop);
    const bool outOfRange = errno == ERANGE;
    if (stop != copy.c_str() + copy.size() || copy.find_first_of("xX") != std::string::npos) {
      fault.message = shown + " is not a real number";
      fault.code = "not-a-real";
      fault.detail = ShownText(token);
      return false;
    }
    if (!std::isfinite(value)) {
      fault.message = shown + " is not a finite real number";
      fault.code = "not-finite";
      fault.detail = ShownText(token);
      return false;
    }
    if (!llr::LlrInBound(value)) {
      fault.message = shown + " is beyond the bound of an LLR, |L| <= " + llr::kMaxLlrMagnitudeText;
      fault.code = "beyond-bound";
      fault.detail = ShownText(token);
      return false;
    }
    // A real too small for a normal double comes back as 0 (its sign lost, -0 deciding 0) or
    // with digits lost: refused rather than read as another number.
    if ((outOfRange && std::fabs(value) < DBL_MIN) || (value == 0 && HasNonzeroDigit(copy))) {
      fault.message = shown + " is nearer 0 than the least normal double, " + llr::kLeastNormalText;
      fault.code = "nearer-0";
      fault.detail = ShownText(token);
      return false;
    }
    into[count++] = value;
    at = end;
  }
  if (count != positions) {
    fault.column = static_cast<int>(line.size()) + 1;
    fault.message =
        "the word holds " + Counted(count, "real") + ", not " + std::to_string(positions);
    fault.code = "reals-count";
    fault.detail = std::to_string(count);
    return false;
  }
  return true;
}

}  // namespace rmcodes
