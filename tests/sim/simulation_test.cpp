// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "rmcodes/boolean/moebius_transform.h"
#include "rmcodes/boolean/polynomial_of_vector.h"
#include "rmcodes/flats/flat_decoder.h"
#include "rmcodes/flats/pair_decision_table.h"
#include "rmcodes/reed/reed_decoder.h"
#include "rmcodes/sim/block_runner.h"
#include "rmcodes/sim/channel.h"
#include "rmcodes/sim/normal_sampler.h"
#include "rmcodes/sim/random.h"
#include "rmcodes/sim/rm_encoder.h"
#include "rmcodes/sim/simulation_csv.h"
#include "rmcodes/soft/llr.h"

namespace rmcodes {
namespace {

SimulationSetup MakeSetup(int r, int m, ChannelKind channel, double parameter,
                          std::vector<DecoderKind> decoders) {
  SimulationSetup setup;
  setup.code = Code{r, m};
  setup.channel = channel;
  setup.parameter = parameter;
  setup.decoderCount = static_cast<int>(decoders.size());
  for (std::size_t i = 0; i < decoders.size(); ++i) {
    setup.decoders[i] = decoders[i];
  }
  return setup;
}

std::vector<DecoderCounts> RunBlock(const SimulationSetup& setup, std::uint64_t seed,
                                    std::uint64_t point, std::uint64_t block, int words) {
  BlockRunner runner(setup);
  std::vector<DecoderCounts> counts(setup.decoderCount);
  runner.Run(seed, point, block, words, counts.data());
  return counts;
}

TEST(GeneratorTest, SplitMixFromZeroGivesItsPublishedFirstOutput) {
  SplitMix64 generator(0);
  EXPECT_EQ(generator.Next(), 0xe220a8397b1dcdafULL);
}

TEST(GeneratorTest, BlockSeedsDifferInEachOfTheirThreeNumbers) {
  const std::uint64_t base = BlockSeed(1, 0, 0);
  EXPECT_NE(BlockSeed(2, 0, 0), base);
  EXPECT_NE(BlockSeed(1, 1, 0), base);
  EXPECT_NE(BlockSeed(1, 0, 1), base);
  // The point and the block are not interchangeable.
  EXPECT_NE(BlockSeed(1, 1, 2), BlockSeed(1, 2, 1));
}

// The definition: codeword[j] is the sum of the coefficients of the monomials within j.
std::vector<std::uint8_t> EvaluateByDefinition(int m, const std::vector<std::uint8_t>& c) {
  std::vector<std::uint8_t> word(1 << m, 0);
  for (int j = 0; j < (1 << m); ++j) {
    for (int p = 0; p < (1 << m); ++p) {
      if ((p & j) == p) {
        word[j] ^= c[p];
      }
    }
  }
  return word;
}

TEST(EncoderTest, TransformIsTheDefinitionOnEveryCoefficientVectorUpToFourVariables) {
  for (int m = 0; m <= 4; ++m) {
    for (std::uint32_t bits = 0; bits < (std::uint32_t{1} << (1 << m)); ++bits) {
      std::vector<std::uint8_t> c(1 << m);
      for (int p = 0; p < (1 << m); ++p) {
        c[p] = (bits >> p) & 1;
      }
      auto word = c;
      MoebiusTransform(m, word);
      ASSERT_EQ(word, EvaluateByDefinition(m, c)) << "m " << m << " bits " << bits;
    }
  }
}

TEST(EncoderTest, PackedCodewordsAreTheTransformOfMessagesOfDegreeAtMostR) {
  Xoshiro256StarStar random(7);
  for (int m = 0; m <= RmEncoder::kMaxVariables; ++m) {
    for (int r = 0; r <= m; ++r) {
      RmEncoder encoder(Code{r, m});
      const int positions = 1 << m;
      std::vector<std::uint8_t> codeword(positions);
      std::vector<std::uint8_t> message(positions);
      for (int trial = 0; trial < 20; ++trial) {
        encoder.Encode(random, codeword);
        encoder.Message(message);
        for (int p = 0; p < positions; ++p) {
          if (std::popcount(static_cast<unsigned>(p)) > r) {
            ASSERT_EQ(message[p], 0) << "r " << r << " m " << m << " monomial " << p;
          }
        }
        auto expected = message;
        MoebiusTransform(m, expected);
        ASSERT_EQ(codeword, expected) << "r " << r << " m " << m;
      }
    }
  }
}

TEST(EncoderTest, EveryMonomialOfDegreeAtMostRIsDrawn) {
  // Over many messages each allowed coefficient is 1 sometimes, 0 sometimes.
  Xoshiro256StarStar random(8);
  RmEncoder encoder(Code{3, 10});
  std::vector<std::uint8_t> codeword(1024), message(1024);
  std::vector<int> ones(1024, 0);
  for (int trial = 0; trial < 64; ++trial) {
    encoder.Encode(random, codeword);
    encoder.Message(message);
    for (int p = 0; p < 1024; ++p) {
      ones[p] += message[p];
    }
  }
  for (int p = 0; p < 1024; ++p) {
    if (std::popcount(static_cast<unsigned>(p)) <= 3) {
      EXPECT_GT(ones[p], 0) << p;
      EXPECT_LT(ones[p], 64) << p;
    }
  }
}

TEST(ChannelTest, BscAtTheEndsOfItsRangeFlipsNothingOrEverything) {
  Xoshiro256StarStar random(1);
  std::vector<std::uint8_t> sent(1024), hard(1024);
  for (int j = 0; j < 1024; ++j) {
    sent[j] = static_cast<std::uint8_t>((j * 7) % 3 == 0);
  }
  for (const int positions : {1, 2, 1023, 1024}) {
    Channel clean(ChannelKind::Bsc, 0.0, 1.0);
    clean.Transmit(random, positions, sent, hard);
    for (int j = 0; j < positions; ++j) {
      ASSERT_EQ(hard[j], sent[j]) << positions;
    }
    Channel flipping(ChannelKind::Bsc, 1.0, 1.0);
    std::vector<double> soft(positions);
    flipping.Transmit(random, positions, sent, hard, soft);
    for (int j = 0; j < positions; ++j) {
      ASSERT_EQ(hard[j], sent[j] ^ 1) << positions;
      ASSERT_EQ(soft[j], hard[j] ? -1.0 : 1.0);
    }
  }
}

// A point where no word can arrive with an error is known before it runs: a target of errors
// alone would never end there.
TEST(ChannelTest, CanErrOnlyWhereSomeDrawFlipsAPosition) {
  struct Case {
    ChannelKind kind;
    double parameter;
    double rate;
    int positions;
    bool canErr;
  };
  const Case cases[] = {
      {ChannelKind::Bsc, 0.0, 1.0, 16, false},
      {ChannelKind::Bsc, 1e-20, 1.0, 16, false},  // the chance of no error rounds to 1
      {ChannelKind::Bsc, 5e-18, 1.0, 16, false},
      {ChannelKind::Bsc, 1e-17, 1.0, 16, true},
      {ChannelKind::Bsc, 1e-20, 1.0, 1024, false},
      {ChannelKind::Bsc, 1e-15, 1.0, 1024, true},
      {ChannelKind::Bsc, 0.5, 1.0, 1, true},
      {ChannelKind::Bsc, 1.0 - 1e-16, 1.0, 16, true},
      {ChannelKind::Bsc, 1.0, 1.0, 1024, true},
      {ChannelKind::Awgn, 10.0, 5.0 / 16.0, 16, true},
      {ChannelKind::Awgn, 30.0, 5.0 / 16.0, 16, false},  // sigma 0.013: no draw reaches 1
      {ChannelKind::Awgn, 100.0, 1.0 / 512.0, 512, false},
      {ChannelKind::Awgn, -100.0, 1.0 / 512.0, 512, true},
  };
  for (const Case& c : cases) {
    Channel channel(c.kind, c.parameter, c.rate);
    EXPECT_EQ(channel.CanErr(c.positions), c.canErr) << c.parameter << " " << c.positions;
  }
  // The largest normal draw is the tail's end: about 12.4.
  EXPECT_NEAR(LargestNormal(), 12.4238, 1e-4);
}

// The BSC as its header defines it, in the plainest form: the count by a search from 0 over
// the channel's thresholds, the positions by rounds of fields kept in a set, one field at a
// time. The reference for the channel's guided search and unrolled rounds.
std::vector<std::uint8_t> ReferenceBsc(Channel& channel, double p, Xoshiro256StarStar& random,
                                       int positions, const std::vector<std::uint8_t>& sent) {
  const auto u = static_cast<double>(random.Next() >> 11);
  int count = 0;
  while (u >= channel.ErrorCountThreshold(positions, count)) {
    ++count;
  }
  const int bits = positions == 1 ? 0 : std::bit_width(static_cast<unsigned>(positions - 1));
  std::vector<bool> drawn(positions, false);
  int distinct = 0;
  if (positions == 1) {
    drawn[0] = count == 1;
  } else {
    while (distinct < count) {
      int wanted = count - distinct;
      while (wanted > 0) {
        const std::uint64_t output = random.Next();
        for (int f = 0; f < 64 / bits && wanted > 0; ++f) {
          const auto position = static_cast<int>((output >> (bits * f)) & ((1u << bits) - 1));
          if (position < positions) {
            distinct += drawn[position] ? 0 : 1;
            drawn[position] = true;
            --wanted;
          }
        }
      }
    }
  }
  std::vector<std::uint8_t> hard(positions);
  for (int j = 0; j < positions; ++j) {
    hard[j] = static_cast<std::uint8_t>(sent[j] ^ (drawn[j] != (p > 0.5) ? 1 : 0));
  }
  return hard;
}

TEST(ChannelTest, BscEqualsItsPlainestForm) {
  // p = 0 and 1, tiny, small, a half and above it (the kept positions drawn instead); word
  // lengths of every power of two and some others (fields past the length passed over).
  const double ps[] = {0.0, 1e-9, 0.003, 0.0375, 0.5, 0.7, 0.99999, 1.0};
  const int lengths[] = {1, 2, 3, 64, 100, 128, 512, 1000, 1024};
  for (const double p : ps) {
    for (const int positions : lengths) {
      Channel channel(ChannelKind::Bsc, p, 1.0);
      Channel thresholds(ChannelKind::Bsc, p, 1.0);
      Xoshiro256StarStar fast(static_cast<std::uint64_t>(p * 1e9) + positions);
      Xoshiro256StarStar reference(static_cast<std::uint64_t>(p * 1e9) + positions);
      std::vector<std::uint8_t> sent(positions), got(positions);
      for (int word = 0; word < 300; ++word) {
        for (int j = 0; j < positions; ++j) {
          sent[j] = static_cast<std::uint8_t>((j ^ word) & 1);
        }
        channel.Transmit(fast, positions, sent, got);
        ASSERT_EQ(got, ReferenceBsc(thresholds, p, reference, positions, sent))
            << "p " << p << " positions " << positions << " word " << word;
        // The generators stay in step: the same number of outputs drawn.
        ASSERT_EQ(fast.Next(), reference.Next()) << "p " << p << " word " << word;
      }
    }
  }
}

// The thresholds are the binomial distribution's, against lgamma in long double: the
// chance of at most k errors, within 1e-12 where it counts (above 1e-300).
TEST(ChannelTest, BscThresholdsAreTheBinomialDistribution) {
  for (const double p : {1e-6, 0.005, 0.03, 0.25, 0.5, 0.8}) {
    for (const int n : {1, 7, 64, 1000, 1024}) {
      Channel channel(ChannelKind::Bsc, p, 1.0);
      const long double q = std::min<long double>(p, 1.0L - p);
      long double cumulative = 0;
      for (int k = 0; k <= n; ++k) {
        const long double logChance = std::lgamma(n + 1.0L) - std::lgamma(k + 1.0L) -
                                      std::lgamma(n - k + 1.0L) + k * std::log(q) +
                                      (n - k) * std::log1p(-q);
        cumulative += std::exp(logChance);
        const double expected = static_cast<double>(std::min<long double>(cumulative, 1.0L));
        const double got = channel.ErrorCountThreshold(n, k) * 0x1.0p-53;
        if (k == n) {
          EXPECT_EQ(got, 1.0);
        } else if (expected > 1e-300) {
          EXPECT_NEAR(got, expected, 1e-12 * std::max(expected, 1e-3)) << p << " " << n << " " << k;
        }
      }
    }
  }
}

// Every position is in error as often as every other: over many words each position's count of
// errors lies within 5 standard deviations of its mean, for a word length drawn by whole
// fields (1024) and one whose fields beyond it are passed over (1000).
TEST(ChannelTest, BscErrorsFallOnEveryPositionAlike) {
  for (const int positions : {1000, 1024}) {
    Channel channel(ChannelKind::Bsc, 0.02, 1.0);
    Xoshiro256StarStar random(5);
    std::vector<std::uint8_t> sent(positions, 0), hard(positions);
    std::vector<int> errors(positions, 0);
    const int words = 50000;
    for (int word = 0; word < words; ++word) {
      channel.Transmit(random, positions, sent, hard);
      for (int j = 0; j < positions; ++j) {
        errors[j] += hard[j];
      }
    }
    const double mean = 0.02 * words;
    const double band = 5 * std::sqrt(mean * 0.98);
    for (int j = 0; j < positions; ++j) {
      ASSERT_NEAR(errors[j], mean, band) << "position " << j << " of " << positions;
    }
  }
}

// The observed rate of hard-decision errors lies within the 99.99 % normal band of the
// expected one: p for the BSC, Q(1 / sigma) for BPSK over the AWGN.
TEST(ChannelTest, ErrorRatesMatchTheChannelModel) {
  struct Case {
    ChannelKind kind;
    double parameter;
    double rate;
  };
  const Case cases[] = {{ChannelKind::Bsc, 0.01, 1},
                        {ChannelKind::Bsc, 0.3, 1},
                        {ChannelKind::Awgn, 0.0, 0.5},
                        {ChannelKind::Awgn, 4.0, 26.0 / 64}};
  for (const Case& c : cases) {
    Channel channel(c.kind, c.parameter, c.rate);
    double expected = c.parameter;
    if (c.kind == ChannelKind::Awgn) {
      const double sigma = std::sqrt(1.0 / (2.0 * c.rate * std::pow(10.0, c.parameter / 10.0)));
      EXPECT_DOUBLE_EQ(channel.Sigma(), sigma);
      expected = 0.5 * std::erfc(1.0 / (sigma * std::sqrt(2.0)));
    }
    Xoshiro256StarStar random(99);
    std::vector<std::uint8_t> sent(1000), hard(1000);
    std::vector<double> soft(1000);
    std::int64_t errors = 0;
    double softSum = 0;
    const int rounds = 400;
    for (int round = 0; round < rounds; ++round) {
      for (int j = 0; j < 1000; ++j) {
        sent[j] = static_cast<std::uint8_t>((round + j) & 1);
      }
      channel.Transmit(random, 1000, sent, hard, soft);
      for (int j = 0; j < 1000; ++j) {
        errors += hard[j] != sent[j];
        ASSERT_EQ(hard[j], soft[j] < 0 ? 1 : 0);
        softSum += sent[j] ? -soft[j] : soft[j];  // mean 1 when the noise has mean 0
      }
    }
    const double trials = 1000.0 * rounds;
    const double band = 4.0 * std::sqrt(expected * (1 - expected) / trials);
    EXPECT_NEAR(static_cast<double>(errors) / trials, expected, band) << c.parameter;
    if (c.kind == ChannelKind::Awgn) {
      EXPECT_NEAR(softSum / trials, 1.0, 4.0 * channel.Sigma() / std::sqrt(trials));
    }
  }
}

// The normal draws against the standard normal: moments, and the chances beyond 1, 2, 3 and
// 4 (the base's tail starts at 3.85), each within 5 standard errors over 4 million draws;
// and against Marsaglia's polar method, the straightforward way, in the same tests.
TEST(NormalTest, DrawsFollowTheStandardNormal) {
  struct Sampler {
    const char* name;
    double (*draw)(Xoshiro256StarStar&);
  };
  const Sampler samplers[] = {{"ziggurat", NextNormal},
                              {"polar", [](Xoshiro256StarStar& random) {
                                 for (;;) {
                                   const double u = 2.0 * random.NextUnit() - 1.0;
                                   const double v = 2.0 * random.NextUnit() - 1.0;
                                   const double s = u * u + v * v;
                                   if (s < 1.0 && s > 0.0) {
                                     return u * std::sqrt(-2.0 * std::log(s) / s);
                                   }
                                 }
                               }}};
  for (const Sampler& sampler : samplers) {
    Xoshiro256StarStar random(12);
    const int draws = 4000000;
    double sum = 0;
    double squares = 0;
    double fourth = 0;
    std::int64_t beyond[5] = {};
    std::int64_t negative = 0;
    for (int k = 0; k < draws; ++k) {
      const double z = sampler.draw(random);
      sum += z;
      squares += z * z;
      fourth += z * z * z * z;
      negative += z < 0;
      for (int t = 1; t <= 4; ++t) {
        beyond[t] += std::fabs(z) > t;
      }
    }
    const double n = draws;
    EXPECT_NEAR(sum / n, 0.0, 5.0 / std::sqrt(n)) << sampler.name;
    EXPECT_NEAR(squares / n, 1.0, 5.0 * std::sqrt(2.0 / n)) << sampler.name;
    EXPECT_NEAR(fourth / n, 3.0, 5.0 * std::sqrt(96.0 / n)) << sampler.name;
    EXPECT_NEAR(negative / n, 0.5, 5.0 * 0.5 / std::sqrt(n)) << sampler.name;
    for (int t = 1; t <= 4; ++t) {
      const double expected = std::erfc(t / std::sqrt(2.0));
      EXPECT_NEAR(beyond[t] / n, expected, 5.0 * std::sqrt(expected * (1 - expected) / n))
          << sampler.name << " beyond " << t;
    }
  }
}

// The channel's draws, on vector lanes, against the same lanes drawn one number at a time:
// equal to the last bit for every count (the lanes' last round partly unused) and over 4
// million draws in calls of 1000 (whose wedges and tails the slow path takes); and those draws
// follow the standard normal as NormalTest checks.
TEST(NormalTest, LaneDrawsOnVectorsEqualThoseLaneByLaneAndAreNormal) {
  for (const int count : {1, 2, 3, 4, 5, 7, 64, 1000, 1023, 1024}) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
      Xoshiro256StarStar vectors(seed);
      Xoshiro256StarStar lanes(seed);
      std::vector<double> a(count);
      std::vector<double> b(count);
      FillNormals(vectors, count, a.data());
      FillNormalsLaneByLane(lanes, count, b.data());
      ASSERT_EQ(a, b) << count << " " << seed;
      ASSERT_EQ(vectors.Next(), lanes.Next());
    }
  }
  const int draws = 4000000;
  std::vector<double> a(draws);
  std::vector<double> b(draws);
  Xoshiro256StarStar vectors(12);
  Xoshiro256StarStar lanes(12);
  for (int at = 0; at < draws; at += 1000) {
    FillNormals(vectors, 1000, a.data() + at);
    FillNormalsLaneByLane(lanes, 1000, b.data() + at);
  }
  ASSERT_EQ(a, b);
  double sum = 0;
  double squares = 0;
  double fourth = 0;
  std::int64_t beyond[5] = {};
  for (const double z : a) {
    sum += z;
    squares += z * z;
    fourth += z * z * z * z;
    for (int t = 1; t <= 4; ++t) {
      beyond[t] += std::fabs(z) > t;
    }
  }
  const double n = draws;
  EXPECT_NEAR(sum / n, 0.0, 5.0 / std::sqrt(n));
  EXPECT_NEAR(squares / n, 1.0, 5.0 * std::sqrt(2.0 / n));
  EXPECT_NEAR(fourth / n, 3.0, 5.0 * std::sqrt(96.0 / n));
  for (int t = 1; t <= 4; ++t) {
    const double expected = std::erfc(t / std::sqrt(2.0));
    EXPECT_NEAR(beyond[t] / n, expected, 5.0 * std::sqrt(expected * (1 - expected) / n)) << t;
  }
}

// BPSK and noise in one pass on vectors against the lane-by-lane draws and the sum written
// out: equal to the last bit, reals and hard decisions, for word lengths around the steps of
// 16 draws and the machine words of 64 bits, at sigmas that flip few and many signs; and over a
// million positions in words of 1024, whose wedges and tails the slow path takes. The
// channel's AWGN is this pass.
TEST(NormalTest, NoisyBpskOnVectorsEqualsTheReference) {
  const auto check = [](std::uint64_t seed, int count, double ebn0Db) {
    Channel channel(ChannelKind::Awgn, ebn0Db, 0.5);
    const double sigma = channel.Sigma();
    Xoshiro256StarStar bits(seed + 1000);
    std::vector<std::uint64_t> sent(16);
    for (auto& word : sent) {
      word = bits.Next();
    }
    Xoshiro256StarStar vectors(seed);
    Xoshiro256StarStar lanes(seed);
    Xoshiro256StarStar channelRandom(seed);
    std::vector<double> a(count);
    std::vector<double> b(count);
    std::vector<double> c(count);
    std::vector<std::uint64_t> hardA(16, ~0ULL);
    std::vector<std::uint64_t> hardB(16, ~0ULL);
    std::vector<std::uint64_t> hardC(16, ~0ULL);
    AddBpskNoise(vectors, count, sent.data(), sigma, 1.0, a.data(), hardA.data());
    AddBpskNoiseLaneByLane(lanes, count, sent.data(), sigma, 1.0, b.data(), hardB.data());
    ASSERT_EQ(a, b) << count << " " << seed;
    ASSERT_EQ(hardA, hardB) << count << " " << seed;
    ASSERT_EQ(vectors.Next(), lanes.Next());
    channel.TransmitPacked(channelRandom, count, sent, hardC, c);
    ASSERT_EQ(c, b) << count << " " << seed;
    ASSERT_EQ(hardC, hardB) << count << " " << seed;
    // The LLRs in the same pass: the reals' products by 2 / sigma^2.
    Xoshiro256StarStar llrRandom(seed);
    channel.TransmitPackedLlrs(llrRandom, count, sent, hardC, c);
    for (int j = 0; j < count; ++j) {
      ASSERT_EQ(c[j], llr::LlrScale(sigma) * b[j]) << count << " " << seed << " " << j;
    }
    ASSERT_EQ(hardC, hardB) << count << " " << seed;
  };
  for (const int count : {1, 2, 15, 16, 17, 63, 64, 65, 100, 1000, 1023, 1024}) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
      check(seed, count, 2.0);
      check(seed, count, -3.0);
    }
  }
  for (std::uint64_t seed = 100; seed < 1100; ++seed) {
    check(seed, 1024, 0.0);
  }
}

TEST(IntervalTest, WilsonBoundsOfPublishedCases) {
  struct Case {
    std::uint64_t successes;
    std::uint64_t trials;
    double low;
    double high;
  };
  const Case cases[] = {{0, 10, 0.0, 0.27753},
                        {5, 10, 0.23659, 0.76341},
                        {10, 10, 0.72247, 1.0},
                        {1, 100, 0.0017674, 0.054495},
                        {0, 0, 0.0, 1.0}};
  for (const Case& c : cases) {
    const Interval interval = WilsonInterval(c.successes, c.trials);
    EXPECT_NEAR(interval.low, c.low, 5e-5) << c.successes << "/" << c.trials;
    EXPECT_NEAR(interval.high, c.high, 5e-5) << c.successes << "/" << c.trials;
  }
}

TEST(CsvTest, HeaderAndRowInTheirColumns) {
  EXPECT_EQ(SimulationCsvHeader(),
            "r,m,n,k,d,t,decoder,channel,param,seed,shard,words,bit_errors,word_errors,"
            "detected_failures,undetected_errors,ber,wer,wer_low,wer_high,us_per_word");
  SimulationRow row;
  row.code = Code{2, 5};
  row.decoder = DecoderKind::SecondType;
  row.channel = ChannelKind::Bsc;
  row.parameter = 0.015;
  row.seed = 18446744073709551615ULL;
  row.shardIndex = 3;
  row.shardCount = 4;
  row.counts = {1000, 64, 10, 7, 3, 0.0025};
  EXPECT_EQ(SimulationCsvRow(row),
            "2,5,32,16,8,3,second-type,bsc,0.015,18446744073709551615,3/4,1000,64,10,7,3,"
            "0.002,0.01,0.00544075,0.0183095,2.500");
  row.channel = ChannelKind::Awgn;
  row.parameter = -1.5;
  row.counts = {};
  EXPECT_EQ(SimulationCsvRow(row),
            "2,5,32,16,8,3,second-type,awgn,-1.5,18446744073709551615,3/4,0,0,0,0,0,0,0,0,1,"
            "0.000");
}

TEST(BlockRunnerTest, CleanChannelGivesNoError) {
  const SimulationSetup setups[] = {
      MakeSetup(2, 6, ChannelKind::Bsc, 0.0, {DecoderKind::Reed, DecoderKind::SecondType}),
      MakeSetup(4, 10, ChannelKind::Bsc, 0.0, {DecoderKind::Reed}),
      MakeSetup(0, 3, ChannelKind::Bsc, 0.0, {DecoderKind::Reed}),
      MakeSetup(2, 9, ChannelKind::Awgn, 60.0, {DecoderKind::SecondType, DecoderKind::Reed})};
  for (const SimulationSetup& setup : setups) {
    const auto counts = RunBlock(setup, 5, 0, 3, 40);
    for (const DecoderCounts& c : counts) {
      EXPECT_EQ(c.words, 40u);
      EXPECT_EQ(c.wordErrors, 0u);
      EXPECT_EQ(c.bitErrors, 0u);
      EXPECT_EQ(c.detectedFailures + c.undetectedErrors, 0u);
    }
  }
}

// Noisy enough that words beyond the radius come in numbers. Reed's votes tie on some; the
// flat votes of m >= 3 never tie, but their levels often agree on a word outside the code,
// which is a failure the receiver sees as well.
TEST(BlockRunnerTest, WordErrorsAreFailuresPlusUndetected) {
  const SimulationSetup setups[] = {
      MakeSetup(2, 5, ChannelKind::Bsc, 0.12, {DecoderKind::Reed, DecoderKind::SecondType}),
      MakeSetup(1, 4, ChannelKind::Bsc, 0.2, {DecoderKind::Reed}),
      MakeSetup(2, 6, ChannelKind::Awgn, 1.0, {DecoderKind::SecondType, DecoderKind::Reed})};
  for (const SimulationSetup& setup : setups) {
    const auto counts = RunBlock(setup, 11, 2, 0, kBlockWords);
    for (int i = 0; i < setup.decoderCount; ++i) {
      const DecoderCounts& c = counts[i];
      EXPECT_EQ(c.words, static_cast<std::uint64_t>(kBlockWords));
      EXPECT_EQ(c.wordErrors, c.detectedFailures + c.undetectedErrors);
      EXPECT_GT(c.detectedFailures, 0u);
      EXPECT_GT(c.undetectedErrors, 0u);
      EXPECT_GE(c.bitErrors, c.wordErrors);
    }
  }
}

// Each one-word block drawn again outside the runner, from its block seed: the runner's
// counts are those of the decoders run on that word by hand, and a word with at most t
// errors is always decoded to the codeword sent.
TEST(BlockRunnerTest, CountsAreThoseOfTheWordDrawnFromItsBlockSeed) {
  struct Case {
    int r;
    int m;
    double p;
    DecoderKind decoder;
  };
  const Case cases[] = {{1, 5, 0.2, DecoderKind::Reed},       {2, 5, 0.1, DecoderKind::Reed},
                        {3, 7, 0.05, DecoderKind::Reed},      {2, 10, 0.125, DecoderKind::Reed},
                        {2, 5, 0.1, DecoderKind::SecondType}, {2, 7, 0.11, DecoderKind::SecondType},
                        {2, 9, 0.12, DecoderKind::SecondType}};
  for (const Case& c : cases) {
    const SimulationSetup setup = MakeSetup(c.r, c.m, ChannelKind::Bsc, c.p, {c.decoder});
    BlockRunner runner(setup);
    const int positions = 1 << c.m;
    const CodeParameters shape = ParametersOf(Code{c.r, c.m});
    RmEncoder encoder(Code{c.r, c.m});
    Channel channel(ChannelKind::Bsc, c.p, 1.0);
    ReedDecoder reed;
    int withinRadius = 0;
    int beyondRadius = 0;
    const int blocks = c.m == 9 ? 40 : 200;
    for (int block = 0; block < blocks; ++block) {
      DecoderCounts got;
      runner.Run(3, 1, block, 1, &got);
      Xoshiro256StarStar random(BlockSeed(3, 1, block));
      std::vector<std::uint8_t> sent(positions), received(positions);
      encoder.Encode(random, sent);
      channel.Transmit(random, positions, sent, received);
      int errors = 0;
      for (int j = 0; j < positions; ++j) {
        errors += sent[j] != received[j];
      }
      (errors <= shape.t ? withinRadius : beyondRadius) += 1;
      ASSERT_EQ(got.words, 1u);
      if (errors <= shape.t) {
        ASSERT_EQ(got.wordErrors, 0u) << "r " << c.r << " m " << c.m << " block " << block;
      }
      // By hand: Reed's decoder, or the screen's loop with a pair table made for this word
      // alone (the runner keeps one table and marks it undecided again for every word).
      bool decoded = false;
      std::vector<std::uint8_t> result = received;
      if (c.decoder == DecoderKind::Reed) {
        decoded = reed.Decode(Code{c.r, c.m}, received);
        if (decoded) {
          std::copy(reed.Decoded().begin(), reed.Decoded().end(), result.begin());
        }
      } else {
        PairDecisionTable table;
        ASSERT_TRUE(table.Create(positions));
        FlatDecoder flats(c.m, received, table);
        decoded = flats.DecideWord(result);
        // A word of the levels outside RM(2,m) (a monomial of degree 3 or more in its
        // polynomial) is a failure.
        PolynomialOfVector polynomial;
        polynomial.Compute(c.m, result);
        for (int p = 0; p < positions && decoded; ++p) {
          decoded = polynomial.Coefficient(p) == 0 || std::popcount(static_cast<unsigned>(p)) <= 2;
        }
      }
      DecoderCounts expected;
      if (!decoded) {
        expected = {1, static_cast<std::uint64_t>(errors), 1, 1, 0, 0};
      } else {
        int wrong = 0;
        for (int j = 0; j < positions; ++j) {
          wrong += result[j] != sent[j];
        }
        expected = {
            1, static_cast<std::uint64_t>(wrong), wrong > 0 ? 1u : 0u, 0, wrong > 0 ? 1u : 0u, 0};
      }
      ASSERT_EQ(got.bitErrors, expected.bitErrors) << "block " << block;
      ASSERT_EQ(got.wordErrors, expected.wordErrors) << "block " << block;
      ASSERT_EQ(got.detectedFailures, expected.detectedFailures) << "block " << block;
      ASSERT_EQ(got.undetectedErrors, expected.undetectedErrors) << "block " << block;
    }
    // The channel's setting puts words on both sides of the radius.
    EXPECT_GT(withinRadius, blocks / 10) << "r " << c.r << " m " << c.m;
    EXPECT_GT(beyondRadius, blocks / 10) << "r " << c.r << " m " << c.m;
  }
}

// A runner told to stop leaves a block at its next batch: Ctrl+C need not wait for a whole
// block of the slowest decoder. Unset, the flag changes nothing.
TEST(BlockRunnerTest, AStopFlagEndsABlockBetweenBatches) {
  const SimulationSetup setup = MakeSetup(2, 6, ChannelKind::Bsc, 0.05, {DecoderKind::SecondType});
  BlockRunner runner(setup);
  std::atomic<bool> stop{false};
  runner.StopWhen(&stop);
  DecoderCounts whole[1];
  runner.Run(3, 0, 1, kBlockWords, whole);
  EXPECT_EQ(whole[0].words, static_cast<std::uint64_t>(kBlockWords));
  EXPECT_EQ(whole[0].bitErrors, RunBlock(setup, 3, 0, 1, kBlockWords)[0].bitErrors);
  stop = true;
  DecoderCounts cut[1];
  runner.Run(3, 0, 1, kBlockWords, cut);
  EXPECT_EQ(cut[0].words, 0u);
}

TEST(BlockRunnerTest, AWordDependsOnlyOnItsBlockAndDecodersShareIt) {
  // A block run alone, or by a runner that ran others before, or next to another decoder,
  // gives the same counts.
  const auto alone =
      RunBlock(MakeSetup(2, 6, ChannelKind::Bsc, 0.08, {DecoderKind::Reed}), 9, 4, 17, kBlockWords);
  BlockRunner busy(
      MakeSetup(2, 6, ChannelKind::Bsc, 0.08, {DecoderKind::SecondType, DecoderKind::Reed}));
  DecoderCounts scratch[2];
  busy.Run(9, 4, 16, kBlockWords, scratch);
  DecoderCounts both[2];
  busy.Run(9, 4, 17, kBlockWords, both);
  EXPECT_EQ(both[1].bitErrors, alone[0].bitErrors);
  EXPECT_EQ(both[1].detectedFailures, alone[0].detectedFailures);
  EXPECT_EQ(both[1].undetectedErrors, alone[0].undetectedErrors);
  // A prefix of a block is the start of the block.
  const auto prefix = RunBlock(MakeSetup(2, 6, ChannelKind::Bsc, 0.08, {DecoderKind::Reed}), 9, 4,
                               17, kBlockWords / 2);
  EXPECT_LE(prefix[0].wordErrors, alone[0].wordErrors);
}

// The numbers a seed draws are part of the tool's results: the page's worker must give the
// same rows. A change to the generator, the encoder or the channel shows here.
TEST(BlockRunnerTest, SeedOneDrawsTheRecordedCounts) {
  const auto bsc =
      RunBlock(MakeSetup(2, 6, ChannelKind::Bsc, 0.1, {DecoderKind::Reed, DecoderKind::SecondType}),
               1, 0, 0, kBlockWords);
  const auto awgn =
      RunBlock(MakeSetup(2, 6, ChannelKind::Awgn, 2.0, {DecoderKind::Reed}), 1, 1, 5, kBlockWords);
  const auto row = [](const DecoderCounts& c) {
    return std::to_string(c.words) + "," + std::to_string(c.bitErrors) + "," +
           std::to_string(c.detectedFailures) + "," + std::to_string(c.undetectedErrors);
  };
  EXPECT_EQ(row(bsc[0]), "256,766,46,17");
  EXPECT_EQ(row(bsc[1]), "256,498,51,0");
  EXPECT_EQ(row(awgn[0]), "256,2808,92,89");
}

}  // namespace
}  // namespace rmcodes
