// SPDX-License-Identifier: MIT
// The trace of Reed's decoding: its votes are the decoder's (a tie exactly when the decoder
// fails, and the codeword of its decisions is the decoder's word), its counts are whole, and
// the check sums are the textbook's.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <vector>

#include "codewords.h"
#include "rmcodes/reed/reed_decoder.h"
#include "rmcodes/reed/reed_trace.h"

namespace rmcodes {
namespace {

using ::rmcodes::testing::FlipHalfOfSubcube;
using ::rmcodes::testing::FlipRandomPositions;
using ::rmcodes::testing::RandomCodeword;

using Word = std::vector<std::uint8_t>;

int Binomial(int n, int k) {
  int value = 1;
  for (int i = 1; i <= k; ++i) {
    value = value * (n - k + i) / i;
  }
  return value;
}

// Checks one trace against the decoder and against itself; counts the ties it met.
::testing::AssertionResult Consistent(int m, int r, const Word& received, long& ties) {
  const ReedTrace trace = TraceReed(Code{r, m}, received);
  ReedDecoder decoder;
  const bool decoded = decoder.Decode(Code{r, m}, received);
  const int positions = 1 << m;
  auto failure = [&]() { return ::testing::AssertionFailure() << "m " << m << " r " << r << ": "; };
  if (trace.decoded != decoded) {
    return failure() << "trace decoded " << trace.decoded;
  }
  // The codeword of the trace's own decisions.
  Word codeword(positions, 0);
  bool tied = false;
  int expectedDegree = std::min(r, m);
  const Word* before = &received;  // the residual each degree votes on
  for (const ReedTrace::DegreeStep& step : trace.degrees) {
    if (tied || step.degree != expectedDegree--) {
      return failure() << "a step after a tie, or out of order, at degree " << step.degree;
    }
    if (static_cast<int>(step.votes.size()) != Binomial(m, step.degree)) {
      return failure() << step.votes.size() << " votes at degree " << step.degree;
    }
    for (std::size_t k = 0; k < step.votes.size(); ++k) {
      const ReedTrace::MonomialVote& vote = step.votes[k];
      if (std::popcount(vote.monomial) != step.degree ||
          (k > 0 && vote.monomial >= step.votes[k - 1].monomial)) {
        return failure() << "monomial " << vote.monomial << " out of place";
      }
      if (vote.ones + vote.zeros != 1 << (m - step.degree)) {
        return failure() << "counts " << vote.ones << "+" << vote.zeros;
      }
      // The counts are those of the listed check sums (slow: small m only).
      if (m <= 6) {
        int ones = 0;
        for (const auto& sum : CheckSumPositions(m, vote.monomial)) {
          int parity = 0;
          for (const int j : sum) {
            parity ^= (*before)[j];
          }
          ones += parity;
        }
        if (ones != vote.ones) {
          return failure() << "monomial " << vote.monomial << ": " << vote.ones
                           << " check sums 1, listed ones " << ones;
        }
      }
      tied |= vote.decision == kUndecided;
      for (int j = 0; vote.decision == 1 && j < positions; ++j) {
        codeword[j] ^= (static_cast<unsigned>(j) & vote.monomial) == vote.monomial ? 1 : 0;
      }
    }
    if (step.wordAfter.empty() != tied) {
      return failure() << "a word after the degree exactly when it did not tie";
    }
    before = &step.wordAfter;
  }
  if (!tied && expectedDegree != 0) {
    return failure() << "degrees missing";
  }
  if (trace.constantVoted == tied) {
    return failure() << "the constant voted after a tie, or not voted without one";
  }
  if (trace.constantVoted) {
    const Word& residual = trace.degrees.empty() ? received : trace.degrees.back().wordAfter;
    const int ones = static_cast<int>(std::count(residual.begin(), residual.end(), 1));
    if (trace.constant.ones != ones || trace.constant.zeros != positions - ones) {
      return failure() << "constant counts " << trace.constant.ones;
    }
    tied |= trace.constant.decision == kUndecided;
  }
  ties += tied ? 1 : 0;
  if (tied == decoded) {
    return failure() << "tie in the trace " << tied << ", decoder decoded " << decoded;
  }
  if (!decoded) {
    return trace.word.empty() ? ::testing::AssertionSuccess() : failure() << "a word undecoded";
  }
  for (int j = 0; j < positions; ++j) {
    codeword[j] ^= trace.constant.decision;
  }
  if (trace.word != Word(decoder.Decoded().begin(), decoder.Decoded().end()) ||
      codeword != trace.word) {
    return failure() << "the trace's decisions give another word";
  }
  Word corrected = received;
  for (const int j : trace.errorPositions) {
    corrected[j] ^= 1;
  }
  if (corrected != trace.word) {
    return failure() << "error positions";
  }
  return ::testing::AssertionSuccess();
}

TEST(ReedTraceTest, EveryWordUpToFourVariablesAtEveryOrder) {
  for (int m = 0; m <= 4; ++m) {
    const int positions = 1 << m;
    for (int r = 0; r <= m; ++r) {
      long ties = 0;
      for (long bits = 0; bits < (1L << positions); ++bits) {
        Word word(positions);
        for (int j = 0; j < positions; ++j) {
          word[j] = (bits >> j) & 1;
        }
        ASSERT_TRUE(Consistent(m, r, word, ties)) << "word " << bits;
      }
      // RM(m,m) holds every word; every other order meets ties.
      EXPECT_EQ(ties > 0, r < m) << "m " << m << " r " << r;
    }
  }
}

// Random words, codewords with errors, and codewords with half of a monomial's subcube
// flipped (a tie at that monomial's degree), up to ten variables at every order.
TEST(ReedTraceTest, RandomWordsUpToTenVariables) {
  std::mt19937 random(23);
  for (int m = 5; m <= 10; ++m) {
    const int positions = 1 << m;
    for (int r = 0; r <= m; ++r) {
      long ties = 0;
      const int trials = m <= 8 ? 12 : 3;
      for (int trial = 0; trial < trials; ++trial) {
        Word word(positions);
        for (auto& bit : word) {
          bit = random() & 1;
        }
        ASSERT_TRUE(Consistent(m, r, word, ties)) << "random word " << trial;
        word = RandomCodeword(m, std::min(r, m), random);
        FlipRandomPositions(word, static_cast<int>(random() % (positions / 4 + 1)), random);
        ASSERT_TRUE(Consistent(m, r, word, ties)) << "codeword with errors " << trial;
        if (r >= 1 && r < m) {
          word = RandomCodeword(m, r, random);
          const int degree = 1 + static_cast<int>(random() % r);
          FlipHalfOfSubcube(word, (1u << degree) - 1, random);
          ASSERT_TRUE(Consistent(m, r, word, ties)) << "half a subcube " << trial;
        }
      }
      if (r >= 1 && r < m) {
        EXPECT_GT(ties, 0) << "m " << m << " r " << r;
      }
    }
  }
}

// RM(2,4): a monomial's check sums fix the variables not in it, one for each assignment of
// them (v1 is the highest position bit).
TEST(ReedTraceTest, CheckSumsOfTwoOfFourAreTheTextbooks) {
  using Sums = std::vector<std::vector<int>>;
  struct Case {
    unsigned monomial;
    Sums sums;
  };
  const std::vector<Case> cases = {
      {0b1100,  // v1v2: v3 v4 fixed
       {{0, 4, 8, 12}, {1, 5, 9, 13}, {2, 6, 10, 14}, {3, 7, 11, 15}}},
      {0b0101,  // v2v4: v1 v3 fixed
       {{0, 1, 4, 5}, {2, 3, 6, 7}, {8, 9, 12, 13}, {10, 11, 14, 15}}},
      {0b0011,  // v3v4: v1 v2 fixed
       {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, 15}}},
      {0b1000,  // v1
       {{0, 8}, {1, 9}, {2, 10}, {3, 11}, {4, 12}, {5, 13}, {6, 14}, {7, 15}}},
      {0b0000,
       {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}, {11}, {12}, {13}, {14}, {15}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckSumPositions(4, c.monomial), c.sums) << "monomial " << c.monomial;
  }
  // What makes them check sums: on a codeword of RM(d,4), every check sum of a monomial of
  // degree d is that monomial's coefficient.
  std::mt19937 random(4);
  for (int trial = 0; trial < 200; ++trial) {
    const int degree = static_cast<int>(random() % 5);
    std::vector<std::uint8_t> coefficients(16, 0);
    Word codeword(16, 0);
    for (unsigned p = 0; p < 16; ++p) {
      if (std::popcount(p) <= degree && (random() & 1) != 0) {
        coefficients[p] = 1;
        for (unsigned j = 0; j < 16; ++j) {
          codeword[j] ^= (j & p) == p ? 1 : 0;
        }
      }
    }
    for (unsigned p = 0; p < 16; ++p) {
      if (std::popcount(p) != degree) {
        continue;
      }
      for (const auto& sum : CheckSumPositions(4, p)) {
        int parity = 0;
        for (const int j : sum) {
          parity ^= codeword[j];
        }
        ASSERT_EQ(parity, coefficients[p]) << "monomial " << p;
      }
    }
  }
}

TEST(ReedTraceDeathTest, RefusesCallsOutsideItsPreconditions) {
  const Word word(2048, 0);
  EXPECT_DEATH(TraceReed(Code{2, 11}, word), "precondition violated");
  EXPECT_DEATH(TraceReed(Code{-1, 4}, word), "precondition violated");
  EXPECT_DEATH(CheckSumPositions(4, 16), "precondition violated");
}

}  // namespace
}  // namespace rmcodes
