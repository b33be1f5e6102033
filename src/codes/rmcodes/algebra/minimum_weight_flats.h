// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "rmcodes/base/export.h"
#include "rmcodes/params/code.h"

namespace rmcodes {

// The minimum-weight codewords of RM(r,m) are the truth vectors of the (m - r)-flats of the
// positions, GF(2)^m: the sets base + span(directions) with m - r independent directions.
// A flat is described once: its directions in reduced echelon form (the leading bit of each,
// its highest, is 0 in every other direction, and the leading bits decrease), its base point
// 0 at every leading bit. Points and directions are positions: bit m - i is vi.
struct RMCODES_API AffineFlat {
  std::uint32_t base = 0;
  std::vector<std::uint32_t> directions;
};

// Visits every (m - r)-flat, each once, until visit returns false; returns the number
// visited. There are MinimumWeightCount(code) of them. Expects HasMatrices(code).
RMCODES_API std::uint64_t ForEachMinimumWeightFlat(
    Code code, const std::function<bool(const AffineFlat&)>& visit);

// The flat's truth vector, 2^m entries: 1 at its 2^(m-r) points. Expects HasMatrices(code),
// m - r directions below 2^m and n entries of room.
RMCODES_API void FlatWord(Code code, const AffineFlat& flat, std::span<std::uint8_t> word);

}  // namespace rmcodes
