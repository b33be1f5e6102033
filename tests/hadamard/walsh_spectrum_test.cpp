// SPDX-License-Identifier: MIT
// The Walsh spectrum against its definition, and its nonlinearity and nearest affine function
// against the distances to every affine function.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <random>
#include <vector>

#include "rmcodes/hadamard/affine_function.h"
#include "rmcodes/hadamard/walsh_spectrum.h"

namespace rmcodes {
namespace {

int Distance(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  int distance = 0;
  for (std::size_t j = 0; j < a.size(); ++j) {
    distance += a[j] != b[j] ? 1 : 0;
  }
  return distance;
}

// Checks the whole result for one function by direct sums and by trying every affine function.
void CheckAgainstDefinition(int m, const std::vector<std::uint8_t>& f) {
  const int positions = 1 << m;
  const WalshSpectrum walsh = ComputeWalshSpectrum(m, f);
  ASSERT_EQ(static_cast<int>(walsh.spectrum.size()), positions);
  for (int u = 0; u < positions; ++u) {
    int sum = 0;
    for (int j = 0; j < positions; ++j) {
      sum += ((f[j] + std::popcount(static_cast<unsigned>(u & j))) & 1) != 0 ? -1 : 1;
    }
    ASSERT_EQ(walsh.spectrum[u], sum) << "m " << m << " u " << u;
  }
  int nearest = positions;
  std::vector<std::uint8_t> affine(positions);
  for (unsigned linear = 0; linear < static_cast<unsigned>(positions); ++linear) {
    for (std::uint8_t constant = 0; constant <= 1; ++constant) {
      AffineTruthVector(m, {constant, linear}, affine);
      nearest = std::min(nearest, Distance(f, affine));
    }
  }
  EXPECT_EQ(walsh.nonlinearity, nearest) << "m " << m;
  AffineTruthVector(m, walsh.nearestAffine, affine);
  EXPECT_EQ(Distance(f, affine), nearest) << "m " << m;
}

TEST(WalshSpectrumTest, EveryFunctionUpToFourVariables) {
  for (int m = 0; m <= 4; ++m) {
    const int positions = 1 << m;
    for (long bits = 0; bits < (1L << positions); ++bits) {
      std::vector<std::uint8_t> f(positions);
      for (int j = 0; j < positions; ++j) {
        f[j] = (bits >> j) & 1;
      }
      CheckAgainstDefinition(m, f);
      if (::testing::Test::HasFailure()) {
        FAIL() << "function " << bits;
      }
    }
  }
}

TEST(WalshSpectrumTest, RandomFunctionsUpToTenVariables) {
  std::mt19937 random(11);
  for (int m = 5; m <= 10; ++m) {
    for (int trial = 0; trial < (m <= 7 ? 20 : 2); ++trial) {
      std::vector<std::uint8_t> f(1 << m);
      for (auto& bit : f) {
        bit = random() & 1;
      }
      CheckAgainstDefinition(m, f);
    }
  }
}

// Functions whose answers are known: an affine function is its own nearest, and a bent
// function (v1v2 + v3v4) lies 2^(m-1) - 2^(m/2-1) from every affine function.
TEST(WalshSpectrumTest, KnownFunctions) {
  const int m = 4;
  std::vector<std::uint8_t> affine(16);
  const AffineFunction oneV2V3{1, 0b0110};  // 1+v2+v3
  AffineTruthVector(m, oneV2V3, affine);
  const WalshSpectrum ofAffine = ComputeWalshSpectrum(m, affine);
  EXPECT_EQ(ofAffine.nonlinearity, 0);
  EXPECT_EQ(ofAffine.spectrum[0b0110], -16);
  EXPECT_EQ(AffineCoefficients(m, ofAffine.nearestAffine),
            (std::vector<std::uint8_t>{1, 0, 1, 1, 0}));

  std::vector<std::uint8_t> bent(16);
  for (int j = 0; j < 16; ++j) {
    bent[j] = (((j >> 3) & (j >> 2)) ^ ((j >> 1) & j)) & 1;
  }
  const WalshSpectrum ofBent = ComputeWalshSpectrum(m, bent);
  EXPECT_EQ(ofBent.nonlinearity, 6);
  for (const int value : ofBent.spectrum) {
    EXPECT_EQ(std::abs(value), 4);
  }
}

}  // namespace
}  // namespace rmcodes
