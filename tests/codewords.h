#pragma once

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

namespace rmcodes::testing {

// A codeword of RM(r,m) from the definition of the code: the truth vector of a random
// polynomial of degree at most r, summed monomial by monomial.
inline std::vector<std::uint8_t> RandomCodeword(int m, int r, std::mt19937& random) {
  std::vector<std::uint8_t> word(1 << m, 0);
  for (int monomial = 0; monomial < (1 << m); ++monomial) {
    if (std::popcount(static_cast<unsigned>(monomial)) > r || (random() & 1) == 0) {
      continue;
    }
    for (int j = 0; j < (1 << m); ++j) {
      if ((j & monomial) == monomial) {
        word[j] ^= 1;
      }
    }
  }
  return word;
}

}  // namespace rmcodes::testing
