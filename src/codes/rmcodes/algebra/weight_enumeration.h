// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "rmcodes/algebra/big_integer.h"
#include "rmcodes/algebra/code_matrices.h"
#include "rmcodes/base/export.h"
#include "rmcodes/params/code.h"

namespace rmcodes {

// The largest dimension whose 2^k codewords are walked one by one (2^36 words take minutes).
inline constexpr std::int64_t kEnumerationMaxDimension = 36;

// Called now and then from the calling thread with the codewords counted so far and all 2^k.
using EnumerationProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

// A_0 .. A_n of RM(r,m) by walking every codeword: the messages in Gray-code order, so that
// each codeword is the last one plus one generator row, its weight a popcount of the packed
// word. The messages are cut into runs by their top bits, and `threads` threads take the runs
// in turn. Expects HasMatrices(code), k <= kEnumerationMaxDimension and threads >= 1;
// progress may be empty.
RMCODES_API std::vector<std::uint64_t> EnumerateWeights(Code code, int threads,
                                                        const EnumerationProgress& progress);

// The same over the span of any rows of at most 1024 bits (their monomials unused), each word
// counted once for each of its messages: 2^(rows - rank) times over a dependent basis.
// Expects at most kSpanMaxDimension rows and threads >= 1.
inline constexpr std::int64_t kSpanMaxDimension = 40;
RMCODES_API std::vector<std::uint64_t> EnumerateSpanWeights(const CodeMatrix& generator,
                                                            int threads,
                                                            const EnumerationProgress& progress);

// The counts of a walk as exact integers.
RMCODES_API std::vector<BigInteger> ExactCounts(const std::vector<std::uint64_t>& counts);

}  // namespace rmcodes
