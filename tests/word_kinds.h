// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "codewords.h"

namespace rmcodes::testing {

// The kinds of words the random trials of the decoders are made of, for RM(r,m) with
// t = floor((2^(m-r) - 1) / 2) the errors it corrects:
enum class WordKind {
  Uniform,       // a random word
  WithinRadius,  // a random codeword with at most t errors
  AtRadius,      // with exactly t
  BeyondRadius,  // with t + 1 up to 3t + 2 (never more than the positions)
  HalfWeight,    // a random word of weight 2^(m-1)
  // A codeword with half of the subcube of a monomial of degree 1..r flipped, a minimum-weight
  // word of RM(degree, m): the votes through that subcube are split evenly.
  HalfMinimumWeightWord,
};

inline constexpr WordKind kEveryWordKind[] = {
    WordKind::Uniform,      WordKind::WithinRadius, WordKind::AtRadius,
    WordKind::BeyondRadius, WordKind::HalfWeight,   WordKind::HalfMinimumWeightWord};

// A word of the kind for RM(r,m), 0 <= r <= m.
inline std::vector<std::uint8_t> MakeWord(WordKind kind, int m, int r, std::mt19937& random) {
  const int positions = 1 << m;
  const int radius = r < m ? ((1 << (m - r)) - 1) / 2 : 0;
  std::vector<std::uint8_t> word = RandomCodeword(m, r, random);
  switch (kind) {
    case WordKind::Uniform:
      for (auto& bit : word) {
        bit = random() & 1;
      }
      break;
    case WordKind::WithinRadius:
      FlipRandomPositions(word, static_cast<int>(random() % (radius + 1)), random);
      break;
    case WordKind::AtRadius:
      FlipRandomPositions(word, radius, random);
      break;
    case WordKind::BeyondRadius:
      FlipRandomPositions(
          word, std::min(positions, radius + 1 + static_cast<int>(random() % (2 * radius + 2))),
          random);
      break;
    case WordKind::HalfWeight:
      std::fill(word.begin(), word.end(), 0);
      FlipRandomPositions(word, positions / 2, random);
      break;
    case WordKind::HalfMinimumWeightWord: {
      const int degree = 1 + static_cast<int>(random() % std::max(r, 1));
      std::vector<int> variables(m);
      std::iota(variables.begin(), variables.end(), 0);
      std::shuffle(variables.begin(), variables.end(), random);
      unsigned monomial = 0;
      for (int k = 0; k < degree && k < m; ++k) {
        monomial |= 1u << variables[k];
      }
      FlipHalfOfSubcube(word, monomial, random);
      break;
    }
  }
  return word;
}

}  // namespace rmcodes::testing
