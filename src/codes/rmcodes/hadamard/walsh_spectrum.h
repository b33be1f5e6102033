// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "rmcodes/base/export.h"

#include "rmcodes/hadamard/affine_function.h"

namespace rmcodes {

// The Walsh spectrum of a Boolean function f of m variables: spectrum[u] is the sum over the
// positions j of (-1)^(f(j) + u.j), where u is named like a monomial (bit m - i set for vi).
// The distance from f to the affine function of linear part u and constant a0 is
// 2^(m-1) - (-1)^a0 spectrum[u] / 2, so the largest magnitude gives the nonlinearity (the
// distance to RM(1,m)) and a nearest affine function.
struct RMCODES_API WalshSpectrum {
  std::vector<std::int32_t> spectrum;
  int nonlinearity = 0;
  // At the first place of the largest magnitude; its constant is 1 where the value is
  // negative. Other affine functions may be as near.
  AffineFunction nearestAffine;
};

// Expects m in 0..10 and truthVector with 2^m entries, each 0 or 1.
RMCODES_API WalshSpectrum ComputeWalshSpectrum(int m, std::span<const std::uint8_t> truthVector);

}  // namespace rmcodes
