// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace rmcodes {

// The flat votes decide the pairs of sixteen directions at once, one direction to a lane of a
// row (sixteen 16-bit lanes, one AVX2 register; sixteen bytes for the pair table's blocks):
// the one lane count of the flat decoder, its direction votes and the batch decoder.
inline constexpr int kLanes = 16;

// A row of the batch decoder's votes: one 16-bit value per lane, in one 32-byte vector of the
// compiler's own.
using VoteRow = std::uint16_t __attribute__((vector_size(2 * kLanes)));

}  // namespace rmcodes
