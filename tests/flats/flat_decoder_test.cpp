// SPDX-License-Identifier: MIT
#include "rmcodes/flats/flat_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "codewords.h"
#include "flats/reference_flat_levels.h"
#include "word_kinds.h"

namespace rmcodes {
namespace {

using ::rmcodes::testing::ForEachErrorPattern;
using ::rmcodes::testing::kEveryWordKind;
using ::rmcodes::testing::MakeWord;
using ::rmcodes::testing::RandomCodeword;
using ::rmcodes::testing::ReferenceDecode;
using ::rmcodes::testing::ReferenceDecodeByCounting;
using ::rmcodes::testing::ReferenceFlatLevels;
using ::rmcodes::testing::ReferenceResult;
using ::rmcodes::testing::WordKind;

// Decides every position in turn, and inverts those in error.
ReferenceResult FastDecode(int m, const std::vector<std::uint8_t>& received) {
  // A fresh table for each call keeps one word's pair decisions out of the next. EXPECT_TRUE
  // stands here because the ASSERT macros need a function that returns void.
  PairDecisionTable table;
  EXPECT_TRUE(table.Create(1 << m));
  FlatDecoder decoder(m, received, table);
  ReferenceResult result{true, std::vector<std::uint8_t>(received.size())};
  // An undecided word comes back empty, not partly filled, so comparing the word alone also
  // catches a decoder that gave up.
  return decoder.DecideWord(result.word) ? result : ReferenceResult{false, {}};
}

// The listed positions must lie below 2^m, as nothing here checks them; an empty list gives the
// zero word.
std::vector<std::uint8_t> WordWithOnes(int m, std::initializer_list<int> ones) {
  std::vector<std::uint8_t> word(1 << m, 0);
  for (int p : ones) {
    word[p] = 1;
  }
  return word;
}

// With the only 1 at position 5 the votes can be counted by hand. For m = 4 a 2-flat lies in three
// 3-flats: all three over {0, 1, 4, 5} have odd parity, so it gets 1; over {0, 1, 2, 3} just one
// holds position 5, so it gets 0. Likewise all 7 of the 2-flats through {0, 5} vote 1, but only
// one of the 7 through {0, 1}.
TEST(FlatLevelsTest, SingleErrorOnTheZeroWord) {
  const auto word = WordWithOnes(4, {5});
  PairDecisionTable table;
  ASSERT_TRUE(table.Create(16));
  FlatDecoder fast(4, word, table);
  ReferenceFlatLevels reference(4, word.data());
  EXPECT_EQ(fast.DecideTwoFlat(0, 1, 4, 5), 1);
  EXPECT_EQ(fast.DecideTwoFlat(0, 1, 2, 3), 0);
  EXPECT_EQ(fast.DecideTwoFlat(5, 0, 1, 4), 1);
  EXPECT_EQ(reference.DecideTwoFlat(0, 1, 4, 5), 1);
  EXPECT_EQ(reference.DecideTwoFlat(0, 1, 2, 3), 0);
  EXPECT_EQ(reference.DecidePair(0, 5), 1);
  EXPECT_EQ(reference.DecidePair(0, 1), 0);
  EXPECT_EQ(reference.TableEntry(0, 5), 1);
  EXPECT_EQ(reference.TableEntry(5, 0), 1);
  const long calls = reference.twoFlatCalls;
  EXPECT_EQ(reference.DecidePair(5, 0), 1);
  EXPECT_EQ(reference.twoFlatCalls, calls) << "answered from the table";
  // The fast decoder's table: undecided until asked, then both entries of the pair.
  EXPECT_EQ(table.Get(0, 5), PairDecisionTable::kUndecided);
  EXPECT_EQ(fast.DecidePair(0, 5), 1);
  EXPECT_EQ(table.Get(0, 5), 1);
  EXPECT_EQ(table.Get(5, 0), 1);
  EXPECT_EQ(fast.DecidePair(0, 1), 0);
  EXPECT_EQ(table.Get(0, 1), 0);
  EXPECT_EQ(table.Get(1, 0), 0);
  EXPECT_EQ(fast.DecidePair(5, 0), 1);
  // All 15 pairs through 5 are decided 1; of the 15 through 0 just {0, 5} is.
  EXPECT_EQ(fast.DecidePosition(5), 1);
  EXPECT_EQ(fast.DecidePosition(0), 0);
}

// The counts pin the early stops. Each of 16 positions asks for 9 pairs, a majority of 15 that
// holds whatever the rest say: 144. Positions 0 to 9 ask for one another, so their 45 pairs come
// up twice and are found in the table the second time. The other 99 queries take 5 agreeing
// 2-flats out of 7 each: 495.
TEST(FlatLevelsTest, ReferenceCountsForTheZeroWord) {
  const auto word = WordWithOnes(4, {});
  ReferenceFlatLevels reference(4, word.data());
  for (int x = 0; x < 16; ++x) {
    ASSERT_EQ(reference.DecidePosition(static_cast<std::int16_t>(x)), 0);
  }
  EXPECT_EQ(reference.pairQueries, 144);
  EXPECT_EQ(reference.pairsFromTable, 45);
  EXPECT_EQ(reference.twoFlatCalls, 495);
}

// One table serves all trials of a word, so the positions at the end are decided from a table
// already partly filled in random order. The smallest m is 3, the first space that has a 3-flat.
TEST(FlatLevelsTest, EveryLevelAgreesWithTheReferenceOnRandomWords) {
  std::mt19937 random(5);
  for (int m = 3; m <= 6; ++m) {
    const int positions = 1 << m;
    for (int round = 0; round < 4; ++round) {
      std::vector<std::uint8_t> word(positions);
      for (auto& bit : word) {
        bit = random() & 1;
      }
      PairDecisionTable table;
      ASSERT_TRUE(table.Create(positions));
      FlatDecoder fast(m, word, table);
      ReferenceFlatLevels reference(m, word.data());
      for (int trial = 0; trial < 200; ++trial) {
        const int p1 = static_cast<int>(random() % positions);
        const int p2 = static_cast<int>(random() % positions);
        const int p3 = static_cast<int>(random() % positions);
        // The XOR of three points closes the 2-flat: 1, 2 and 4 give 7. It differs from all three
        // as long as they differ from each other, so the check below need not look at p4.
        const int p4 = p1 ^ p2 ^ p3;
        if (p1 == p2 || p1 == p3 || p2 == p3) {
          continue;
        }
        ASSERT_EQ(fast.DecideTwoFlat(p1, p2, p3, p4), reference.DecideTwoFlat(p1, p2, p3, p4))
            << "m " << m << " flat " << p1 << " " << p2 << " " << p3;
        ASSERT_EQ(fast.DecidePair(p1, p2), reference.DecidePair(p1, p2))
            << "m " << m << " pair " << p1 << " " << p2;
      }
      for (int x = 0; x < positions; ++x) {
        ASSERT_EQ(fast.DecidePosition(static_cast<std::int16_t>(x)),
                  reference.DecidePosition(static_cast<std::int16_t>(x)))
            << "m " << m << " position " << x;
      }
    }
  }
}

// Below m = 3 there are fewer than 8 positions, so no 3-flat can vote. At m = 3 the whole space is
// the one 3-flat and its parity decides every position: a single 1 makes it odd and all eight bits
// are inverted, while two 1s make it even and nothing changes.
TEST(FlatDecoderTest, SmallSpacesAreUndecidedAndThreeFollowsTheParity) {
  for (int m = 0; m <= 2; ++m) {
    EXPECT_FALSE(FastDecode(m, std::vector<std::uint8_t>(1 << m, 0)).decoded) << m;
  }
  const auto odd = FastDecode(3, WordWithOnes(3, {0}));
  ASSERT_TRUE(odd.decoded);
  EXPECT_EQ(odd.word, (std::vector<std::uint8_t>{0, 1, 1, 1, 1, 1, 1, 1}));
  const auto even = FastDecode(3, WordWithOnes(3, {0, 1}));
  ASSERT_TRUE(even.decoded);
  EXPECT_EQ(even.word, WordWithOnes(3, {0, 1}));
}

TEST(FlatDecoderTest, AgreesWithTheReferenceOnEveryWordUpToFourVariables) {
  for (int m = 0; m <= 4; ++m) {
    const int positions = 1 << m;
    // At m = 4 this covers 2^16 = 65536 words; with at most 16 positions the shift stays well
    // within 32 bits.
    for (std::uint32_t bits = 0; bits < (1u << positions); ++bits) {
      std::vector<std::uint8_t> word(positions);
      for (int p = 0; p < positions; ++p) {
        word[p] = (bits >> p) & 1;
      }
      const ReferenceResult expected = ReferenceDecode(m, word);
      for (const ReferenceResult& got : {FastDecode(m, word), ReferenceDecodeByCounting(m, word)}) {
        ASSERT_EQ(got.decoded, expected.decoded) << "m " << m << " word " << bits;
        ASSERT_EQ(got.word, expected.word) << "m " << m << " word " << bits;
      }
    }
  }
}

TEST(FlatDecoderTest, AgreesWithTheReferenceWithinAndBeyondTheRadius) {
  std::mt19937 random(99);
  const std::vector<std::pair<int, int>> wordsPerM = {{5, 40}, {6, 16}, {7, 6}, {8, 2}};
  for (auto [m, words] : wordsPerM) {
    const int positions = 1 << m;
    // The second-order code of length 2^m has distance 2^(m-2) and so corrects 2^(m-3) - 1 errors:
    // 3 for m = 5, 31 for m = 8.
    const int radius = (1 << (m - 3)) - 1;
    for (int i = 0; i < words; ++i) {
      auto word = RandomCodeword(m, 2, random);
      // Alternately within the radius, and with up to four times as many errors.
      const int errors = static_cast<int>(random() % ((i % 2 == 0 ? radius : 4 * radius) + 1));
      // Positions are drawn with repetition, and a second hit undoes the first, so the word may
      // hold fewer errors than were drawn.
      for (int e = 0; e < errors; ++e) {
        word[random() % positions] ^= 1;
      }
      const ReferenceResult expected = ReferenceDecode(m, word);
      const ReferenceResult got = FastDecode(m, word);
      // From m = 3 on, the voters at the three levels number 2^(m-2) - 1, 2^(m-1) - 1 and 2^m - 1,
      // all odd, so no vote can tie even far beyond the radius.
      ASSERT_TRUE(expected.decoded);
      ASSERT_EQ(got.word, expected.word) << "m " << m << " word " << i;
    }
  }
}

// The radius is 1 for m = 4 and 3 for m = 5, where the patterns of exactly 3 errors alone number
// 4960. Each m tries the zero word first and then two random codewords.
TEST(FlatDecoderTest, CorrectsEveryPatternWithinTheRadius) {
  std::mt19937 random(3);
  for (int m : {4, 5}) {
    const int positions = 1 << m;
    const int radius = (1 << (m - 3)) - 1;
    for (int c = 0; c < 3; ++c) {
      const auto codeword =
          c == 0 ? std::vector<std::uint8_t>(positions, 0) : RandomCodeword(m, 2, random);
      const bool allCorrected =
          ForEachErrorPattern(positions, radius, [&](const std::vector<int>& errors) {
            auto received = codeword;
            for (int p : errors) {
              received[p] ^= 1;
            }
            const ReferenceResult got = FastDecode(m, received);
            return got.decoded && got.word == codeword;
          });
      ASSERT_TRUE(allCorrected) << "m " << m << " codeword " << c;
    }
  }
}

TEST(FlatDecoderTest, CorrectsRandomPatternsWithinTheRadiusUpToNineVariables) {
  std::mt19937 random(11);
  for (int m = 6; m <= 9; ++m) {
    const int positions = 1 << m;
    const int radius = (1 << (m - 3)) - 1;
    for (int trial = 0; trial < (m == 6 ? 200 : 10); ++trial) {
      const auto codeword = RandomCodeword(m, 2, random);
      // Taking the first entries of a shuffled order gives distinct positions, so the number of
      // errors is exact and even trials sit on the radius itself: 7 errors for m = 6, 63 for m =
      // 9.
      std::vector<int> order(positions);
      std::iota(order.begin(), order.end(), 0);
      std::shuffle(order.begin(), order.end(), random);
      auto received = codeword;
      const int errors = trial % 2 == 0 ? radius : static_cast<int>(random() % (radius + 1));
      for (int e = 0; e < errors; ++e) {
        received[order[e]] ^= 1;
      }
      const ReferenceResult got = FastDecode(m, received);
      ASSERT_TRUE(got.decoded);
      ASSERT_EQ(got.word, codeword) << "m " << m << " errors " << errors;
    }
  }
}

// Against the levels counted from their definitions, on words of every kind up to the largest m
// (where the levels as first written take seconds a word).
TEST(FlatDecoderTest, AgreesWithTheCountedLevelsOnWordsOfEveryKind) {
  std::mt19937 random(2027);
  for (int m = 0; m <= FlatDecoder::kMaxVariables; ++m) {
    for (WordKind kind : kEveryWordKind) {
      for (int trial = 0; trial < (m <= 7 ? 6 : 2); ++trial) {
        const auto word = MakeWord(kind, m, std::min(m, 2), random);
        const ReferenceResult expected = ReferenceDecodeByCounting(m, word);
        const ReferenceResult got = FastDecode(m, word);
        ASSERT_EQ(got.decoded, expected.decoded) << "m " << m;
        ASSERT_EQ(got.word, expected.word) << "m " << m << " kind " << static_cast<int>(kind);
      }
    }
  }
}

// Whatever the decoder has put in the table is symmetric and is what the levels as first
// written decide for that pair.
TEST(FlatDecoderTest, EveryEntryOfTheTableIsThePairsDecision) {
  std::mt19937 random(8);
  for (int m : {4, 5, 6}) {
    const int positions = 1 << m;
    for (WordKind kind : {WordKind::WithinRadius, WordKind::Uniform}) {
      const auto word = MakeWord(kind, m, 2, random);
      PairDecisionTable table;
      ASSERT_TRUE(table.Create(positions));
      FlatDecoder fast(m, word, table);
      // The positions are decided here just to fill the table; their own values are not looked at.
      for (int x = 0; x < positions; ++x) {
        fast.DecidePosition(static_cast<std::int16_t>(x));
      }
      ReferenceFlatLevels reference(m, word.data());
      long decided = 0;
      for (int x = 0; x < positions; ++x) {
        for (int y = 0; y < positions; ++y) {
          ASSERT_EQ(table.Get(x, y), table.Get(y, x)) << "m " << m << " " << x << " " << y;
          if (x != y && table.Get(x, y) != PairDecisionTable::kUndecided) {
            ++decided;
            ASSERT_EQ(table.Get(x, y), reference.DecidePair(x, y))
                << "m " << m << " pair " << x << " " << y;
          }
        }
      }
      // Ordered pairs are counted, so each pair counts twice. The bound, more than 120 of 240 for
      // m = 4, keeps the checks above from passing on a nearly empty table.
      EXPECT_GT(decided, positions * (positions - 1) / 2) << "m " << m;
    }
  }
}

// The word has 2^10 entries, so its length is no reason to refuse m = 10. EXPECT_DEATH runs each
// constructor in a child process, which lets the second case follow the first, and the empty
// pattern accepts whatever message is printed.
TEST(FlatDecoderDeathTest, RefusesMoreVariablesThanItsStorageHolds) {
  std::vector<std::uint8_t> word(1024, 0);
  PairDecisionTable table;
  ASSERT_TRUE(table.Create(512));
  EXPECT_DEATH(FlatDecoder(10, word, table), "");
  EXPECT_DEATH(FlatDecoder(-1, word, table), "");
}

}  // namespace
}  // namespace rmcodes
