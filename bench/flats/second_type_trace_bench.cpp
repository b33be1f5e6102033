// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "codewords.h"
#include "rmcodes/flats/second_type_trace.h"

namespace {

// The whole trace of a codeword of RM(2,m) with a few errors: every 2-flat, pair and position.
void TraceSecondType(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  std::mt19937 random(1);
  auto word = rmcodes::testing::RandomCodeword(m, 2, random);
  rmcodes::testing::FlipRandomPositions(word, 3, random);
  for (auto _ : state) {
    benchmark::DoNotOptimize(rmcodes::TraceSecondType(m, word));
  }
}

BENCHMARK(TraceSecondType)->ArgName("m")->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace
