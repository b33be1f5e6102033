// SPDX-License-Identifier: MIT
#include "rmcodes/flats/second_type_decoder.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <thread>
#include <vector>

#include "codewords.h"
#include "rmcodes/boolean/polynomial_of_vector.h"
#include "rmcodes/decoding/word_decoder.h"
#include "rmcodes/flats/flat_decoder.h"
#include "rmcodes/flats/pair_decision_table.h"
#include "rmcodes/words/packed_words.h"
#include "word_kinds.h"

namespace rmcodes {
namespace {

using ::rmcodes::testing::FlipRandomPositions;
using ::rmcodes::testing::kEveryWordKind;
using ::rmcodes::testing::MakeWord;
using ::rmcodes::testing::RandomCodeword;
using ::rmcodes::testing::WordKind;

struct Result {
  bool decoded = false;
  std::vector<std::uint8_t> word;  // empty when undecodable

  bool operator==(const Result&) const = default;
};

// The screen's loop: the flat decoder over a pair table, position by position, undecodable
// as soon as a position is undecided.
Result ScreenLoop(int m, const std::vector<std::uint8_t>& received) {
  PairDecisionTable table;
  EXPECT_TRUE(table.Create(1 << m));
  FlatDecoder decoder(m, received, table);
  Result result{true, std::vector<std::uint8_t>(received.size())};
  return decoder.DecideWord(result.word) ? result : Result{};
}

Result Batch(SecondTypeDecoder& decoder, int m, const std::vector<std::uint8_t>& received) {
  if (!decoder.Decode(m, received)) {
    return Result{};
  }
  return Result{true,
                std::vector<std::uint8_t>(decoder.Decoded().begin(), decoder.Decoded().end())};
}

// Every word up to m = 4, through one decoder object, so that each word also shows that
// nothing of the one before is left over. The flat votes have an odd number of voters at
// every level from m = 3 on, so only m <= 2 gives undecodable words: every one of them.
TEST(SecondTypeDecoderTest, EqualsTheScreensLoopOnEveryWordUpToFourVariables) {
  SecondTypeDecoder decoder;
  for (int m = 0; m <= 4; ++m) {
    const int positions = 1 << m;
    long undecodable = 0;
    for (std::uint32_t bits = 0; bits < (1u << positions); ++bits) {
      std::vector<std::uint8_t> word(positions);
      for (int p = 0; p < positions; ++p) {
        word[p] = (bits >> p) & 1;
      }
      const Result expected = ScreenLoop(m, word);
      ASSERT_EQ(Batch(decoder, m, word), expected) << "m " << m << " word " << bits;
      undecodable += expected.decoded ? 0 : 1;
    }
    EXPECT_EQ(undecodable, m <= 2 ? (1L << positions) : 0) << "m " << m;
  }
}

// Random words of every kind at every m the batch path takes, the m mixed so that one object
// goes from large words to small ones and back. Within the radius the codeword comes back.
TEST(SecondTypeDecoderTest, EqualsTheScreensLoopOnRandomWordsOfEveryKind) {
  std::mt19937 random(1717);
  SecondTypeDecoder decoder;
  for (int round = 0; round < 6; ++round) {
    for (int m : {9, 3, 7, 5, 8, 4, 6, 0, 2, 1}) {
      for (WordKind kind : kEveryWordKind) {
        if (m < 3) {
          const std::vector<std::uint8_t> word(1 << m, static_cast<std::uint8_t>(round & 1));
          ASSERT_FALSE(decoder.Decode(m, word)) << "m " << m;
          continue;
        }
        const auto word = MakeWord(kind, m, 2, random);
        const Result expected = ScreenLoop(m, word);
        ASSERT_TRUE(expected.decoded);
        ASSERT_EQ(Batch(decoder, m, word), expected)
            << "m " << m << " kind " << static_cast<int>(kind);
      }
    }
  }
}

// Whether a word of 2^m entries is in RM(2,m), by the polynomial-of-vector screen's own
// Moebius transform: no monomial of degree 3 or more has coefficient 1.
bool InSecondOrderCode(int m, const std::vector<std::uint8_t>& word) {
  PolynomialOfVector polynomial;
  polynomial.Compute(m, word);
  for (int p = 0; p < (1 << m); ++p) {
    if (polynomial.Coefficient(p) != 0 && std::popcount(static_cast<unsigned>(p)) > 2) {
      return false;
    }
  }
  return true;
}

// The decoder by name decodes a word only when the levels' word is in the code, and else says
// it is not a codeword and gives that word, on bytes and on bits alike: every word at m = 3
// and m = 4, random words of every kind above.
TEST(SecondTypeDecoderTest, TheDecoderByNameDecodesOnlyCodewords) {
  SecondTypeDecoder batch;
  std::mt19937 random(2323);
  long notCodewords = 0;
  const auto check = [&](int m, WordDecoder& decoder, const std::vector<std::uint8_t>& word) {
    const Result levels = Batch(batch, m, word);
    ASSERT_TRUE(levels.decoded);
    const bool inCode = InSecondOrderCode(m, levels.word);
    notCodewords += inCode ? 0 : 1;
    const DecodeVerdict expected = inCode ? DecodeVerdict::Decoded : DecodeVerdict::NotACodeword;
    ASSERT_EQ(decoder.Decode(word), inCode);
    ASSERT_EQ(decoder.Verdict(), expected);
    const std::span<const std::uint8_t> given = inCode ? decoder.Decoded() : decoder.LevelsWord();
    ASSERT_EQ(std::vector<std::uint8_t>(given.begin(), given.end()), levels.word);
    std::vector<std::uint64_t> bits(packed::WordsFor(1 << m));
    packed::PackPositions(word, bits);
    ASSERT_EQ(decoder.DecodePacked(bits), inCode);
    ASSERT_EQ(decoder.Verdict(), expected);
    std::vector<std::uint8_t> unpacked(1 << m);
    packed::UnpackPositions(inCode ? decoder.DecodedPacked() : decoder.LevelsWordPacked(),
                            unpacked);
    ASSERT_EQ(unpacked, levels.word);
  };
  for (int m : {3, 4}) {
    WordDecoder decoder(DecoderKind::SecondType, Code{2, m});
    for (std::uint32_t bits = 0; bits < (1u << (1 << m)); ++bits) {
      std::vector<std::uint8_t> word(1 << m);
      for (int x = 0; x < (1 << m); ++x) {
        word[x] = static_cast<std::uint8_t>((bits >> x) & 1);
      }
      check(m, decoder, word);
    }
  }
  for (int m = 5; m <= 9; ++m) {
    WordDecoder decoder(DecoderKind::SecondType, Code{2, m});
    for (int round = 0; round < 20; ++round) {
      for (WordKind kind : kEveryWordKind) {
        check(m, decoder, MakeWord(kind, m, 2, random));
      }
    }
  }
  EXPECT_GT(notCodewords, 0);
}

TEST(SecondTypeDecoderTest, CorrectsEveryWordWithinTheRadius) {
  std::mt19937 random(29);
  SecondTypeDecoder decoder;
  for (int m = 4; m <= SecondTypeDecoder::kMaxVariables; ++m) {
    const int radius = (1 << (m - 3)) - 1;
    for (int trial = 0; trial < 20; ++trial) {
      const auto codeword = RandomCodeword(m, 2, random);
      auto word = codeword;
      FlipRandomPositions(word, trial % 2 == 0 ? radius : static_cast<int>(random() % radius),
                          random);
      ASSERT_TRUE(decoder.Decode(m, word));
      ASSERT_EQ(std::vector<std::uint8_t>(decoder.Decoded().begin(), decoder.Decoded().end()),
                codeword)
          << "m " << m;
    }
  }
}

// Two objects on two threads at once give what each gives alone.
TEST(SecondTypeDecoderTest, TwoObjectsOnTwoThreads) {
  std::mt19937 random(4);
  std::vector<std::vector<std::uint8_t>> words;
  std::vector<Result> expected;
  for (int i = 0; i < 40; ++i) {
    const int m = 5 + i % 5;
    words.push_back(
        MakeWord(i % 3 == 0 ? WordKind::Uniform : WordKind::BeyondRadius, m, 2, random));
    expected.push_back(ScreenLoop(m, words.back()));
  }
  int mismatches[2] = {0, 0};
  const auto run = [&](int which) {
    SecondTypeDecoder decoder;
    for (int round = 0; round < 5; ++round) {
      for (std::size_t i = 0; i < words.size(); ++i) {
        const int m = 5 + static_cast<int>(i) % 5;
        mismatches[which] += Batch(decoder, m, words[i]) == expected[i] ? 0 : 1;
      }
    }
  };
  std::thread first(run, 0);
  std::thread second(run, 1);
  first.join();
  second.join();
  EXPECT_EQ(mismatches[0], 0);
  EXPECT_EQ(mismatches[1], 0);
}

TEST(SecondTypeDecoderDeathTest, RefusesNumbersOfVariablesOutsideItsStorage) {
  std::vector<std::uint8_t> word(1024, 0);
  SecondTypeDecoder decoder;
  EXPECT_DEATH(decoder.Decode(10, word), "precondition violated");
  EXPECT_DEATH(decoder.Decode(-1, word), "precondition violated");
}

}  // namespace
}  // namespace rmcodes
