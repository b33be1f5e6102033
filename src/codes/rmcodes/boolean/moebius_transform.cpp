// SPDX-License-Identifier: MIT
#include "rmcodes/boolean/moebius_transform.h"

#include "rmcodes/base/contract.h"

namespace rmcodes {

// Runs the transform in place, one variable at a time. Within a stage, only positions with the
// variable's bit set are written and only those with it clear are read, so the scan order cannot
// matter.
void MoebiusStage(int m, int variable, std::span<std::uint8_t> bits) {
  RMCODES_EXPECTS(0 <= m && m <= 10 && bits.size() == (std::size_t{1} << m));
  RMCODES_EXPECTS(1 <= variable && variable <= m);
  // For m = 3 and variable 1 this is 4: positions 4..7 take in positions 0..3.
  const std::size_t bit = std::size_t{1} << (m - variable);
  for (std::size_t j = 0; j < bits.size(); ++j) {
    if ((j & bit) != 0) {
      bits[j] ^= bits[j ^ bit];
    }
  }
}

void MoebiusTransform(int m, std::span<std::uint8_t> bits) {
  RMCODES_EXPECTS(0 <= m && m <= 10 && bits.size() == (std::size_t{1} << m));
  for (int variable = 1; variable <= m; ++variable) {
    MoebiusStage(m, variable, bits);
  }
}

}  // namespace rmcodes
