// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "hadamard/exhaustive_rm1_decoder.h"
#include "rmcodes/hadamard/hadamard_decoder.h"

namespace {

// A codeword of RM(1,m) sent as +1/-1 with Gaussian noise: the soft word, and its signs as the
// hard one.
struct NoisyWord {
  // Both vectors hold 2^m entries in position order, and hard[i] is 1 exactly when soft[i] is
  // negative.
  std::vector<std::uint8_t> hard;
  std::vector<double> soft;
};

NoisyWord MakeNoisyWord(int m) {
  // The fixed seed gives every benchmark in this binary the same word for a given m, so their
  // times compare like with like.
  std::mt19937 random(1);
  // With a deviation of 1.5 against an amplitude of 1, about one hard bit in four comes out wrong.
  std::normal_distribution<double> noise(0.0, 1.5);
  const rmcodes::AffineFunction sent{1, static_cast<unsigned>(random() % (1u << m))};
  std::vector<std::uint8_t> codeword(1 << m);
  rmcodes::AffineTruthVector(m, sent, codeword);
  NoisyWord word;
  for (const std::uint8_t bit : codeword) {
    // Bit 0 is sent as +1 and bit 1 as -1: a 1 with noise +1.3 arrives as 0.3, and its hard bit
    // becomes 0.
    word.soft.push_back((bit ? -1.0 : 1.0) + noise(random));
    word.hard.push_back(word.soft.back() < 0 ? 1 : 0);
  }
  return word;
}

void TransformHard(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  const auto word = MakeNoisyWord(m);
  // Built outside the loop, so its construction is not timed and one object serves all iterations.
  rmcodes::HadamardDecoder decoder;
  for (auto _ : state) {
    benchmark::DoNotOptimize(decoder.DecodeHard(m, word.hard));
    benchmark::DoNotOptimize(decoder.Decoded()[0]);
  }
}

void TransformSoft(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  const auto word = MakeNoisyWord(m);
  rmcodes::HadamardDecoder decoder;
  for (auto _ : state) {
    benchmark::DoNotOptimize(decoder.DecodeSoft(m, word.soft));
    benchmark::DoNotOptimize(decoder.Decoded()[0]);
  }
}

// The reference: every one of the 2^(m+1) codewords tried.
void ExhaustiveHard(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  const auto word = MakeNoisyWord(m);
  for (auto _ : state) {
    // A bare pointer carries no length, so the word must hold the 2^m entries that m implies.
    benchmark::DoNotOptimize(rmcodes::testing::ExhaustiveDecodeHard(m, word.hard.data()));
  }
}

void ExhaustiveSoft(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  const auto word = MakeNoisyWord(m);
  for (auto _ : state) {
    benchmark::DoNotOptimize(rmcodes::testing::ExhaustiveDecodeSoft(m, word.soft.data()));
  }
}

// All four run at 64 and 1024 positions, so their rows pair up.
BENCHMARK(TransformHard)->ArgName("m")->Arg(6)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(TransformSoft)->ArgName("m")->Arg(6)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(ExhaustiveHard)->ArgName("m")->Arg(6)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(ExhaustiveSoft)->ArgName("m")->Arg(6)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
