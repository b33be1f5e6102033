// SPDX-License-Identifier: MIT
// The transform decoder against the exhaustive search over all codewords: the same answer, the
// same codeword, and the peaks it reports are the correlations of the nearest codewords.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <vector>

#include "hadamard/exhaustive_rm1_decoder.h"
#include "rmcodes/hadamard/hadamard_decoder.h"

namespace rmcodes {
namespace {

using ::rmcodes::testing::ExhaustiveDecodeHard;
using ::rmcodes::testing::ExhaustiveDecodeSoft;
using ::rmcodes::testing::ExhaustiveResult;

// How many words of a group tied and how many were decoded, so that a group shows it met both.
struct Outcomes {
  long ties = 0;
  long decoded = 0;
};

// Compares one decoding with the exhaustive one; tolerance covers the different order of the
// sums of reals.
::testing::AssertionResult Agrees(const HadamardDecoder& decoder, bool got, int m,
                                  const ExhaustiveResult& expected, double tolerance,
                                  Outcomes& outcomes) {
  (got ? outcomes.decoded : outcomes.ties) += 1;
  // A decoding is either decoded or tied, so the tied flag must be the opposite of the returned
  // value; equal values are a failure even when the exhaustive search agrees.
  if (got != expected.decoded || decoder.Peaks().tied == got) {
    return ::testing::AssertionFailure()
           << "m " << m << ": decoded " << got << ", exhaustive " << expected.decoded;
  }
  const HadamardPeaks& peaks = decoder.Peaks();
  // A peak carries a sign, negative when the constant is 1, while the exhaustive best is never
  // negative because each codeword's complement has the negated correlation. Hence the absolute
  // value.
  if (std::fabs(std::fabs(peaks.largest.value) - expected.best) > tolerance) {
    return ::testing::AssertionFailure()
           << "m " << m << ": largest " << peaks.largest.value << ", best " << expected.best;
  }
  // With no variables there is one linear part and the exhaustive value is minus infinity, so m =
  // 0 is left to the check of the place that follows.
  if (m > 0 &&
      std::fabs(std::fabs(peaks.second.value) - expected.bestOfOtherLinearParts) > tolerance) {
    return ::testing::AssertionFailure() << "m " << m << ": second " << peaks.second.value
                                         << ", exhaustive " << expected.bestOfOtherLinearParts;
  }
  if (m == 0 && peaks.second.place != -1) {
    return ::testing::AssertionFailure() << "m 0: a second place " << peaks.second.place;
  }
  // A tie has no codeword to compare; the peaks have been checked by this point, and that is all
  // there is to hold against the search.
  if (!got) {
    return ::testing::AssertionSuccess();
  }
  const int positions = 1 << m;
  if (!std::equal(decoder.Decoded().begin(), decoder.Decoded().end(), expected.word.begin())) {
    return ::testing::AssertionFailure() << "m " << m << ": other codeword";
  }
  // The function is checked in two ways: its truth vector must be the expected codeword, and it
  // must equal the function read from the largest peak. An error in the reported coefficients
  // would not show in the decoded word alone.
  std::vector<std::uint8_t> ofFunction(positions);
  AffineTruthVector(m, decoder.DecodedFunction(), ofFunction);
  const AffineFunction atPeak = PeakFunction(peaks.largest);
  if (ofFunction != expected.word || atPeak.linear != decoder.DecodedFunction().linear ||
      atPeak.constant != decoder.DecodedFunction().constant) {
    return ::testing::AssertionFailure() << "m " << m << ": the function is not the codeword's";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult AgreesHard(HadamardDecoder& decoder, int m,
                                      const std::vector<std::uint8_t>& word, Outcomes& outcomes) {
  // The decoding has to come first, since Agrees reads the word, function and peaks that it leaves
  // in the decoder. Hard correlations are whole numbers, so the tolerance can be 0.
  const bool got = decoder.DecodeHard(m, word);
  return Agrees(decoder, got, m, ExhaustiveDecodeHard(m, word.data()), 0, outcomes);
}

::testing::AssertionResult AgreesSoft(HadamardDecoder& decoder, int m,
                                      const std::vector<double>& word, double tolerance,
                                      Outcomes& outcomes) {
  const bool got = decoder.DecodeSoft(m, word);
  return Agrees(decoder, got, m, ExhaustiveDecodeSoft(m, word.data()), tolerance, outcomes);
}

TEST(HadamardDecoderTest, HardEveryWordUpToFourVariables) {
  // One decoder takes all the words in turn, so leftovers from an earlier word or a smaller m
  // would show as a disagreement.
  HadamardDecoder decoder;
  for (int m = 0; m <= 4; ++m) {
    const int positions = 1 << m;
    Outcomes outcomes;
    for (long bits = 0; bits < (1L << positions); ++bits) {
      std::vector<std::uint8_t> word(positions);
      for (int j = 0; j < positions; ++j) {
        word[j] = (bits >> j) & 1;
      }
      ASSERT_TRUE(AgreesHard(decoder, m, word, outcomes)) << "word " << bits;
    }
    EXPECT_GT(outcomes.decoded, 0) << "m " << m;
    // RM(1,0) and RM(1,1) hold every word of their length: nothing is ever tied.
    EXPECT_EQ(outcomes.ties > 0, m >= 2) << "m " << m;
  }
}

TEST(HadamardDecoderTest, HardRandomAndEquidistantWordsOfFiveAndSixVariables) {
  HadamardDecoder decoder;
  std::mt19937 random(17);
  for (int m = 5; m <= 6; ++m) {
    const int positions = 1 << m;
    Outcomes outcomes;
    std::vector<std::uint8_t> word(positions);
    for (int trial = 0; trial < 3000; ++trial) {
      for (auto& bit : word) {
        bit = random() & 1;
      }
      ASSERT_TRUE(AgreesHard(decoder, m, word, outcomes)) << "random word " << trial;
    }
    // Halfway between two codewords: the all-zero word with half of the ones of a variable's
    // truth vector set, and a codeword with fewer errors than half the distance.
    for (int trial = 0; trial < 1000; ++trial) {
      std::vector<int> ones;
      // Variables are numbered from 1 at the highest bit of the position, as in the exhaustive
      // search, and each is 1 at half of the positions.
      const int variable = 1 + static_cast<int>(random() % m);
      for (int j = 0; j < positions; ++j) {
        if ((j >> (m - variable)) & 1) {
          ones.push_back(j);
        }
      }
      std::shuffle(ones.begin(), ones.end(), random);
      std::fill(word.begin(), word.end(), 0);
      // At m = 5 the variable has 16 ones. Setting 8 of them puts the word at distance 8 from both
      // the zero word and the variable's vector, which is a tie. Odd trials reduce modulo the
      // length first and then divide, giving 0 to 7 errors, fewer than half the distance 16.
      const int flipped =
          trial % 2 == 0 ? positions / 4 : static_cast<int>(random() % positions / 4);
      // The list was shuffled, so its first entries are a random choice among the variable's ones.
      for (int k = 0; k < flipped; ++k) {
        word[ones[k]] = 1;
      }
      ASSERT_TRUE(AgreesHard(decoder, m, word, outcomes)) << "built word " << trial;
    }
    EXPECT_GT(outcomes.ties, 0) << "m " << m;
    EXPECT_GT(outcomes.decoded, 0) << "m " << m;
  }
}

TEST(HadamardDecoderTest, SoftRandomRealsUpToSixVariables) {
  HadamardDecoder decoder;
  std::mt19937 random(5);
  std::normal_distribution<double> noise(0.0, 0.8);
  for (int m = 0; m <= 6; ++m) {
    const int positions = 1 << m;
    Outcomes outcomes;
    std::vector<double> word(positions);
    for (int trial = 0; trial < 2000; ++trial) {
      // A random codeword's signs with noise on them.
      const unsigned linear = random() % positions;
      const int constant = random() & 1;
      for (int j = 0; j < positions; ++j) {
        // The parity of the shared bits of linear and j is the value of the linear part at j, so
        // bit k of the mask goes with bit k of the position.
        const int bit = (constant + std::popcount(linear & j)) & 1;
        word[j] = (bit ? -1.0 : 1.0) + noise(random);
      }
      // The transform and the direct sum add the same reals in different orders and may round
      // differently, so the correlations are compared within 1e-9.
      ASSERT_TRUE(AgreesSoft(decoder, m, word, 1e-9, outcomes)) << "trial " << trial;
    }
    // Ties are not asked for, since noisy reals can hardly be expected to give equal correlations;
    // exact ties have their own test.
    EXPECT_GT(outcomes.decoded, 0) << "m " << m;
  }
}

// Reals that are small multiples of 1/2 add without rounding, so equal correlations are equal
// in both decoders: every such word for m <= 2, random ones beyond, and words made halfway
// between two codewords (the mean of their signs) or all zero.
TEST(HadamardDecoderTest, SoftTiesOfExactReals) {
  HadamardDecoder decoder;
  const std::vector<double> levels = {-1.0, -0.5, 0.0, 0.5, 1.0};
  for (int m = 0; m <= 2; ++m) {
    const int positions = 1 << m;
    Outcomes outcomes;
    std::vector<double> word(positions);
    long words = 1;
    for (int j = 0; j < positions; ++j) {
      // The count becomes 5^(2^m), that is 5, 25 and 625 words for m = 0, 1 and 2, few enough to
      // try them all.
      words *= static_cast<long>(levels.size());
    }
    for (long index = 0; index < words; ++index) {
      long rest = index;
      for (auto& value : word) {
        // The digits of index in base 5 choose the values. At m = 1, index 7 has digits 2 and 1,
        // which gives the word 0.0, -0.5.
        value = levels[rest % levels.size()];
        rest /= static_cast<long>(levels.size());
      }
      ASSERT_TRUE(AgreesSoft(decoder, m, word, 0, outcomes)) << "word " << index;
    }
    // Even m = 0 has a tie: the single value 0.0 correlates as 0 with both constants.
    EXPECT_GT(outcomes.ties, 0) << "m " << m;
  }
  std::mt19937 random(9);
  for (int m = 3; m <= 6; ++m) {
    const int positions = 1 << m;
    Outcomes outcomes;
    std::vector<double> word(positions);
    for (int trial = 0; trial < 2000; ++trial) {
      for (auto& value : word) {
        value = levels[random() % levels.size()];
      }
      ASSERT_TRUE(AgreesSoft(decoder, m, word, 0, outcomes)) << "random word " << trial;
    }
    for (int trial = 0; trial < 500; ++trial) {
      // The two draws may name the same codeword, which then makes a plain codeword to be decoded,
      // or two complements, whose mean is zero everywhere and ties all codewords.
      const unsigned first = random() % positions;
      const unsigned second = random() % positions;
      const int firstConstant = random() & 1;
      const int secondConstant = random() & 1;
      for (int j = 0; j < positions; ++j) {
        const int a = (firstConstant + std::popcount(first & j)) & 1;
        const int b = (secondConstant + std::popcount(second & j)) & 1;
        // The value is 0 where the two codewords differ and their common sign where they agree, so
        // both have the same correlation, the number of positions on which they agree.
        word[j] = ((a ? -1.0 : 1.0) + (b ? -1.0 : 1.0)) / 2;
      }
      ASSERT_TRUE(AgreesSoft(decoder, m, word, 0, outcomes)) << "halfway word " << trial;
      // Two different codewords equally near always tie; the same one twice never does.
      EXPECT_EQ(decoder.Peaks().tied, first != second || firstConstant != secondConstant);
    }
    // Every codeword correlates as 0 with this word, so it must be reported as a tie and not as
    // the first codeword tried.
    std::fill(word.begin(), word.end(), 0.0);
    ASSERT_TRUE(AgreesSoft(decoder, m, word, 0, outcomes)) << "all zero";
    EXPECT_GT(outcomes.ties, 0) << "m " << m;
    EXPECT_GT(outcomes.decoded, 0) << "m " << m;
  }
}

// Beyond the exhaustive search's reach: a codeword of ten variables with errors below half the
// distance 512 comes back, and the peaks are where the transform puts them.
TEST(HadamardDecoderTest, TenVariablesCorrectsBelowHalfTheDistance) {
  HadamardDecoder decoder;
  std::mt19937 random(3);
  const int m = 10;
  const int positions = 1 << m;
  for (int trial = 0; trial < 50; ++trial) {
    const AffineFunction sent{static_cast<std::uint8_t>(random() & 1),
                              static_cast<unsigned>(random() % positions)};
    std::vector<std::uint8_t> codeword(positions);
    AffineTruthVector(m, sent, codeword);
    auto word = codeword;
    std::vector<int> order(positions);
    for (int j = 0; j < positions; ++j) {
      order[j] = j;
    }
    std::shuffle(order.begin(), order.end(), random);
    // At most 255 errors stay below 256, half the distance, so the codeword sent is the single
    // nearest one and decoding must succeed.
    const int errors = static_cast<int>(random() % 256);
    // The first entries of a shuffled list of positions are all different, so no error undoes
    // another and the number flipped is exactly errors.
    for (int e = 0; e < errors; ++e) {
      word[order[e]] ^= 1;
    }
    ASSERT_TRUE(decoder.DecodeHard(m, word));
    EXPECT_TRUE(std::equal(codeword.begin(), codeword.end(), decoder.Decoded().begin()));
    EXPECT_EQ(decoder.DecodedFunction().constant, sent.constant);
    EXPECT_EQ(decoder.Peaks().largest.place, static_cast<int>(sent.linear));
    // Each error lowers the size of the correlation by 2. With constant 1 and 100 errors the peak
    // is -(1024 - 200) = -824.
    EXPECT_EQ(decoder.Peaks().largest.value, (sent.constant ? -1 : 1) * (positions - 2 * errors));

    std::vector<double> soft(positions);
    for (int j = 0; j < positions; ++j) {
      // The soft input carries the same signs as the hard word, so both decodings face the same
      // distances and must return the same codeword.
      soft[j] = word[j] ? -1.0 : 1.0;
    }
    ASSERT_TRUE(decoder.DecodeSoft(m, soft));
    EXPECT_TRUE(std::equal(codeword.begin(), codeword.end(), decoder.Decoded().begin()));
  }
}

TEST(HadamardDecoderTest, NoVariablesGivesTheWordItself) {
  HadamardDecoder decoder;
  const std::uint8_t zero = 0;
  const std::uint8_t one = 1;
  ASSERT_TRUE(decoder.DecodeHard(0, std::span(&zero, 1)));
  EXPECT_EQ(decoder.Decoded()[0], 0);
  ASSERT_TRUE(decoder.DecodeHard(0, std::span(&one, 1)));
  EXPECT_EQ(decoder.Decoded()[0], 1);
  struct Case {
    double received;
    bool decoded;
    std::uint8_t bit;
  };
  // The sign alone decides here, however small the value. Negative zero compares equal to zero, so
  // it has to tie as well and must not be read as a 1.
  for (const Case& c :
       {Case{0.3, true, 0}, Case{-0.2, true, 1}, Case{0.0, false, 0}, Case{-0.0, false, 0}}) {
    ASSERT_EQ(decoder.DecodeSoft(0, std::span(&c.received, 1)), c.decoded) << c.received;
    // A tie leaves no bit to compare; the bit given in those cases is a filler.
    if (c.decoded) {
      EXPECT_EQ(decoder.Decoded()[0], c.bit) << c.received;
    }
  }
}

TEST(HadamardDecoderDeathTest, RefusesCallsOutsideItsPreconditions) {
  HadamardDecoder decoder;
  // There are 2^11 entries, enough for the eleven variables that are to be refused. EXPECT_DEATH
  // runs its statement in a child process, so the same decoder can serve all the checks.
  std::vector<std::uint8_t> bits(2048, 0);
  std::vector<double> reals(1024, 1.0);
  EXPECT_DEATH(decoder.DecodeHard(11, bits), "precondition violated");
  EXPECT_DEATH(decoder.DecodeHard(-1, bits), "precondition violated");
  // Index 7 is the last of the eight positions for m = 3, so the NaN must be noticed at the very
  // end of the word.
  reals[7] = std::nan("");
  EXPECT_DEATH(decoder.DecodeSoft(3, reals), "precondition violated");
  reals[7] = 1e308;
  // Each value is finite, but their sum exceeds the largest double. Refusing NaN and infinity
  // among the inputs would therefore not be enough to catch this word.
  reals[6] = 1e308;
  EXPECT_DEATH(decoder.DecodeSoft(3, reals), "precondition violated");
  EXPECT_DEATH(PeakFunction(HadamardPeak{}), "precondition violated");
  // Three variables have masks 0 to 7, so 8 is the smallest linear part that names a variable
  // beyond them.
  EXPECT_DEATH(AffineCoefficients(3, {0, 8}), "precondition violated");
}

}  // namespace
}  // namespace rmcodes
