// SPDX-License-Identifier: MIT
#include "rmcodes/boolean/polynomial_evaluation.h"

#include "rmcodes/base/contract.h"

namespace rmcodes {

// Turns a typed polynomial into its truth vector by XORing together the terms, each the AND of its
// variables' rows. Evaluate must set positions_, fill the rows and clear the sum before AddTerm
// folds in the first term.
bool PolynomialEvaluator::AddTerm(std::string_view term) {
  termVector_.fill(1);
  if (term != "1") {
    // Only even places name variables; a product of no variables is the constant 1.
    for (std::size_t place = 2; place <= term.size(); place += 2) {
      // Any character other than a digit falls outside 1..9 here too, so the one range check
      // rejects it.
      const int variable = term[place - 1] - '0';
      if (variable < 1 || variable > kMaxVariables) {
        badTerm_ = term;
        return false;
      }
      const auto& row = variables_[variable - 1];
      for (int j = 0; j < positions_; ++j) {
        termVector_[j] &= row[j];
      }
    }
  }
  if (term != "0") {
    for (int j = 0; j < positions_; ++j) {
      result_[j] ^= termVector_[j];
    }
  }
  return true;
}

bool PolynomialEvaluator::Evaluate(int m, std::string_view line) {
  RMCODES_EXPECTS(m >= 0 && m <= kMaxVariables);
  positions_ = 1 << m;
  badTerm_.clear();
  for (auto& row : variables_) {
    row.fill(0);
  }
  for (int i = 1; i <= m; ++i) {
    for (int j = 0; j < positions_; ++j) {
      // For m = 3, v1 reads bit 2 of j: 0 at positions 0..3, 1 at 4..7.
      variables_[i - 1][j] = (j >> (m - i)) & 1;
    }
  }
  result_.fill(0);
  // Every "+" ends a term, and so does the end of the line.
  std::size_t start = 0;
  for (;;) {
    const std::size_t plus = line.find('+', start);
    const std::string_view term =
        line.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start);
    if (!AddTerm(term)) {
      // Earlier terms may already be in the sum, so a partial result is wiped.
      result_.fill(0);
      return false;
    }
    if (plus == std::string_view::npos) {
      return true;
    }
    start = plus + 1;
  }
}

}  // namespace rmcodes
