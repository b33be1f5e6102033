// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "rmcodes/algebra/big_integer.h"
#include "rmcodes/base/export.h"
#include "rmcodes/params/code.h"

namespace rmcodes {

// True for the codes whose weight distribution has a closed form here: RM(0,m), RM(1,m),
// RM(2,m), RM(m-1,m) and RM(m,m). Expects IsCode(code).
RMCODES_API bool HasClosedFormWeights(Code code);

// A_0 .. A_n of such a code, m <= 16:
//   RM(0,m): A_0 = A_n = 1.
//   RM(1,m): A_0 = A_n = 1, A_(n/2) = 2n - 2 (the affine functions but the constants are
//            balanced).
//   RM(m,m): A_w = C(n, w); RM(m-1,m), the even-weight words: A_w = C(n, w) for even w.
//   RM(2,m): a quadratic form whose alternating form has rank 2h is, with each affine function
//            added, of weight 2^(m-1) +- 2^(m-1-h) or 2^(m-1); counted over the forms of each rank,
//            A_(2^(m-1) +- 2^(m-1-h)) = QuadraticRankCount(m, h),  1 <= h <= m/2,
//            A_0 = A_n = 1 and A_(2^(m-1)) the rest of the 2^k words.
// Expects HasClosedFormWeights(code) and code.m <= 16.
RMCODES_API std::vector<BigInteger> ClosedFormWeights(Code code);

// The number of words of RM(2,m) whose quadratic part has rank 2h and whose weight is
// 2^(m-1) - 2^(m-1-h) (as many have 2^(m-1) + 2^(m-1-h)): 2^(h(h+1)) prod_(i=m-2h+1..m)
// (2^i - 1) / prod_(i=1..h) (4^i - 1); 1 for h = 0 (the zero word). 0 <= 2h <= m <= 16.
RMCODES_API BigInteger QuadraticRankCount(int m, int h);

// The binomial coefficients C(n, 0) .. C(n, n), exactly; 0 <= n <= 2^16.
RMCODES_API std::vector<BigInteger> BinomialRow(std::int32_t n);

}  // namespace rmcodes
