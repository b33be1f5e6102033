// SPDX-License-Identifier: MIT
// The second-type trace against a straightforward count of every level by the flat levels as
// first written, and its result against the reference decoding.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "codewords.h"
#include "flats/reference_flat_levels.h"
#include "rmcodes/flats/second_type_trace.h"

namespace rmcodes {
namespace {

using ::rmcodes::testing::FlipRandomPositions;
using ::rmcodes::testing::RandomCodeword;
using ::rmcodes::testing::ReferenceDecode;
using ::rmcodes::testing::ReferenceFlatLevels;

using Word = std::vector<std::uint8_t>;

// Tallies one decision of a level: 0 and 1 go to their own counters, and anything else, which for
// the reference levels is 2, counts as undecided.
void Count(int decision, SecondTypeTrace::LevelCounts& counts) {
  (decision == 0 ? counts.zero : decision == 1 ? counts.one : counts.undecided) += 1;
}

::testing::AssertionResult Same(const char* level, const SecondTypeTrace::LevelCounts& got,
                                const SecondTypeTrace::LevelCounts& expected) {
  // All three counters must match, since equal totals could hide a decision that moved from one to
  // another. The failure text lists them as zero/one/undecided.
  if (got.zero == expected.zero && got.one == expected.one && got.undecided == expected.undecided) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << level << ": " << got.zero << "/" << got.one << "/" << got.undecided << ", expected "
         << expected.zero << "/" << expected.one << "/" << expected.undecided;
}

// Every 2-flat {p1, p2, p3, p1 ^ p2 ^ p3} once, every pair once, every position, each decided
// one at a time.
void CheckAgainstStraightforwardCount(int m, const Word& received) {
  const int positions = 1 << m;
  // An ASSERT in this helper leaves the helper but not the test that called it, which is why the
  // callers look at HasFailure after each word.
  const auto trace = TraceSecondType(m, received);
  ASSERT_TRUE(trace.has_value());
  // One object serves all three levels, so pairs decided in the pair loop are already in its table
  // when the positions are counted.
  ReferenceFlatLevels levels(m, received.data());
  SecondTypeTrace::LevelCounts twoFlats;
  for (int p1 = 0; p1 < positions; ++p1) {
    for (int p2 = p1 + 1; p2 < positions; ++p2) {
      for (int p3 = p2 + 1; p3 < positions; ++p3) {
        const int p4 = p1 ^ p2 ^ p3;
        // The XOR of three distinct points differs from each of them, and asking for p1 < p2 < p3
        // < p4 picks one order of the four. At m = 3, {0, 1, 2, 3} is counted from 0, 1, 2 and
        // passed over from 0, 1, 3, where p4 is 2.
        if (p4 > p3) {
          Count(levels.DecideTwoFlat(p1, p2, p3, p4), twoFlats);
        }
      }
    }
  }
  EXPECT_TRUE(Same("2-flats", trace->twoFlats, twoFlats)) << "m " << m;
  SecondTypeTrace::LevelCounts pairs;
  for (int x = 0; x < positions; ++x) {
    for (int y = x + 1; y < positions; ++y) {
      Count(levels.DecidePair(x, y), pairs);
    }
  }
  EXPECT_TRUE(Same("pairs", trace->pairs, pairs)) << "m " << m;
  SecondTypeTrace::LevelCounts decidedPositions;
  std::vector<SecondTypeTrace::PairVotes> corrected;
  // This decodes with a separate object of its own, so it leaves the table and counters of levels
  // alone.
  const auto reference = ReferenceDecode(m, received);
  for (int x = 0; x < positions; ++x) {
    Count(levels.DecidePosition(static_cast<std::int16_t>(x)), decidedPositions);
    if (reference.decoded && reference.word[x] != received[x]) {
      SecondTypeTrace::PairVotes& votes = corrected.emplace_back();
      votes.position = x;
      for (int y = 0; y < positions; ++y) {
        if (y != x) {
          // Reading the whole row relies on the pair loop above having queried every pair:
          // DecidePosition stops once a majority is certain and would leave entries at 2 that were
          // never asked for.
          const int pair = levels.TableEntry(x, y);
          (pair == 0 ? votes.zeros : pair == 1 ? votes.ones : votes.undecided) += 1;
        }
      }
    }
  }
  EXPECT_TRUE(Same("positions", trace->positions, decidedPositions)) << "m " << m;
  ASSERT_EQ(trace->decoded, reference.decoded) << "m " << m;
  // For an undecodable word the reference gives an empty word, so the trace must give an empty one
  // too, with no corrected positions.
  EXPECT_EQ(trace->word, reference.word) << "m " << m;
  // The sizes must agree before the loop indexes both lists. Entries are compared in rising order
  // of position, the order in which they were gathered.
  ASSERT_EQ(trace->corrected.size(), corrected.size()) << "m " << m;
  for (std::size_t k = 0; k < corrected.size(); ++k) {
    EXPECT_EQ(trace->corrected[k].position, corrected[k].position);
    EXPECT_EQ(trace->corrected[k].ones, corrected[k].ones);
    EXPECT_EQ(trace->corrected[k].zeros, corrected[k].zeros);
    EXPECT_EQ(trace->corrected[k].undecided, corrected[k].undecided);
  }
}

TEST(SecondTypeTraceTest, EveryWordUpToThreeVariables) {
  for (int m = 0; m <= 3; ++m) {
    const int positions = 1 << m;
    for (int bits = 0; bits < (1 << positions); ++bits) {
      Word word(positions);
      for (int j = 0; j < positions; ++j) {
        word[j] = (bits >> j) & 1;
      }
      CheckAgainstStraightforwardCount(m, word);
      ASSERT_FALSE(::testing::Test::HasFailure()) << "m " << m << " word " << bits;
    }
  }
}

// Random words and codewords of RM(2,m) with errors: corrected positions and votes both ways.
TEST(SecondTypeTraceTest, RandomWordsOfFourAndFiveVariables) {
  std::mt19937 random(29);
  for (int m = 4; m <= 5; ++m) {
    for (int trial = 0; trial < 40; ++trial) {
      Word word(1 << m);
      if (trial % 2 == 0) {
        for (auto& bit : word) {
          bit = random() & 1;
        }
      } else {
        word = RandomCodeword(m, 2, random);
        // One to three errors stay within the radius 2^(m-3) - 1 = 3 at m = 5 but can pass the
        // radius 1 at m = 4. That is fine here, as the trace is held to the reference and not to
        // the codeword sent.
        FlipRandomPositions(word, 1 + static_cast<int>(random() % 3), random);
      }
      CheckAgainstStraightforwardCount(m, word);
      ASSERT_FALSE(::testing::Test::HasFailure()) << "m " << m << " trial " << trial;
    }
  }
}

// At nine variables the counts cover every flat of each level once, and a codeword with a
// few errors comes back with exactly those positions corrected.
TEST(SecondTypeTraceTest, NineVariablesCoversEveryFlat) {
  const int m = 9;
  const long positions = 1 << m;
  // There are 511 * 510 ordered pairs of distinct nonzero directions, and each plane has 6 of
  // them, which gives 43435 planes. With 128 cosets each, that makes 5559680 2-flats.
  const long planes = (positions - 1) * (positions - 2) / 6;
  std::mt19937 random(31);
  auto codeword = RandomCodeword(m, 2, random);
  auto word = codeword;
  for (const int p : {3, 100, 257, 511}) {
    word[p] ^= 1;
  }
  const auto trace = TraceSecondType(m, word);
  ASSERT_TRUE(trace.has_value());
  const auto total = [](const SecondTypeTrace::LevelCounts& c) {
    return c.zero + c.one + c.undecided;
  };
  EXPECT_EQ(total(trace->twoFlats), planes * (positions / 4));
  EXPECT_EQ(total(trace->pairs), positions * (positions - 1) / 2);
  EXPECT_EQ(total(trace->positions), positions);
  // A position decided 1 is one in error, so this counts the four flipped bits and not the ones of
  // the word.
  EXPECT_EQ(trace->positions.one, 4);
  ASSERT_TRUE(trace->decoded);
  EXPECT_EQ(trace->word, codeword);
  ASSERT_EQ(trace->corrected.size(), 4u);
  EXPECT_EQ(trace->corrected[2].position, 257);
  // At most 4 of the 127 voters of any 2-flat are misled, so the lower levels decide rightly: 508
  // correct partners vote 1 and the 3 other errors vote 0.
  EXPECT_GT(trace->corrected[2].ones, trace->corrected[2].zeros);
}

TEST(SecondTypeTraceDeathTest, RefusesMoreThanNineVariables) {
  // The word has the full 2^10 entries, so its length fits the ten variables that are to be
  // refused.
  const Word word(1024, 0);
  EXPECT_DEATH(TraceSecondType(10, word), "precondition violated");
}

}  // namespace
}  // namespace rmcodes
