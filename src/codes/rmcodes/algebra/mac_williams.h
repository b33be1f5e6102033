// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "rmcodes/algebra/big_integer.h"
#include "rmcodes/base/export.h"

namespace rmcodes {

// The MacWilliams identity: the weight distribution B_0 .. B_n of the dual of a linear code of
// length n and dimension k with distribution A_0 .. A_n is
//   B_j = 2^-k sum_w A_w K_j(w),   K_j(w) = sum_s (-1)^s C(w, s) C(n - w, j - s),
// the Krawtchouk polynomials, worked out for each w with A_w != 0 by their recurrence
//   (j + 1) K_(j+1)(w) = (n - 2w) K_j(w) - (n - j + 1) K_(j-1)(w),  K_0 = 1, K_1 = n - 2w.
// Expects 1 <= n <= 2^16, weights.size() == n + 1, 0 <= k <= n, and the distribution of a
// linear code (each B_j then comes out a whole number; the call aborts when one does not).
RMCODES_API std::vector<BigInteger> MacWilliamsTransform(std::int32_t k,
                                                         std::span<const BigInteger> weights);

}  // namespace rmcodes
