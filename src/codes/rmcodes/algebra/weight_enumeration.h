// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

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

}  // namespace rmcodes
