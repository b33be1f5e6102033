// SPDX-License-Identifier: MIT
#pragma once

namespace rmcodes {

// The flat votes decide the pairs of sixteen directions at once, one direction to a lane of a
// row (sixteen 16-bit lanes, one AVX2 register; sixteen bytes for the pair table's blocks):
// the one lane count of the flat decoder, its direction votes and the batch decoder.
inline constexpr int kLanes = 16;

}  // namespace rmcodes
