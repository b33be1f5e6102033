// SPDX-License-Identifier: MIT
#include "rmcodes/hadamard/walsh_spectrum.h"

#include <cstdlib>

#include "rmcodes/base/contract.h"
#include "rmcodes/hadamard/hadamard_transform.h"
#include "rmcodes/words/packed_words.h"

namespace rmcodes {

// Transforms the signs of a truth vector in place, then scans for the largest magnitude, which
// gives both the nonlinearity and a nearest affine function.
WalshSpectrum ComputeWalshSpectrum(int m, std::span<const std::uint8_t> truthVector) {
  RMCODES_EXPECTS(m >= 0 && m <= 10);
  RMCODES_EXPECTS(truthVector.size() == (std::size_t{1} << m) && packed::AreBits(truthVector));
  const int positions = 1 << m;
  WalshSpectrum result;
  result.spectrum.resize(positions);
  for (int j = 0; j < positions; ++j) {
    result.spectrum[j] = 1 - 2 * static_cast<std::int32_t>(truthVector[j]);
  }
  WalshHadamardTransform(m, result.spectrum.data());
  int largest = 0;
  for (int u = 1; u < positions; ++u) {
    // Strictly greater, so the first of equal magnitudes stays.
    if (std::abs(result.spectrum[u]) > std::abs(result.spectrum[largest])) {
      largest = u;
    }
  }
  // Agreements and disagreements add up to positions, so the division is exact: truth vector 0, 0,
  // 0, 1 has spectrum 2, 2, 2, -2 and gives (4 - 2) / 2 = 1.
  result.nonlinearity = (positions - std::abs(result.spectrum[largest])) / 2;
  result.nearestAffine.constant = result.spectrum[largest] < 0 ? 1 : 0;
  result.nearestAffine.linear = static_cast<unsigned>(largest);
  return result;
}

}  // namespace rmcodes
