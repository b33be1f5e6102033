// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "rmcodes/hadamard/hadamard_decoder.h"
#include "rmcodes/reed/reed_decoder.h"
#include "rmcodes/soft/ensemble_decoder.h"
#include "rmcodes/soft/list_decoder.h"
#include "rmcodes/soft/ml_decoder.h"
#include "rmcodes/soft/recursive_decoder.h"
#include "rmcodes/soft/soft_decoder.h"
#include "rmcodes/soft/soft_reed_decoder.h"
#include "soft/reference_soft_decoders.h"

namespace rmcodes {
namespace {

using Word = std::vector<std::uint8_t>;

std::string Name(Code code) {
  return "RM(" + std::to_string(code.r) + "," + std::to_string(code.m) + ")";
}

// LLRs of three kinds: Gaussian reals; small integers, 0 among them, so that sums and minima
// tie; and +-1, a word of bits.
enum class Kind { Reals, Integers, Signs };

std::vector<double> RandomLlrs(std::mt19937_64& random, int n, Kind kind) {
  std::vector<double> llr(static_cast<std::size_t>(n));
  std::normal_distribution<double> normal(0.3, 1.5);
  std::uniform_int_distribution<int> integer(-3, 4);
  std::bernoulli_distribution coin(0.4);
  for (double& l : llr) {
    switch (kind) {
      case Kind::Reals:
        l = normal(random);
        break;
      case Kind::Integers:
        l = integer(random);
        break;
      case Kind::Signs:
        l = coin(random) ? -1.0 : 1.0;
        break;
    }
  }
  return llr;
}

// The LLRs of a codeword received without noise: each position's sign its bit's, magnitudes
// random.
std::vector<double> NoiseFree(std::mt19937_64& random, const Word& codeword) {
  std::uniform_real_distribution<double> magnitude(0.1, 5.0);
  std::vector<double> llr(codeword.size());
  for (std::size_t j = 0; j < llr.size(); ++j) {
    llr[j] = (codeword[j] != 0 ? -1.0 : 1.0) * magnitude(random);
  }
  return llr;
}

Word RandomCodeword(std::mt19937_64& random, Code code) {
  const unsigned n = 1u << code.m;
  Word word(n);
  for (unsigned s = 0; s < n; ++s) {
    if (std::popcount(s) <= code.r && (random() & 1) != 0) {
      for (unsigned j = 0; j < n; ++j) {
        word[j] ^= (j & s) == s ? 1 : 0;
      }
    }
  }
  return word;
}

Word AsWord(std::span<const std::uint8_t> span) {
  return Word(span.begin(), span.end());
}

std::vector<Code> CodesUpTo(int maxM) {
  std::vector<Code> codes;
  for (int m = 0; m <= maxM; ++m) {
    for (int r = 0; r <= m; ++r) {
      codes.push_back(Code{r, m});
    }
  }
  return codes;
}

// Every code up to m = 10, so that each size of node meets each of its ways: the whole space, the
// repetition, a repetition for v, the whole space for u, and the others.
TEST(RecursiveDecoder, DecidesAsThePlainRecursionOnRandomLlrs) {
  std::mt19937_64 random(1);
  for (const Code code : CodesUpTo(RecursiveDecoder::kMaxVariables)) {
    RecursiveDecoder decoder(code);
    const int n = 1 << code.m;
    for (const Kind kind : {Kind::Reals, Kind::Integers, Kind::Signs}) {
      for (int trial = 0; trial < (code.m <= 6 ? 40 : code.m <= 8 ? 6 : 3); ++trial) {
        const std::vector<double> llr = RandomLlrs(random, n, kind);
        decoder.Decode(llr);
        const Word decoded = AsWord(decoder.Decoded());
        ASSERT_EQ(decoded, reference::RecursiveDecode(code, llr)) << Name(code);
        ASSERT_TRUE(reference::IsCodeword(code, decoded)) << Name(code);
      }
    }
  }
}

TEST(RecursiveDecoder, ZeroLlrsDecideZero) {
  RecursiveDecoder decoder(Code{2, 5});
  decoder.Decode(std::vector<double>(32, 0.0));
  EXPECT_EQ(AsWord(decoder.Decoded()), Word(32, 0));
  decoder.Decode(std::vector<double>(32, -0.0));
  EXPECT_EQ(AsWord(decoder.Decoded()), Word(32, 0));
}

// Every soft decoder of every code it takes, m <= 7 (ml within its range): the codeword sent
// comes back when there is no noise, and on random LLRs the result is a codeword or nothing.
TEST(SoftDecoders, ReturnTheCodewordSentWithoutNoiseAndCodewordsAlways) {
  std::mt19937_64 random(2);
  const std::vector<SoftChoice> choices = {
      {SoftDecoderKind::SoftReed, 0}, {SoftDecoderKind::Recursive, 0}, {SoftDecoderKind::List, 1},
      {SoftDecoderKind::List, 8},     {SoftDecoderKind::List, 32},     {SoftDecoderKind::Ml, 0}};
  for (const Code code : CodesUpTo(7)) {
    for (const SoftChoice choice : choices) {
      if (!SoftRangeFault(choice, code).empty()) {
        continue;
      }
      SoftDecoder decoder(choice, code);
      const std::string what = SoftDecoderName(choice) + " " + Name(code);
      for (int trial = 0; trial < 5; ++trial) {
        const Word sent = RandomCodeword(random, code);
        ASSERT_TRUE(decoder.Decode(NoiseFree(random, sent))) << what;
        ASSERT_EQ(AsWord(decoder.Decoded()), sent) << what;
        ASSERT_TRUE(decoder.DecodeBits(sent)) << what;
        ASSERT_EQ(AsWord(decoder.Decoded()), sent) << what;
        if (decoder.Decode(RandomLlrs(random, 1 << code.m, Kind::Reals))) {
          ASSERT_TRUE(reference::IsCodeword(code, AsWord(decoder.Decoded()))) << what;
        }
      }
    }
  }
}

// Maximum likelihood by the cosets, and the list decoder holding the whole code, against the
// correlation of every codeword: the same word, and the same ties (integer LLRs tie often).
TEST(SoftDecoders, MlAndAFullListEqualBruteForce) {
  std::mt19937_64 random(3);
  for (const Code code : CodesUpTo(6)) {
    const std::int64_t k = ParametersOf(code).k;
    if (k > 16) {
      continue;
    }
    const auto codewords = reference::AllCodewords(code);
    std::optional<MlDecoder> ml;
    if (MlRangeFault(code).empty()) {
      ml.emplace(code);
    }
    std::optional<ListDecoder> list;
    if (k <= 10) {
      list.emplace(code, 1 << k);
    }
    for (const Kind kind : {Kind::Reals, Kind::Integers}) {
      for (int trial = 0; trial < (k <= 10 ? 30 : 4); ++trial) {
        const std::vector<double> llr = RandomLlrs(random, 1 << code.m, kind);
        const auto expected = reference::BruteForceMl(codewords, llr);
        if (ml) {
          const bool decoded = ml->Decode(llr);
          ASSERT_EQ(decoded, expected.has_value()) << "ml " << Name(code);
          if (decoded) {
            ASSERT_EQ(AsWord(ml->Decoded()), *expected) << "ml " << Name(code);
          }
        }
        if (list) {
          const bool decoded = list->Decode(llr);
          ASSERT_EQ(list->ListLength(), 1 << k) << Name(code);
          ASSERT_EQ(decoded, expected.has_value()) << "list " << Name(code);
          if (decoded) {
            ASSERT_EQ(AsWord(list->Decoded()), *expected) << "list " << Name(code);
          }
        }
      }
    }
  }
}

// Past the reach of brute force, maximum likelihood against the plain search of the cosets, whose
// sums are the decoder's: the same word and the same ties on words of every kind (signs and
// small integers tie often).
TEST(MlDecoder, DecidesAsThePlainCosetSearch) {
  std::mt19937_64 random(9);
  struct Case {
    Code code;
    int words;
  };
  for (const Case c : {Case{Code{2, 5}, 300}, Case{Code{2, 6}, 100}, Case{Code{3, 5}, 1}}) {
    MlDecoder ml(c.code);
    for (const Kind kind : {Kind::Reals, Kind::Integers, Kind::Signs}) {
      int ties = 0;
      for (int trial = 0; trial < c.words; ++trial) {
        const std::vector<double> llr = RandomLlrs(random, 1 << c.code.m, kind);
        const auto expected = reference::CosetSearchMl(c.code, llr);
        const bool decoded = ml.Decode(llr);
        ASSERT_EQ(decoded, expected.has_value()) << Name(c.code) << " word " << trial;
        if (decoded) {
          ASSERT_EQ(AsWord(ml.Decoded()), *expected) << Name(c.code) << " word " << trial;
        }
        ties += decoded ? 0 : 1;
      }
      // The ties are there to be checked: with +-1 most words have several nearest codewords.
      if (kind == Kind::Signs && c.words >= 100) {
        EXPECT_GT(ties, 0) << Name(c.code);
      }
    }
    // LLRs of 0 tie every codeword with every other.
    EXPECT_FALSE(ml.Decode(std::vector<double>(std::size_t{1} << c.code.m, 0.0))) << Name(c.code);
    EXPECT_EQ(ml.Correlation(), 0.0) << Name(c.code);
  }
}

// The ensemble of one is the recursion; a larger one never correlates worse than it, since its
// first map is the identity.
TEST(EnsembleDecoder, OfOneDecidesAsTheRecursionAndMoreNeverWorse) {
  std::mt19937_64 random(6);
  for (const Code code : {Code{1, 4}, Code{2, 5}, Code{2, 6}, Code{3, 7}, Code{3, 10}}) {
    EnsembleDecoder one(code, 1);
    EnsembleDecoder eight(code, 8);
    RecursiveDecoder recursive(code);
    for (const Kind kind : {Kind::Reals, Kind::Integers}) {
      for (int trial = 0; trial < 10; ++trial) {
        const std::vector<double> llr = RandomLlrs(random, 1 << code.m, kind);
        one.Decode(llr);
        recursive.Decode(llr);
        ASSERT_EQ(AsWord(one.Decoded()), AsWord(recursive.Decoded())) << Name(code);
        eight.Decode(llr);
        const auto correlation = [&](std::span<const std::uint8_t> word) {
          double sum = 0;
          for (std::size_t j = 0; j < llr.size(); ++j) {
            sum += word[j] != 0 ? -llr[j] : llr[j];
          }
          return sum;
        };
        ASSERT_GE(correlation(eight.Decoded()), correlation(recursive.Decoded())) << Name(code);
        ASSERT_TRUE(reference::IsCodeword(code, AsWord(eight.Decoded()))) << Name(code);
      }
    }
  }
}

// An ensemble of one list is the list decoder, ties included; an ensemble of lists of one path
// is the ensemble of recursive decoders; and either by name through SoftDecoder.
TEST(EnsembleDecoder, OfOneListIsTheListAndOfOnePathTheRecursiveEnsemble) {
  std::mt19937_64 random(8);
  for (const Code code :
       {Code{1, 4}, Code{2, 5}, Code{3, 6}, Code{2, 7}, Code{4, 8}, Code{3, 10}}) {
    for (const int size : {1, 4, 32}) {
      SoftDecoder ofOne({SoftDecoderKind::Ensemble, 1, size}, code);
      SoftDecoder list({SoftDecoderKind::List, size}, code);
      const std::string what = "list:" + std::to_string(size) + " " + Name(code);
      for (const Kind kind : {Kind::Reals, Kind::Integers, Kind::Signs}) {
        for (int trial = 0; trial < 6; ++trial) {
          const std::vector<double> llr = RandomLlrs(random, 1 << code.m, kind);
          const bool decoded = list.Decode(llr);
          ASSERT_EQ(ofOne.Decode(llr), decoded) << what;
          if (decoded) {
            ASSERT_EQ(AsWord(ofOne.Decoded()), AsWord(list.Decoded())) << what;
          }
        }
      }
    }
    for (const int size : {2, 8}) {
      SoftDecoder ofPaths({SoftDecoderKind::Ensemble, size, 1}, code);
      EnsembleDecoder recursive(code, size);
      for (const Kind kind : {Kind::Reals, Kind::Integers, Kind::Signs}) {
        for (int trial = 0; trial < 6; ++trial) {
          const std::vector<double> llr = RandomLlrs(random, 1 << code.m, kind);
          ASSERT_TRUE(recursive.Decode(llr));
          ASSERT_TRUE(ofPaths.Decode(llr)) << Name(code);
          ASSERT_EQ(AsWord(ofPaths.Decoded()), AsWord(recursive.Decoded())) << Name(code);
        }
      }
    }
  }
}

TEST(ListDecoder, OfOnePathDecidesAsTheRecursion) {
  std::mt19937_64 random(4);
  std::vector<Code> codes = CodesUpTo(7);
  codes.push_back(Code{3, 10});
  for (const Code code : codes) {
    ListDecoder list(code, 1);
    RecursiveDecoder recursive(code);
    for (const Kind kind : {Kind::Reals, Kind::Integers, Kind::Signs}) {
      for (int trial = 0; trial < 10; ++trial) {
        const std::vector<double> llr = RandomLlrs(random, 1 << code.m, kind);
        ASSERT_TRUE(list.Decode(llr));
        recursive.Decode(llr);
        ASSERT_EQ(AsWord(list.Decoded()), AsWord(recursive.Decoded())) << Name(code);
      }
    }
  }
}

// The list decoder against the plain one: the same list in the same order, the same metrics to
// the last bit, the same choice and the same ties (so the same trace), on every kind of LLRs.
// Every code up to m = 8 and a few longer; a list of 1024 where the plain one is quick enough.
TEST(ListDecoder, KeepsThePlainListDecodersList) {
  std::mt19937_64 random(7);
  struct Case {
    std::vector<Code> codes;
    std::vector<int> sizes;
    int trials;
  };
  const std::vector<Case> cases = {
      {CodesUpTo(6), {1, 2, 4, 8, 32}, 20},
      {{Code{1, 5}, Code{2, 5}, Code{2, 6}, Code{3, 6}, Code{4, 6}}, {1024}, 3},
      {{Code{0, 7}, Code{1, 7}, Code{2, 7}, Code{3, 7}, Code{4, 7}, Code{5, 7}, Code{6, 7},
        Code{7, 7}, Code{0, 8}, Code{1, 8}, Code{2, 8}, Code{3, 8}, Code{4, 8}, Code{5, 8},
        Code{6, 8}, Code{7, 8}, Code{8, 8}},
       {1, 2, 4, 8, 32},
       4},
      {{Code{2, 9}, Code{4, 9}, Code{3, 10}, Code{6, 10}}, {1, 8, 32}, 2},
  };
  for (const Case& c : cases) {
    for (const Code code : c.codes) {
      for (const int size : c.sizes) {
        ListDecoder list(code, size);
        const std::string what = "list:" + std::to_string(size) + " " + Name(code);
        for (const Kind kind : {Kind::Reals, Kind::Integers, Kind::Signs}) {
          for (int trial = 0; trial < c.trials; ++trial) {
            const std::vector<double> llr = RandomLlrs(random, 1 << code.m, kind);
            const reference::ListResult expected = reference::ListDecode(code, size, llr);
            ASSERT_EQ(list.Decode(llr), !expected.tied) << what;
            ASSERT_EQ(list.ListLength(), static_cast<int>(expected.words.size())) << what;
            for (int i = 0; i < list.ListLength(); ++i) {
              ASSERT_EQ(AsWord(list.ListWord(i)), expected.words[i]) << what << " word " << i;
              ASSERT_EQ(list.ListMetric(i), expected.metrics[i]) << what << " word " << i;
            }
            ASSERT_EQ(list.Chosen(), expected.chosen) << what;
          }
        }
      }
    }
  }
}

// With every weight 1 the weighted votes count as Reed's do: the same words, the same ties.
TEST(SoftReedDecoder, OnSignsDecidesAsReed) {
  std::mt19937_64 random(5);
  for (const Code code : CodesUpTo(8)) {
    SoftReedDecoder soft(code);
    ReedDecoder hard;
    const int n = 1 << code.m;
    for (int trial = 0; trial < 20; ++trial) {
      const std::vector<double> llr = RandomLlrs(random, n, Kind::Signs);
      Word bits(static_cast<std::size_t>(n));
      for (int j = 0; j < n; ++j) {
        bits[j] = llr[j] < 0 ? 1 : 0;
      }
      const bool decoded = soft.Decode(llr);
      ASSERT_EQ(decoded, hard.Decode(code, bits)) << Name(code);
      if (decoded) {
        ASSERT_EQ(AsWord(soft.Decoded()), AsWord(hard.Decoded())) << Name(code);
      }
    }
  }
}

TEST(SoftReedDecoder, AnEvenWeightedVoteIsATie) {
  // RM(1,2): the check sums of v1 weigh min(3, 1) = 1 for one parity and min(2, 1) = 1 for
  // the other.
  SoftReedDecoder decoder(Code{1, 2});
  EXPECT_FALSE(decoder.Decode(std::vector<double>{3, 1, -2, 1}));
  EXPECT_FALSE(decoder.Decode(std::vector<double>(4, 0.0)));
  // The constant of RM(0,1): 2 for 0 against 2 for 1.
  SoftReedDecoder repetition(Code{0, 1});
  EXPECT_FALSE(repetition.Decode(std::vector<double>{2, -2}));
  EXPECT_TRUE(repetition.Decode(std::vector<double>{2, -1.5}));
  EXPECT_EQ(AsWord(repetition.Decoded()), (Word{0, 0}));
}

// The tie rule on decimal LLRs. Tenths of an LLR: as decimal reals (k / 10.0 is the double
// read from the text), scaled by 10 (integers, whose sums are exact) and by 0.1. Equal real
// scores round apart in the decimals, differently in each decoder's order of additions: the
// decision must not hang on that. Every decoder with a tie rule decides alike at the three
// scales, and the exact ones (ml, a list of the whole code, an ensemble of such lists) as brute
// force on the integers. (The recursion alone, recursive, list:1 and ensembles of them, decides
// an L of exactly 0 as 0, by its sign: a real 0 rounded to +-1e-16 goes either way.)
struct TenthsCase {
  Code code;
  std::vector<int> tenths;
};

std::vector<double> FromTenths(const std::vector<int>& tenths, double divisor) {
  std::vector<double> llr;
  for (const int t : tenths) {
    llr.push_back(t / divisor);
  }
  return llr;
}

// A decoder's answer: the word, or nothing on a tie.
template <typename Decode, typename Decoded>
std::optional<Word> Answer(Decode decode, Decoded decoded) {
  if (!decode()) {
    return std::nullopt;
  }
  return AsWord(decoded());
}

void ExpectScaleFreeAndExact(const TenthsCase& c, const std::string& what) {
  const Code code = c.code;
  const int k = static_cast<int>(ParametersOf(code).k);
  const std::vector<double> integers = FromTenths(c.tenths, 1);
  const auto exact = reference::BruteForceMl(reference::AllCodewords(code), integers);
  const std::vector<SoftChoice> choices = {{SoftDecoderKind::SoftReed, 0},
                                           {SoftDecoderKind::List, 1 << k},
                                           {SoftDecoderKind::Ensemble, 4, 1 << k},
                                           {SoftDecoderKind::Ml, 0}};
  for (const SoftChoice choice : choices) {
    const bool isExact = choice.kind == SoftDecoderKind::Ml ||
                         (choice.kind == SoftDecoderKind::List && choice.parameter == 1 << k) ||
                         choice.listSize == 1 << k;
    SoftDecoder decoder(choice, code);
    const std::string name = SoftDecoderName(choice) + " " + Name(code) + " " + what;
    const auto answer = [&](const std::vector<double>& llr) {
      return Answer([&] { return decoder.Decode(llr); }, [&] { return decoder.Decoded(); });
    };
    const auto onIntegers = answer(integers);
    for (const double divisor : {10.0, 100.0}) {
      EXPECT_EQ(answer(FromTenths(c.tenths, divisor)), onIntegers) << name << " / " << divisor;
    }
    if (isExact) {
      EXPECT_EQ(onIntegers, exact) << name;
    }
  }
  if (code.r == 1) {
    HadamardDecoder hadamard;
    const auto answer = [&](const std::vector<double>& llr) {
      return Answer([&] { return hadamard.DecodeSoft(code.m, llr); },
                    [&] { return hadamard.Decoded(); });
    };
    const auto onIntegers = answer(integers);
    EXPECT_EQ(onIntegers, exact) << "hadamard " << what;
    for (const double divisor : {10.0, 100.0}) {
      EXPECT_EQ(answer(FromTenths(c.tenths, divisor)), onIntegers)
          << "hadamard " << what << " / " << divisor;
    }
  }
}

TEST(SoftDecoders, TiesOfDecimalLlrsDoNotHangOnRounding) {
  const std::vector<TenthsCase> cases = {
      // 01101001 and 00001111 both correlate 7 (0.9 + 0.3 = 0.4 + 0.8).
      {Code{1, 3}, {12, -4, 9, 21, -15, -3, 8, -22}},
      // The weighted vote of the constant is even.
      {Code{1, 3}, {-5, 12, -19, 22, -7, -13, 4, 24}},
      {Code{1, 3}, {25, -25, -5, -6, 2, 9, -19, -18}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ExpectScaleFreeAndExact(cases[i], "case " + std::to_string(i));
  }
  EXPECT_FALSE(
      reference::BruteForceMl(reference::AllCodewords(Code{1, 3}), FromTenths(cases[0].tenths, 10))
          .has_value());
  // Random one-decimal words, where equal real correlations are frequent.
  std::mt19937_64 random(26);
  std::uniform_int_distribution<int> tenth(-25, 25);
  for (const Code code : {Code{1, 3}, Code{2, 3}, Code{1, 4}}) {
    for (int trial = 0; trial < 200; ++trial) {
      TenthsCase c{code, std::vector<int>(std::size_t{1} << code.m)};
      for (int& t : c.tenths) {
        t = tenth(random);
      }
      ExpectScaleFreeAndExact(c, "trial " + std::to_string(trial));
    }
  }
}

TEST(SoftDecoderNames, ReadBackAndRefuseOthers) {
  for (const SoftChoice choice : std::vector<SoftChoice>{{SoftDecoderKind::SoftReed, 0},
                                                         {SoftDecoderKind::Recursive, 0},
                                                         {SoftDecoderKind::Ml, 0},
                                                         {SoftDecoderKind::List, 1},
                                                         {SoftDecoderKind::List, 1024},
                                                         {SoftDecoderKind::Ensemble, 1},
                                                         {SoftDecoderKind::Ensemble, 64},
                                                         {SoftDecoderKind::Ensemble, 1, 1},
                                                         {SoftDecoderKind::Ensemble, 8, 4},
                                                         {SoftDecoderKind::Ensemble, 64, 1024}}) {
    SoftChoice read;
    ASSERT_TRUE(SoftDecoderFromName(SoftDecoderName(choice), read)) << SoftDecoderName(choice);
    EXPECT_EQ(read, choice);
  }
  for (const char* name : {"list:",
                           "list:0",
                           "list:3",
                           "list:2048",
                           "list:08",
                           "list:+8",
                           "list:8 ",
                           "list8",
                           "soft",
                           "ensemble:128",
                           "ensemble:3",
                           "ensemble:3/list:8",
                           "ensemble:8/list:3",
                           "list:8/ensemble:8",
                           "ensemble:128/list:8",
                           "ensemble:8/list:2048",
                           "ensemble:8/list:",
                           "ensemble:8/",
                           "ensemble:8//list:8",
                           "ensemble:8/list:08",
                           "ensemble:/list:8",
                           "ensemble:8/ensemble:8",
                           "list:8/list:8"}) {
    SoftChoice read;
    EXPECT_FALSE(SoftDecoderFromName(name, read)) << name;
  }
  for (const Code code : {Code{2, 6}, Code{3, 5}, Code{4, 4}, Code{1, 10}, Code{0, 10}}) {
    EXPECT_EQ(MlRangeFault(code), "") << Name(code);
  }
  for (const Code code : {Code{2, 7}, Code{3, 6}, Code{2, 11}}) {
    EXPECT_NE(MlRangeFault(code), "") << Name(code);
  }
}

}  // namespace
}  // namespace rmcodes
