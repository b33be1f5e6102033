// SPDX-License-Identifier: MIT
#include "hadamard/exhaustive_rm1_decoder.h"

#include <limits>

namespace rmcodes::testing {

namespace {

// Codeword `index`: bit 0 the constant, bit i the coefficient of variable vi, which is 1 at
// position j where bit m - i of j is 1.
std::vector<std::uint8_t> Codeword(int m, int index) {
  std::vector<std::uint8_t> word(1 << m, static_cast<std::uint8_t>(index & 1));
  for (int i = 1; i <= m; ++i) {
    if ((index >> i) & 1) {
      for (int j = 0; j < (1 << m); ++j) {
        // The first variable follows the highest bit of j. At m = 3, index 5 is the constant plus
        // v2, which gives 11001100.
        word[j] ^= (j >> (m - i)) & 1;
      }
    }
  }
  return word;
}

ExhaustiveResult Search(int m, const double* values) {
  ExhaustiveResult result;
  const int codewords = 2 << m;
  std::vector<double> correlations(codewords);
  int bestIndex = 0;
  for (int index = 0; index < codewords; ++index) {
    const auto word = Codeword(m, index);
    double correlation = 0;
    for (int j = 0; j < (1 << m); ++j) {
      correlation += word[j] ? -values[j] : values[j];
    }
    correlations[index] = correlation;
    if (correlation > correlations[bestIndex]) {
      bestIndex = index;
    }
  }
  result.best = correlations[bestIndex];
  int atBest = 0;
  result.bestOfOtherLinearParts = -std::numeric_limits<double>::infinity();
  for (int index = 0; index < codewords; ++index) {
    // Ties are found by exact equality, which is dependable when the sums are free of rounding, as
    // with signs or small multiples of 1/2.
    atBest += correlations[index] == result.best ? 1 : 0;
    // Dropping bit 0 leaves the linear part, so the complement of the best codeword is not taken
    // as its rival. At m = 0 there is no other linear part and the value stays at minus infinity.
    if ((index >> 1) != (bestIndex >> 1) && correlations[index] > result.bestOfOtherLinearParts) {
      result.bestOfOtherLinearParts = correlations[index];
    }
  }
  result.decoded = atBest == 1;
  if (result.decoded) {
    // On a tie the word stays empty, because bestIndex is then merely the first of several equal
    // codewords.
    result.word = Codeword(m, bestIndex);
  }
  return result;
}

}  // namespace

ExhaustiveResult ExhaustiveDecodeHard(int m, const std::uint8_t* received) {
  // Turning bits into signs makes a hard correlation the number of agreements minus the number of
  // disagreements, so the largest one belongs to the nearest codeword.
  std::vector<double> signs(1 << m);
  for (int j = 0; j < (1 << m); ++j) {
    signs[j] = received[j] ? -1.0 : 1.0;
  }
  return Search(m, signs.data());
}

ExhaustiveResult ExhaustiveDecodeSoft(int m, const double* received) {
  return Search(m, received);
}

}  // namespace rmcodes::testing
