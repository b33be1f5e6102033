// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "rmcodes/algebra/big_integer.h"
#include "rmcodes/algebra/weight_enumeration.h"
#include "rmcodes/base/export.h"
#include "rmcodes/params/code.h"

namespace rmcodes {

// The weight distribution of RM(r,m), 1 <= r <= 3, r < m, by the (u | u + v) split:
// u in RM(r, m-1), v in RM(r-1, m-1), and
//   w(u | u + v) = w(v) + 2 w(u on the zeros Z of v),
// since a position with v = 0 counts u twice and one with v = 1 counts once, whatever u is.
// The affine maps of the m - 1 variables preserve RM(r, m-1), so only one v of each affine
// class of RM(r-1, m-1) is needed, with the class's size. For degree at most 2 the classes are
// Dickson's: with Q_h = v1v2 + v3v4 + ... (h terms), the words Q_h, Q_h + 1 and
// Q_h + v(2h+1), the first two each QuadraticRankCount(m - 1, h) words strong, the balanced
// one that times 2 (2^(m-1) - 2^(2h)) / 2^(2h). For each class the weights of RM(r, m-1) restricted
// to Z come from walking the restricted code or, when it is the larger, its dual through
// MacWilliams; for v = 0 the restriction is RM(r, m-1) itself, whose weights come from its own
// closed form, dual or split.

// The largest dimension of a restricted code, or of its dual, that the split walks: RM(3,8)
// meets one of 38 (RM(3,7) on the 96 zeros of v1v2, its dual), 2^38 words, a minute or so on a
// dozen cores.
inline constexpr std::int32_t kSplitWalkMaxDimension = 38;

// Empty when the split reaches the code (every restricted code or its dual has dimension at
// most kSplitWalkMaxDimension); else why not, a sentence without its period. Expects
// HasMatrices(code).
RMCODES_API std::string SplitWeightsReach(Code code);

// A_0 .. A_n. Expects SplitWeightsReach(code) empty and threads >= 1; progress may be empty.
RMCODES_API std::vector<BigInteger> SplitWeights(Code code, int threads,
                                                 const EnumerationProgress& progress);

}  // namespace rmcodes
