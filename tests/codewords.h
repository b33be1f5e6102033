// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <numeric>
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

// Calls check with every set of at most `most` of the positions 0..positions-1, each as an
// increasing list, the empty set first; stops at the first check that returns false.
inline bool ForEachErrorPattern(int positions, int most,
                                const std::function<bool(const std::vector<int>&)>& check) {
  std::vector<int> errors;
  std::function<bool(int)> extend = [&](int from) {
    if (!check(errors)) {
      return false;
    }
    if (static_cast<int>(errors.size()) == most) {
      return true;
    }
    for (int p = from; p < positions; ++p) {
      errors.push_back(p);
      const bool passed = extend(p + 1);
      errors.pop_back();
      if (!passed) {
        return false;
      }
    }
    return true;
  };
  return extend(0);
}

// Flips count distinct positions of the word, chosen at random.
inline void FlipRandomPositions(std::vector<std::uint8_t>& word, int count, std::mt19937& random) {
  std::vector<int> order(word.size());
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), random);
  for (int e = 0; e < count; ++e) {
    word[order[e]] ^= 1;
  }
}

// Flips half of the positions where the monomial (a mask of position bits) is 1, chosen at
// random: the monomial's truth vector is 1 on a subcube, and after this half of its classes
// are odd.
inline void FlipHalfOfSubcube(std::vector<std::uint8_t>& word, unsigned monomial,
                              std::mt19937& random) {
  std::vector<int> subcube;
  for (int p = 0; p < static_cast<int>(word.size()); ++p) {
    if ((static_cast<unsigned>(p) & monomial) == monomial) {
      subcube.push_back(p);
    }
  }
  std::shuffle(subcube.begin(), subcube.end(), random);
  for (std::size_t k = 0; k < subcube.size() / 2; ++k) {
    word[subcube[k]] ^= 1;
  }
}

}  // namespace rmcodes::testing
