// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace rmcodes::packed {

// Words of positions between their two forms: one 0 or 1 to a byte, and bits, 64 positions to a
// machine word (position p is bit p % 64 of word p / 64).

// The number of machine words that hold `positions` bits.
inline int WordsFor(int positions) {
  return (positions + 63) / 64;
}

// The bits of the last machine word that are positions of a word of `positions`, all of them
// when it is full.
inline std::uint64_t LastWordMask(int positions) {
  const int used = positions % 64;
  return used == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << used) - 1;
}

// bits holds `positions` entries, 0 or 1; writes WordsFor(positions) words, the bits past the
// last position 0.
void PackPositions(const std::uint8_t* bits, int positions, std::uint64_t* words);

// Writes `positions` entries, 0 or 1, from the bits of words.
void UnpackPositions(const std::uint64_t* words, int positions, std::uint8_t* bits);

}  // namespace rmcodes::packed
