// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "codewords.h"
#include "rmcodes/reed/reed_trace.h"

namespace {

// The trace of a codeword of RM(r,10) with a few errors: every check sum of every degree.
void TraceReed(benchmark::State& state) {
  const int m = 10;
  const int r = static_cast<int>(state.range(0));
  std::mt19937 random(1);
  auto word = rmcodes::testing::RandomCodeword(m, r, random);
  rmcodes::testing::FlipRandomPositions(word, 3, random);
  for (auto _ : state) {
    benchmark::DoNotOptimize(rmcodes::TraceReed(rmcodes::Code{r, m}, word));
  }
}

BENCHMARK(TraceReed)->ArgName("r")->Arg(1)->Arg(4)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace
