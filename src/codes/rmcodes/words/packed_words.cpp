// SPDX-License-Identifier: MIT
#include "rmcodes/words/packed_words.h"

#include <cstring>

#include "rmcodes/base/clones.h"
#include "rmcodes/base/contract.h"

namespace rmcodes::packed {

namespace {

constexpr std::uint64_t kByteOnes = 0x0101010101010101;

// Eight entries of 0 or 1, one byte each, as eight bits: byte k lands on bit 56 + k of the
// product and nothing else reaches bits 56..63.
std::uint64_t PackEight(const std::uint8_t* bytes) {
  std::uint64_t eight = 0;
  std::memcpy(&eight, bytes, sizeof eight);
  return ((eight & kByteOnes) * 0x0102040810204080) >> 56;
}

// The other way: byte k of the result is bit k of the eight.
std::uint64_t UnpackEight(std::uint64_t eight) {
  // Every byte a copy of the eight, then byte k keeps its bit k; adding 0x7F to a byte that is
  // 0 or a power of two sets its top bit exactly when it is not 0, with no carry between bytes.
  const std::uint64_t kept = ((eight & 0xFF) * kByteOnes) & 0x8040201008040201;
  return ((kept + 0x7F7F7F7F7F7F7F7F) >> 7) & kByteOnes;
}

// Whole machine words of entries, 32 bytes at a time in vectors of the compiler's own (GCC and
// Clang), which it lowers to the target's shifts and byte shuffles: on x86-64 built twice, for
// AVX2 and for the baseline, the copy for the processor at hand chosen when the program starts.
using Bytes32 = std::uint8_t __attribute__((vector_size(32)));
using Quads = std::uint64_t __attribute__((vector_size(32)));
using Bytes8 = std::uint8_t __attribute__((vector_size(8)));

// Within each eight bytes of entries, the bits gathered into the lowest byte: three shifted
// ors move the bits of 1, 2 and 4 bytes up down beside it.
[[gnu::always_inline]] inline void GatherEights(Quads& eights) {
  eights &= kByteOnes;
  eights |= eights >> 7;
  eights |= eights >> 14;
  eights |= eights >> 28;
}

RMCODES_AVX2_CLONES
void PackWholeWords(const std::uint8_t* entries, int words, std::uint64_t* packed) {
  for (int w = 0; w < words; ++w) {
    Quads low;
    Quads high;
    std::memcpy(&low, entries + 64 * w, sizeof low);
    std::memcpy(&high, entries + 64 * w + 32, sizeof high);
    GatherEights(low);
    GatherEights(high);
    const Bytes8 bits =
        __builtin_shufflevector(reinterpret_cast<Bytes32>(low), reinterpret_cast<Bytes32>(high), 0,
                                8, 16, 24, 32, 40, 48, 56);
    std::memcpy(&packed[w], &bits, sizeof bits);
  }
}

// Byte k of every eight takes the eight's byte of the word and keeps its bit k.
RMCODES_AVX2_CLONES
void UnpackWholeWords(const std::uint64_t* packed, int words, std::uint8_t* entries) {
  constexpr Bytes32 kBitOfByte = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128,
                                  1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
  for (int w = 0; w < words; ++w) {
    // The eight bytes of the word in each half of the vector, where a byte shuffle reaches.
    const Bytes32 copies = reinterpret_cast<Bytes32>(Quads{packed[w], 0, packed[w], 0});
    const Bytes32 spread[2] = {
        __builtin_shufflevector(copies, copies, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 18,
                                18, 18, 18, 18, 18, 18, 18, 19, 19, 19, 19, 19, 19, 19, 19),
        __builtin_shufflevector(copies, copies, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 22,
                                22, 22, 22, 22, 22, 22, 22, 23, 23, 23, 23, 23, 23, 23, 23)};
    for (int half = 0; half < 2; ++half) {
      const Bytes32 bits = reinterpret_cast<Bytes32>((spread[half] & kBitOfByte) == kBitOfByte) & 1;
      std::memcpy(entries + 64 * w + 32 * half, &bits, sizeof bits);
    }
  }
}

}  // namespace

void PackPositions(std::span<const std::uint8_t> entries, std::span<std::uint64_t> packed) {
  const int positions = static_cast<int>(entries.size());
  RMCODES_EXPECTS(packed.size() == static_cast<std::size_t>(WordsFor(positions)));
  const std::uint8_t* bits = entries.data();
  std::uint64_t* words = packed.data();
  const int whole = positions / 64;
  PackWholeWords(bits, whole, words);
  const int rest = positions % 64;
  if (rest == 0) {
    return;
  }
  const std::uint8_t* tail = bits + 64 * whole;
  std::uint64_t word = 0;
  int p = 0;
  for (; p + 8 <= rest; p += 8) {
    word |= PackEight(tail + p) << p;
  }
  for (; p < rest; ++p) {
    word |= std::uint64_t{tail[p] & 1u} << p;
  }
  words[whole] = word;
}

void UnpackPositions(std::span<const std::uint64_t> packed, std::span<std::uint8_t> entries) {
  const int positions = static_cast<int>(entries.size());
  RMCODES_EXPECTS(packed.size() == static_cast<std::size_t>(WordsFor(positions)));
  const std::uint64_t* words = packed.data();
  std::uint8_t* bits = entries.data();
  const int whole = positions / 64;
  UnpackWholeWords(words, whole, bits);
  const int rest = positions % 64;
  if (rest == 0) {
    return;
  }
  std::uint8_t* tail = bits + 64 * whole;
  const std::uint64_t word = words[whole];
  int p = 0;
  for (; p + 8 <= rest; p += 8) {
    const std::uint64_t eight = UnpackEight(word >> p);
    std::memcpy(tail + p, &eight, sizeof eight);
  }
  for (; p < rest; ++p) {
    tail[p] = static_cast<std::uint8_t>((word >> p) & 1);
  }
}

}  // namespace rmcodes::packed
