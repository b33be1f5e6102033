// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>

#include "rmcodes/base/export.h"

namespace rmcodes {

// The Moebius transform over GF(2) of a word of 2^m bits, one byte to a position: position p
// gets the sum of the bits at the positions whose set bits are all within p's. It takes the
// coefficients of a polynomial (bit p that of the monomial of p's variables, bit m - i of p set
// for vi) to its truth vector, and back. It is the product of one stage per variable, in any
// order; this is the straightforward form, one position at a time, that the packed transform
// of the encoder and the Reed decoder is tested against, and whose stages the workbench shows.

// The stage of variable vi, 1 <= i <= m: every position with vi set takes in the bit of its
// partner without it. Expects m in 0..10 and bits with 2^m entries.
RMCODES_API void MoebiusStage(int m, int variable, std::span<std::uint8_t> bits);

// The stages of v1, v2, ..., vm in turn, in place. Expects m in 0..10 and bits with 2^m entries.
RMCODES_API void MoebiusTransform(int m, std::span<std::uint8_t> bits);

}  // namespace rmcodes
