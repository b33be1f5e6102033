#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "codewords.h"
#include "reed/reed_decoder.h"

namespace {

// One word of RM(r,m) with as many errors as the code corrects, decoded again and again.
void DecodeNoisyWord(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  const int r = static_cast<int>(state.range(1));
  std::mt19937 random(1);
  auto word = rmcodes::testing::RandomCodeword(m, r, random);
  const int radius = ((1 << (m - r)) - 1) / 2;
  for (int e = 0; e < radius; ++e) {
    word[(e * 211 + 17) % word.size()] ^= 1;
  }
  rmcodes::ReedDecoder decoder;
  for (auto _ : state) {
    benchmark::DoNotOptimize(decoder.Decode(m, r, word.data()));
  }
}

BENCHMARK(DecodeNoisyWord)
    ->ArgNames({"m", "r"})
    ->Args({8, 4})
    ->Args({10, 1})
    ->Args({10, 2})
    ->Args({10, 3})
    ->Args({10, 4})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
