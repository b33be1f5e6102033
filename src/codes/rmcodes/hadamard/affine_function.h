// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "rmcodes/base/export.h"

namespace rmcodes {

// An affine Boolean function a0 + a1 v1 + ... + am vm, the codewords of RM(1,m). The linear
// part is named like a monomial, by a position: bit m - i of linear is set when ai is 1.
struct RMCODES_API AffineFunction {
  std::uint8_t constant = 0;
  unsigned linear = 0;
};

// Expects m in 0..10, f.linear below 2^m and f.constant 0 or 1. The coefficients a0, a1, ...,
// am.
RMCODES_API std::vector<std::uint8_t> AffineCoefficients(int m, const AffineFunction& f);
// Expects the same, and word with 2^m entries. The truth vector of f, 0 or 1, into word.
RMCODES_API void AffineTruthVector(int m, const AffineFunction& f, std::span<std::uint8_t> word);

}  // namespace rmcodes
