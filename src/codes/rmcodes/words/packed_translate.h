// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace rmcodes::packed {

// Moving the positions of a packed word (64 positions to a machine word, position p bit p % 64
// of word p / 64; packed_words.h has their count and the two forms): p to p ^ offset.

// Masks of the positions whose bit j is 0, for the six bits inside one machine word.
inline constexpr std::array<std::uint64_t, 6> kLowHalves = {
    0x5555555555555555, 0x3333333333333333, 0x0F0F0F0F0F0F0F0F,
    0x00FF00FF00FF00FF, 0x0000FFFF0000FFFF, 0x00000000FFFFFFFF,
};

// The positions p of one machine word moved to p ^ 2^j, j < 6.
inline std::uint64_t SwapBit(std::uint64_t word, int j) {
  const int shift = 1 << j;
  const std::uint64_t low = kLowHalves[static_cast<std::size_t>(j)];
  return ((word & low) << shift) | ((word >> shift) & low);
}

// sum[p] = from[p] ^ from[p ^ offset] over `words` machine words: bit p is the parity of the
// pair {p, p ^ offset}.
inline void AddTranslate(const std::uint64_t* from, int offset, int words, std::uint64_t* sum) {
  const int wordOffset = offset >> 6;
  for (int i = 0; i < words; ++i) {
    std::uint64_t word = from[i ^ wordOffset];
    for (int j = 0; j < 6; ++j) {
      if ((offset >> j) & 1) {
        word = SwapBit(word, j);
      }
    }
    sum[i] = from[i] ^ word;
  }
}

}  // namespace rmcodes::packed
