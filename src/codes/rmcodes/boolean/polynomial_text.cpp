// SPDX-License-Identifier: MIT
#include "rmcodes/boolean/polynomial_text.h"

namespace rmcodes {

// Reads the text once from left to right, copying accepted tokens to compact and stopping at the
// first fault. Two flags describe the current term, whether it is still empty and whether it is a
// constant; they decide which token may follow, and a plus resets them. After a fault, compact
// holds what was accepted before it.
bool CheckPolynomial(std::string_view text, int m, std::string& compact, TextFault& fault) {
  compact.clear();
  // Each term starts when a "+" or the start is passed; a term is "0", "1" or variables.
  bool termEmpty = true;
  bool termConstant = false;
  int termStart = 1;
  const auto fail = [&](std::size_t at, std::string message, std::string_view code,
                        std::string detail = "") {
    fault.column = static_cast<int>(at) + 1;
    fault.message = std::move(message);
    fault.code = code;
    fault.detail = std::move(detail);
    return false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsTextBlank(c)) {
      continue;
    }
    if (c == '+') {
      if (termEmpty) {
        return fail(i, "a term is missing before '+'", "missing-before-plus");
      }
      compact += c;
      termEmpty = true;
      termConstant = false;
      // The 1-based column just after this plus, where a missing last term is reported: in "v1+" i
      // is 2 and the column 4.
      termStart = static_cast<int>(i) + 2;
      continue;
    }
    if (c == '0' || c == '1') {
      if (!termEmpty) {
        return fail(i, ShownCharacter(c) + " cannot follow a variable or a constant in a term",
                    "after-term", ShownCharacter(c));
      }
      compact += c;
      termEmpty = false;
      termConstant = true;
      continue;
    }
    if (c == 'v') {
      if (termConstant) {
        return fail(i, "a variable cannot follow a constant in a term", "variable-after-constant");
      }
      std::size_t j = i + 1;
      // Takes in all the digits, so "v12" is variable 12, not v1 followed by a constant.
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
        ++j;
      }
      if (j == i + 1) {
        return fail(i, "'v' must be followed by the number of a variable", "variable-number");
      }
      const std::string number(text.substr(i + 1, j - i - 1));
      // v01 is no variable: a number is written without a leading zero, as the evaluator of
      // the screens reads it.
      if (number.size() > 1 && number.front() == '0') {
        return fail(i, "v" + number + ": the number of a variable has no leading zero",
                    "leading-zero", "v" + number);
      }
      // More than three digits count as 1000, so std::stol never meets a number too long for it;
      // the range check then rejects it for any m below 1000.
      const long variable = number.size() > 3 ? 1000 : std::stol(number);
      if (variable < 1 || variable > m) {
        return fail(i, "v" + number + " is not a variable of v1..v" + std::to_string(m),
                    "not-a-variable", "v" + number);
      }
      compact += text.substr(i, j - i);
      termEmpty = false;
      // Stops on the last digit, as the loop's own increment steps past it.
      i = j - 1;
      continue;
    }
    return fail(i, ShownCharacter(c) + " has no place in a polynomial", "no-place",
                ShownCharacter(c));
  }
  if (termEmpty) {
    fault.column = compact.empty() ? 1 : termStart;
    fault.message = compact.empty() ? "the polynomial is empty" : "a term is missing after '+'";
    fault.code = compact.empty() ? "empty" : "missing-after-plus";
    fault.detail.clear();
    return false;
  }
  return true;
}

}  // namespace rmcodes
