// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>

#include "rmcodes/base/export.h"

namespace rmcodes::packed {

// Words of positions between their two forms: one 0 or 1 to a byte, and bits, 64 positions to a
// machine word (position p is bit p % 64 of word p / 64). The one home of a packed word's size
// and of the bits of its last machine word.

// The number of machine words that hold `positions` bits: ceil(positions / 64).
constexpr int WordsFor(int positions) {
  return (positions + 63) / 64;
}

// The machine words of a word of 2^m positions (one for m <= 6).
constexpr int WordsOfVariables(int m) {
  return WordsFor(1 << m);
}

// The bits of the last machine word that are positions of a word of `positions`, all of them
// when it is full.
constexpr std::uint64_t LastWordMask(int positions) {
  const int used = positions % 64;
  return used == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << used) - 1;
}

// True when every entry is 0 or 1: the check of every entry point documented to take a word
// of 0s and 1s, one entry to a byte (an entry of 2 is refused, not read by its low bit).
inline bool AreBits(std::span<const std::uint8_t> entries) {
  // One or over the bytes, which the compiler runs on vectors: no branch per entry.
  std::uint8_t above = 0;
  for (const std::uint8_t entry : entries) {
    above = static_cast<std::uint8_t>(above | entry);
  }
  return above <= 1;
}

// Bit p of words is the lowest bit of entry p (an entry point that takes 0s and 1s checks them
// with AreBits first). Expects words of WordsFor(bits.size()) entries; the bits past the last
// position are written 0.
RMCODES_API void PackPositions(std::span<const std::uint8_t> bits, std::span<std::uint64_t> words);

// Expects words of WordsFor(bits.size()) entries; writes every entry of bits, 0 or 1.
RMCODES_API void UnpackPositions(std::span<const std::uint64_t> words,
                                 std::span<std::uint8_t> bits);

}  // namespace rmcodes::packed
