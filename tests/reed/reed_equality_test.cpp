// SPDX-License-Identifier: MIT
// The packed decoder against the byte-per-position decoder it replaced: the same answer and
// the same decoded word on every word it is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

#include "codewords.h"
#include "reed/reference_reed_decoder.h"
#include "rmcodes/reed/reed_decoder.h"
#include "word_kinds.h"

namespace rmcodes {
namespace {

using ::rmcodes::testing::kEveryWordKind;
using ::rmcodes::testing::MakeWord;
using ::rmcodes::testing::RandomCodeword;
using ::rmcodes::testing::ReferenceReedDecoder;
using ::rmcodes::testing::WordKind;

using Word = std::vector<std::uint8_t>;

// Where the reference tied, counted over all words given to one order: [0] the constant term,
// [d] degree d.
using TieCounts = std::array<long, ReedDecoder::kMaxVariables + 1>;

class Agreement {
 public:
  // Decodes with both; false (with a message) when they differ.
  ::testing::AssertionResult Check(int m, int r, const Word& word) {
    const bool expected = reference_.Decode(m, r, word.data());
    // The reference takes any order; the library's decoder takes a code, whose order is
    // within 0..m, and an order beyond decides as the nearest end.
    const bool got = fast_.Decode(Code{std::clamp(r, 0, m), m}, word);
    if (reference_.TiedDegree() >= 0) {
      ++ties_[reference_.TiedDegree()];
    }
    if (got != expected) {
      return ::testing::AssertionFailure()
             << "m " << m << " r " << r << ": decoded " << got << ", reference " << expected;
    }
    if (got && !std::equal(fast_.Decoded().begin(), fast_.Decoded().end(), reference_.Decoded())) {
      return ::testing::AssertionFailure() << "m " << m << " r " << r << ": other word";
    }
    return ::testing::AssertionSuccess();
  }
  TieCounts TakeTies() { return std::exchange(ties_, TieCounts{}); }

 private:
  ReedDecoder fast_;
  ReferenceReedDecoder reference_;
  TieCounts ties_{};
};

TEST(ReedEqualityTest, EveryWordUpToFourVariablesAtEveryOrder) {
  Agreement agreement;
  for (int m = 0; m <= 4; ++m) {
    const int positions = 1 << m;
    for (int r = -1; r <= m + 1; ++r) {
      for (std::uint32_t bits = 0; bits < (1u << positions); ++bits) {
        Word word(positions);
        for (int p = 0; p < positions; ++p) {
          word[p] = (bits >> p) & 1;
        }
        ASSERT_TRUE(agreement.Check(m, r, word)) << "word " << bits;
      }
      // Over every word of m <= 4 only the first vote ever ties (the constant term at order
      // 0); the later votes tie on the words built for the random trials.
      const int top = std::clamp(r, 0, m);
      if (m >= 1 && r < m) {
        EXPECT_GT(agreement.TakeTies()[top], 0) << "m " << m << " r " << r << ": no tie";
      }
      agreement.TakeTies();
    }
  }
}

// A word of RM(d + 1, m) that ties at degree d (0: on the constant term), m >= d + 5: a
// codeword plus the product of d variables with the majority of five others. The majority is
// balanced, and each of its first differences is 1 on 6 of 16 classes, fewer than half; so
// at degree d + 1 only the codeword's own monomials are subtracted, and at degree d the
// monomial of those d variables has exactly half its classes odd.
Word TieAtDegree(int m, int d, std::mt19937& random) {
  Word word = RandomCodeword(m, d + 1, random);
  std::vector<int> bits(m);
  std::iota(bits.begin(), bits.end(), 0);
  std::shuffle(bits.begin(), bits.end(), random);
  unsigned monomial = 0;
  for (int k = 0; k < d; ++k) {
    monomial |= 1u << bits[k];
  }
  for (int p = 0; p < (1 << m); ++p) {
    int majority = 0;
    for (int k = d; k < d + 5; ++k) {
      majority += (p >> bits[k]) & 1;
    }
    if ((static_cast<unsigned>(p) & monomial) == monomial && majority >= 3) {
      word[p] ^= 1;
    }
  }
  return word;
}

TEST(ReedEqualityTest, RandomWordsOfEveryKindUpToTenVariables) {
  std::mt19937 random(2026);
  Agreement agreement;
  for (int m = 5; m <= ReedDecoder::kMaxVariables; ++m) {
    for (int r = 0; r <= m; ++r) {
      for (WordKind kind : kEveryWordKind) {
        for (int trial = 0; trial < 12; ++trial) {
          ASSERT_TRUE(agreement.Check(m, r, MakeWord(kind, m, r, random)))
              << "kind " << static_cast<int>(kind);
        }
      }
      const TieCounts ties = agreement.TakeTies();
      if (r >= 1 && r < m - 1) {
        EXPECT_GT(ties[r], 0) << "m " << m << " r " << r << ": no tie at the top degree";
      }
      if (r == 0) {
        EXPECT_GT(ties[0], 0) << "m " << m << ": no tie on the constant term";
      }
    }
    for (int d = 0; d + 5 <= m; ++d) {
      for (int trial = 0; trial < 4; ++trial) {
        ASSERT_TRUE(agreement.Check(m, d + 1, TieAtDegree(m, d, random))) << "degree " << d;
      }
      EXPECT_EQ(agreement.TakeTies()[d], 4) << "m " << m << ": ties at degree " << d;
    }
  }
}

}  // namespace
}  // namespace rmcodes
