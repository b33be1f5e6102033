// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "rmcodes/base/clones.h"
#include "rmcodes/flats/lane_count.h"

namespace rmcodes {

// Sixteen bytes, one per lane, and the fixed permutations of lanes that the pair table's
// blocks need. A row is a 16-byte vector of the compiler's own (GCC and Clang), which it
// lowers to the target's byte shuffles and blends, or to plain code where there are none:
// as loops over bytes the compilers left these permutations unvectorised.
inline constexpr int kLaneCount = kLanes;
using LaneRow = std::uint8_t __attribute__((vector_size(kLaneCount)));
using LaneBlock = std::array<LaneRow, kLaneCount>;

// Lane l gets what stood in lane l ^ C: in a row of bytes, or in any vector of as many lanes
// (the batch decoder's rows of votes). In place, since a 32-byte vector passed by value would
// be passed one way with AVX and another without.
template <int C, typename Row>
[[gnu::always_inline]] inline void PermuteLanes(Row& row) {
  static_assert(sizeof(Row) / sizeof(row[0]) == kLaneCount);
  const auto permute = [&row]<std::size_t... L>(std::index_sequence<L...>) RMCODES_ALWAYS_INLINE {
    row = __builtin_shufflevector(row, row, (static_cast<int>(L) ^ C)...);
  };
  permute(std::make_index_sequence<kLaneCount>());
}

template <std::size_t... C>
[[gnu::always_inline]] inline void PermuteLanesByRow(LaneBlock& block, std::index_sequence<C...>) {
  (PermuteLanes<C>(block[C]), ...);
}

// Row c: lane l gets what stood in its lane l ^ c.
[[gnu::always_inline]] inline void PermuteLanesByRow(LaneBlock& block) {
  PermuteLanesByRow(block, std::make_index_sequence<kLaneCount>());
}

// 0xFF in the lanes whose number has bit B set.
template <int B, std::size_t... L>
constexpr LaneRow LanesWithBit(std::index_sequence<L...>) {
  return LaneRow{static_cast<std::uint8_t>(((L >> B) & 1) != 0 ? 0xFF : 0)...};
}

// Rows r and r + 2^B, for the r whose bit B is 0, exchange the lanes whose number has bit B.
template <int B>
[[gnu::always_inline]] inline void ExchangeAcrossRows(LaneBlock& block) {
  constexpr std::size_t kStep = std::size_t{1} << B;
  constexpr LaneRow kMask = LanesWithBit<B>(std::make_index_sequence<kLaneCount>());
  for (std::size_t base = 0; base < std::size_t{kLaneCount}; base += 2 * kStep) {
    for (std::size_t r = base; r < base + kStep; ++r) {
      const LaneRow exchanged = (block[r] ^ block[r + kStep]) & kMask;
      block[r] ^= exchanged;
      block[r + kStep] ^= exchanged;
    }
  }
}

// Lane l of row r gets what stood in lane l of row r ^ l: for each bit of l, the lanes with
// that bit are exchanged between the rows that differ in it.
[[gnu::always_inline]] inline void ShiftRowsByLane(LaneBlock& block) {
  ExchangeAcrossRows<0>(block);
  ExchangeAcrossRows<1>(block);
  ExchangeAcrossRows<2>(block);
  ExchangeAcrossRows<3>(block);
}

// The classes of positions modulo a direction d (the pairs {p, p ^ d}), numbered q = 0 .. 2^(m-1)
// - 1: the highest set bit of d, and the class's first position, q with a 0 put in at that bit
// (its partner is the position plus the direction).
constexpr int HighestBit(int d) {
  return static_cast<int>(std::bit_width(static_cast<unsigned>(d))) - 1;
}

constexpr int ClassPosition(int q, int top) {
  const int below = (1 << top) - 1;
  return ((q & ~below) << 1) | (q & below);
}

// A row of sixteen lanes, permuted by each C in turn, written C rows of `stride` apart: the
// translates received[p ^ c] of a block of positions, for the sixteen c of a group.
template <std::size_t... C>
[[gnu::always_inline]] inline void StorePermutations(const LaneRow& row, std::uint8_t* to,
                                                     int stride, std::index_sequence<C...>) {
  const auto store = [&](auto permute, int c) RMCODES_ALWAYS_INLINE {
    LaneRow permuted = row;
    permute(permuted);
    std::memcpy(to + c * stride, &permuted, sizeof permuted);
  };
  (store(PermuteLanes<C, LaneRow>, C), ...);
}

}  // namespace rmcodes
