// SPDX-License-Identifier: MIT
#include "rmcodes/hadamard/affine_function.h"

#include <bit>

#include "rmcodes/base/contract.h"

namespace rmcodes {

// Expands an affine function, a constant bit plus a mask of variables, into its coefficients or
// its value at every position.
std::vector<std::uint8_t> AffineCoefficients(int m, const AffineFunction& f) {
  RMCODES_EXPECTS(m >= 0 && m <= 10 && f.linear < (1u << m) && f.constant <= 1);
  std::vector<std::uint8_t> coefficients(m + 1);
  coefficients[0] = f.constant;
  for (int i = 1; i <= m; ++i) {
    // With m = 3, linear 4 gives a1 = 1 and a2 = a3 = 0.
    coefficients[i] = (f.linear >> (m - i)) & 1u;
  }
  return coefficients;
}

void AffineTruthVector(int m, const AffineFunction& f, std::span<std::uint8_t> word) {
  RMCODES_EXPECTS(m >= 0 && m <= 10 && f.linear < (1u << m) && f.constant <= 1);
  RMCODES_EXPECTS(word.size() == (std::size_t{1} << m));
  for (unsigned j = 0; j < (1u << m); ++j) {
    // Only the parity counts: linear 5 and j = 7 share two bits, which leaves the constant.
    word[j] = static_cast<std::uint8_t>((f.constant ^ std::popcount(f.linear & j)) & 1u);
  }
}

}  // namespace rmcodes
