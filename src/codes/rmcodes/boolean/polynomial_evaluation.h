// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "rmcodes/base/export.h"

namespace rmcodes {

// The truth vector of a typed polynomial in v1..vm, m <= 9. Terms are split at "+" only; a
// product term has its variable numbers in its even places (2nd, 4th, ...) and its odd places
// are not looked at; "1" is the constant one, "0" adds nothing, and a variable above m reads
// as the constant 0. Position j gives vi the value of bit (m - i) of j.
class RMCODES_API PolynomialEvaluator {
 public:
  static constexpr int kMaxVariables = 9;
  static constexpr int kPositions = 1 << kMaxVariables;

  // Expects m in 0..9; any line. False when a product term holds something other than 1..9 in an
  // even place; that term is then BadTerm() and nothing of the line is computed.
  bool Evaluate(int m, std::string_view line);
  const std::array<std::uint8_t, kPositions>& Result() const { return result_; }
  std::string_view BadTerm() const { return badTerm_; }

 private:
  RMCODES_LOCAL bool AddTerm(std::string_view term);

  int positions_ = 0;
  std::array<std::array<std::uint8_t, kPositions>, kMaxVariables> variables_{};
  std::array<std::uint8_t, kPositions> result_{};
  std::array<std::uint8_t, kPositions> termVector_{};
  std::string badTerm_;
};

}  // namespace rmcodes
