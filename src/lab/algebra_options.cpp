// SPDX-License-Identifier: MIT
#include "lab/algebra_options.h"

#include <iostream>

#include "rmcodes/algebra/code_matrices.h"

namespace rmcodes {

bool ResolveAlgebraCode(const CodeArguments& arguments, Code& code, std::string& fault) {
  int r = 0;
  int m = 0;
  if (!ResolveCodeArguments(arguments, r, m, fault)) {
    return false;
  }
  code = Code{r, m};
  if (!HasMatrices(code)) {
    fault = CodeName(code) +
            ": the codes' algebra takes 0 <= r <= m <= " + std::to_string(kMatrixMaxVariables);
    return false;
  }
  return true;
}

int OutputStatus() {
  std::cout.flush();
  return std::cout ? kLabSuccess
                   : DataFault(InputFault{"standard output", 0, 0, "cannot be written"});
}

std::string CodeName(Code code) {
  return "RM(" + std::to_string(code.r) + "," + std::to_string(code.m) + ")";
}

std::string BitsText(std::span<const std::uint8_t> bits) {
  std::string text(bits.size(), '0');
  for (std::size_t i = 0; i < bits.size(); ++i) {
    text[i] = static_cast<char>('0' + bits[i]);
  }
  return text;
}

std::string PointText(int m, std::uint32_t point) {
  std::string text(static_cast<std::size_t>(m), '0');
  for (int i = 1; i <= m; ++i) {
    text[static_cast<std::size_t>(i - 1)] = static_cast<char>('0' + ((point >> (m - i)) & 1u));
  }
  return text;
}

std::string JsonQuoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      quoted += "\\u00";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 15];
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

}  // namespace rmcodes
