// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "rmcodes/algebra/code_matrices.h"

namespace rmcodes::testing {

// Every codeword's weight counted from its message times G, the plainest count there is: the
// reference of the tests and of the benchmark for the Gray-code walk. 2^k words, k <= 20.
inline std::vector<std::uint64_t> PlainWeights(const CodeMatrix& g) {
  std::vector<std::uint64_t> counts(static_cast<std::size_t>(g.columns) + 1, 0);
  std::vector<std::uint8_t> word(static_cast<std::size_t>(g.columns));
  for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << g.Rows()); ++bits) {
    std::fill(word.begin(), word.end(), std::uint8_t{0});
    for (std::int32_t i = 0; i < g.Rows(); ++i) {
      if ((bits >> i) & 1) {
        for (std::size_t j = 0; j < word.size(); ++j) {
          word[j] ^= g.Row(i)[j];
        }
      }
    }
    ++counts[static_cast<std::size_t>(std::count(word.begin(), word.end(), 1))];
  }
  return counts;
}

}  // namespace rmcodes::testing
