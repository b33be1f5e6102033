// SPDX-License-Identifier: MIT
// The minimum-weight codewords as flats, the (u | u + v) split of a word, and the union bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "rmcodes/algebra/code_matrices.h"
#include "rmcodes/algebra/minimum_weight_flats.h"
#include "rmcodes/algebra/plotkin_split.h"
#include "rmcodes/algebra/union_bound.h"
#include "rmcodes/algebra/weight_distribution.h"

namespace rmcodes {
namespace {

// Each flat is a codeword of weight d, no two are alike, and there are A_d of them: every
// minimum-weight codeword is one.
TEST(MinimumWeightFlatsTest, TheFlatsAreTheMinimumWeightCodewords) {
  for (int m = 0; m <= 7; ++m) {
    for (int r = 0; r <= m; ++r) {
      const Code code{r, m};
      // At m = 7 (188976 flats of RM(4,7) alone) the flats are only counted.
      const bool checked = m < 7;
      const CodeParameters parameters = ParametersOf(code);
      std::set<std::vector<std::uint8_t>> words;
      std::vector<std::uint8_t> word(static_cast<std::size_t>(parameters.n));
      std::vector<std::uint8_t> message(static_cast<std::size_t>(parameters.k));
      bool allCodewords = true;
      const std::uint64_t visited = ForEachMinimumWeightFlat(code, [&](const AffineFlat& flat) {
        if (checked) {
          FlatWord(code, flat, word);
          allCodewords = allCodewords && MessageOfWord(code, word, message) &&
                         std::count(word.begin(), word.end(), 1) == parameters.d;
          words.insert(word);
        }
        return true;
      });
      EXPECT_TRUE(allCodewords) << "RM(" << r << "," << m << ")";
      EXPECT_EQ(checked ? words.size() : visited, visited) << "RM(" << r << "," << m << ")";
      EXPECT_EQ(BigInteger::FromUnsigned(visited), MinimumWeightCount(code))
          << "RM(" << r << "," << m << ")";
    }
  }
  int seen = 0;
  EXPECT_EQ(ForEachMinimumWeightFlat(Code{2, 10}, [&](const AffineFlat&) { return ++seen < 5; }),
            5u);
}

// A codeword splits into codewords down to every leaf, each node's word being its u followed
// by u + v; a word one bit off the code has a leaf off its code.
TEST(PlotkinSplitTest, CodewordsSplitIntoCodewords) {
  std::mt19937 random(11);
  for (int m = 1; m <= 10; ++m) {
    for (int r = 0; r <= m; ++r) {
      const Code code{r, m};
      const CodeParameters parameters = ParametersOf(code);
      std::vector<std::uint8_t> message(static_cast<std::size_t>(parameters.k));
      for (auto& bit : message) {
        bit = static_cast<std::uint8_t>(random() & 1);
      }
      std::vector<std::uint8_t> word(static_cast<std::size_t>(parameters.n));
      EncodeMessage(code, message, word);
      for (const bool flip : {false, true}) {
        if (flip) {
          if (r == m) {
            continue;
          }
          word[random() % word.size()] ^= 1;
        }
        const std::vector<SplitNode> nodes = SplitWord(code, word);
        ASSERT_EQ(nodes[0].inCode, !flip) << "RM(" << r << "," << m << ")";
        for (const SplitNode& node : nodes) {
          std::vector<std::uint8_t> nodeMessage(
              static_cast<std::size_t>(ParametersOf(node.code).k));
          ASSERT_EQ(node.inCode, MessageOfWord(node.code, node.word, nodeMessage));
          if (node.u < 0) {
            ASSERT_TRUE(node.code.r == 0 || node.code.r == node.code.m);
            continue;
          }
          const SplitNode& u = nodes[static_cast<std::size_t>(node.u)];
          const SplitNode& v = nodes[static_cast<std::size_t>(node.v)];
          ASSERT_EQ(u.code, (Code{node.code.r, node.code.m - 1}));
          ASSERT_EQ(v.code, (Code{node.code.r - 1, node.code.m - 1}));
          std::vector<std::uint8_t> joined = u.word;
          for (std::size_t j = 0; j < u.word.size(); ++j) {
            joined.push_back(u.word[j] ^ v.word[j]);
          }
          ASSERT_EQ(joined, node.word);
        }
      }
    }
  }
}

// The exact word error rate of maximum-likelihood decoding over the BSC, from every error
// pattern on the zero word (the code is linear): a pattern is decoded wrongly unless the zero
// word is among the nearest codewords, and then with the chance that a coin among the ties
// picks another.
double ExactMlErrorRate(Code code, double p) {
  const CodeParameters parameters = ParametersOf(code);
  const int n = static_cast<int>(parameters.n);
  std::vector<std::uint32_t> codewords;
  std::vector<std::uint8_t> message(static_cast<std::size_t>(parameters.k));
  std::vector<std::uint8_t> word(static_cast<std::size_t>(n));
  for (std::uint32_t bits = 0; bits < (1u << parameters.k); ++bits) {
    for (std::size_t i = 0; i < message.size(); ++i) {
      message[i] = static_cast<std::uint8_t>((bits >> i) & 1);
    }
    EncodeMessage(code, message, word);
    std::uint32_t packed = 0;
    for (int j = 0; j < n; ++j) {
      packed |= std::uint32_t{word[static_cast<std::size_t>(j)]} << j;
    }
    codewords.push_back(packed);
  }
  double error = 0;
  for (std::uint32_t pattern = 0; pattern < (1u << n); ++pattern) {
    const int flipped = std::popcount(pattern);
    int nearest = n + 1;
    int ties = 0;
    for (const std::uint32_t codeword : codewords) {
      const int distance = std::popcount(codeword ^ pattern);
      ties = distance < nearest ? 1 : ties + (distance == nearest);
      nearest = std::min(nearest, distance);
    }
    const double chance = std::pow(p, flipped) * std::pow(1 - p, n - flipped);
    error += chance * (flipped == nearest ? 1.0 - 1.0 / ties : 1.0);
  }
  return error;
}

TEST(UnionBoundTest, BscBoundLiesAboveTheExactMlRate) {
  for (const Code code : {Code{1, 3}, Code{2, 3}, Code{1, 4}}) {
    const std::vector<BigInteger> weights =
        ComputeWeightDistribution(code, WeightMethod::ClosedForm, 1, {}).counts;
    for (const double p : {0.001, 0.01, 0.05, 0.1, 0.2}) {
      const double exact = ExactMlErrorRate(code, p);
      const double bound = BscUnionBound(code, weights, p);
      EXPECT_GE(bound, exact * (1 - 1e-12)) << "RM(" << code.r << "," << code.m << ") p " << p;
    }
  }
  const std::vector<BigInteger> weights =
      ComputeWeightDistribution(Code{1, 3}, WeightMethod::ClosedForm, 1, {}).counts;
  EXPECT_EQ(BscUnionBound(Code{1, 3}, weights, 0.0), 0.0);
}

// At high Eb/N0 the sum is its first term, A_d Q(sqrt(2 d R Eb/N0)); it falls as Eb/N0 rises,
// and it stays finite where A_w passes a double's range (RM(8,10) has 2^1013 words).
TEST(UnionBoundTest, AwgnBoundFallsToItsFirstTerm) {
  const Code code{2, 6};
  const std::vector<BigInteger> weights =
      ComputeWeightDistribution(code, WeightMethod::ClosedForm, 1, {}).counts;
  const double rate = 22.0 / 64.0;
  const double ebn0 = std::pow(10.0, 0.9);
  const double first = 2604.0 * 0.5 * std::erfc(std::sqrt(2 * 16 * rate * ebn0) / std::sqrt(2.0));
  EXPECT_NEAR(AwgnUnionBound(code, weights, 9.0) / first, 1.0, 1e-6);
  double last = INFINITY;
  for (double db = 0; db <= 8; db += 0.5) {
    const double bound = AwgnUnionBound(code, weights, db);
    EXPECT_LT(bound, last);
    last = bound;
  }
  // Past x = 30 the tail is its asymptotic series; erfc still holds it there to compare.
  const std::vector<BigInteger> small =
      ComputeWeightDistribution(Code{1, 3}, WeightMethod::ClosedForm, 1, {}).counts;
  for (const double db : {24.0, 25.0}) {
    const double x = std::sqrt(2 * 4 * 0.5 * std::pow(10.0, db / 10));
    ASSERT_GT(x, 30);
    EXPECT_NEAR(AwgnUnionBound(Code{1, 3}, small, db) / (14 * 0.5 * std::erfc(x / std::sqrt(2.0))),
                1.0, 1e-6)
        << db;
  }
  const Code wide{8, 10};
  const std::vector<BigInteger> wideWeights =
      ComputeWeightDistribution(wide, WeightMethod::DualClosedForm, 1, {}).counts;
  for (const double db : {-2.0, 3.0, 12.0}) {
    const double bound = AwgnUnionBound(wide, wideWeights, db);
    EXPECT_TRUE(std::isfinite(bound) && bound > 0) << db << ": " << bound;
  }
}

}  // namespace
}  // namespace rmcodes
