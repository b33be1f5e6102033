#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace rmcodes {

// Sixteen bytes as two machine words, lanes 0..7 in the first and 8..15 in the second, and
// the fixed permutations of lanes that the pair table's blocks need, as shifts and masks.
using LaneRow = std::array<std::uint64_t, 2>;
inline constexpr int kLaneCount = 16;
using LaneBlock = std::array<LaneRow, kLaneCount>;

// The bytes whose lane number has bit b set, for the bits inside one machine word.
inline constexpr std::array<std::uint64_t, 3> kLaneBit = {0xFF00FF00FF00FF00, 0xFFFF0000FFFF0000,
                                                          0xFFFFFFFF00000000};

// The lanes of a row exchanged across bit B of the lane number.
template <int B>
void ExchangeLanes(LaneRow& row) {
  if constexpr (B == 3) {
    std::swap(row[0], row[1]);
  } else {
    constexpr int kShift = 8 << B;
    for (auto& word : row) {
      word = ((word & kLaneBit[B]) >> kShift) | ((word << kShift) & kLaneBit[B]);
    }
  }
}

// Lane l gets what stood in lane l ^ C.
template <int C>
void PermuteLanes(LaneRow& row) {
  if constexpr ((C & 1) != 0) {
    ExchangeLanes<0>(row);
  }
  if constexpr ((C & 2) != 0) {
    ExchangeLanes<1>(row);
  }
  if constexpr ((C & 4) != 0) {
    ExchangeLanes<2>(row);
  }
  if constexpr ((C & 8) != 0) {
    ExchangeLanes<3>(row);
  }
}

template <std::size_t... C>
void PermuteLanesByRow(LaneBlock& block, std::index_sequence<C...>) {
  (PermuteLanes<C>(block[C]), ...);
}

// Row c: lane l gets what stood in its lane l ^ c.
inline void PermuteLanesByRow(LaneBlock& block) {
  PermuteLanesByRow(block, std::make_index_sequence<kLaneCount>());
}

// Lane l of row r gets what stood in lane l of row r ^ l: for each bit of l, the lanes with
// that bit are exchanged between the rows that differ in it.
inline void ShiftRowsByLane(LaneBlock& block) {
  for (int b = 0; b < 3; ++b) {
    const int step = 1 << b;
    for (int base = 0; base < kLaneCount; base += 2 * step) {
      for (int r = base; r < base + step; ++r) {
        for (int w = 0; w < 2; ++w) {
          const std::uint64_t exchanged = (block[r][w] ^ block[r + step][w]) & kLaneBit[b];
          block[r][w] ^= exchanged;
          block[r + step][w] ^= exchanged;
        }
      }
    }
  }
  for (int r = 0; r < kLaneCount / 2; ++r) {
    std::swap(block[r][1], block[r + kLaneCount / 2][1]);
  }
}

}  // namespace rmcodes
