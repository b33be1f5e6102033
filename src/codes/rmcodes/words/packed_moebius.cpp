// SPDX-License-Identifier: MIT
#include "rmcodes/words/packed_moebius.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "rmcodes/base/clones.h"
#include "rmcodes/base/variables_dispatch.h"
#include "rmcodes/words/packed_translate.h"
#include "rmcodes/words/packed_words.h"

namespace rmcodes::packed {

namespace {

// The transform of `words` machine words of coefficients in place: within a machine word, for
// each of its low position bits the positions with the bit set take in the partner with it
// clear; across machine words, for the position bits above the sixth, the upper word of each
// pair takes in the lower. Of a fixed size, the loops unroll into straight vector code.
template <int Words>
[[gnu::always_inline]] inline void TransformWords(int inWord, std::uint64_t* word) {
  // Every word-sized transform folds all six bits within the word; a fixed count lets the
  // loops unroll.
  if constexpr (Words > 1) {
    inWord = 6;
  }
#pragma GCC unroll 6
  for (int bit = 0; bit < inWord; ++bit) {
    for (int w = 0; w < Words; ++w) {
      word[w] ^= (word[w] & kLowHalves[bit]) << (1 << bit);
    }
  }
#pragma GCC unroll 4
  for (int stride = 1; stride < Words; stride <<= 1) {
    for (int block = 0; block < Words; block += 2 * stride) {
      for (int w = block; w < block + stride; ++w) {
        word[w + stride] ^= word[w];
      }
    }
  }
}

// The transform of the sixteen machine words of m = 10 in four vectors of four, built for AVX2
// and for the baseline on x86-64 like the word packing.
RMCODES_AVX2_CLONES
void TransformSixteen(std::uint64_t* words) {
  using Quads = std::uint64_t __attribute__((vector_size(32)));
  Quads q[4];
  for (int i = 0; i < 4; ++i) {
    std::memcpy(&q[i], words + 4 * i, sizeof q[i]);
  }
  for (Quads& v : q) {
    for (int bit = 0; bit < 6; ++bit) {
      v ^= (v & kLowHalves[bit]) << (1 << bit);
    }
    // Word bits 0 and 1 inside the vector: the odd lanes take in the even, the upper pair the
    // lower.
    constexpr Quads kOdd = {0, ~0ULL, 0, ~0ULL};
    constexpr Quads kUpper = {0, 0, ~0ULL, ~0ULL};
    v ^= __builtin_shufflevector(v, v, 0, 0, 2, 2) & kOdd;
    v ^= __builtin_shufflevector(v, v, 0, 1, 0, 1) & kUpper;
  }
  // Word bits 2 and 3 across the vectors.
  q[1] ^= q[0];
  q[3] ^= q[2];
  q[2] ^= q[0];
  q[3] ^= q[1];
  for (int i = 0; i < 4; ++i) {
    std::memcpy(words + 4 * i, &q[i], sizeof q[i]);
  }
}

}  // namespace

void MoebiusTransformPacked(int m, std::uint64_t* words) {
  // Above six variables, 2^(m - 6) whole machine words; within one, the m position bits of it.
  DispatchVariables<7, 10>(
      m,
      [&]<int M>() RMCODES_ALWAYS_INLINE {
        if constexpr (M == 10) {
          TransformSixteen(words);
        } else {
          TransformWords<1 << (M - 6)>(6, words);
        }
      },
      [&]() RMCODES_ALWAYS_INLINE { TransformWords<1>(m < 6 ? m : 6, words); });
}

namespace {

// Bit b set when the 6-bit index b has at least k set bits, k = 0..7.
constexpr std::array<std::uint64_t, 8> kBitsOfWeightAtLeast = [] {
  std::array<std::uint64_t, 8> masks{};
  for (int k = 0; k < 8; ++k) {
    for (int b = 0; b < 64; ++b) {
      if (std::popcount(static_cast<unsigned>(b)) >= k) {
        masks[k] |= std::uint64_t{1} << b;
      }
    }
  }
  return masks;
}();

}  // namespace

bool InReedMullerCodePacked(int m, int r, const std::uint64_t* word) {
  const int words = m >= 6 ? 1 << (m - 6) : 1;
  std::array<std::uint64_t, 16> coefficients{};
  std::copy(word, word + words, coefficients.begin());
  MoebiusTransformPacked(m, coefficients.data());
  // Position 64w + b has the degree of w's set bits plus b's: a coefficient of degree above r
  // lies at a bit of weight at least r + 1 - popcount(w).
  const std::uint64_t inWord = m >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (1 << m)) - 1;
  for (int w = 0; w < words; ++w) {
    const int needed = r + 1 - std::popcount(static_cast<unsigned>(w));
    const std::uint64_t high = needed <= 0 ? ~std::uint64_t{0}
                               : needed > 7 ? 0
                                            : kBitsOfWeightAtLeast[needed];
    if ((coefficients[w] & inWord & high) != 0) {
      return false;
    }
  }
  return true;
}

void AffineTruthVectorPacked(int m, bool constant, unsigned linear, std::uint64_t* words) {
  // The variables of the six low position bits give the pattern within a machine word, and
  // those above flip whole words.
  std::uint64_t pattern = constant ? ~std::uint64_t{0} : 0;
  // Without a branch: the variables are as random as the words, and a mispredicted branch per
  // variable would cost more than the rest.
  for (int bit = 0; bit < (m < 6 ? m : 6); ++bit) {
    pattern ^= ~kLowHalves[bit] & (0 - std::uint64_t{(linear >> bit) & 1u});
  }
  // A whole word is flipped by the parity of the high variables it sets: at most four bits,
  // whose parities 0x6996 lists.
  const unsigned high = linear >> 6;
  const int count = WordsOfVariables(m);
  for (int w = 0; w < count; ++w) {
    const std::uint64_t odd = (0x6996u >> (high & static_cast<unsigned>(w))) & 1u;
    words[w] = pattern ^ (0 - odd);
  }
  words[count - 1] &= LastWordMask(1 << m);
}

unsigned LinearPartPacked(int m, const std::uint64_t* coefficients) {
  unsigned linear = 0;
  for (int bit = 0; bit < m; ++bit) {
    const int position = 1 << bit;
    linear |= static_cast<unsigned>((coefficients[position >> 6] >> (position & 63)) & 1) << bit;
  }
  return linear;
}

}  // namespace rmcodes::packed
