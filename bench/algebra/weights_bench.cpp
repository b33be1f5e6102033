// SPDX-License-Identifier: MIT
// The weight distributions' methods and their targets: RM(3,7) by the split well under a
// second, RM(3,8) under ten minutes on every core; each result checked (the counts sum to 2^k,
// A_w = A_(n-w), A_d is the number of flats, and RM(3,7) is its own dual), and the Gray-code
// walk beside the plain product of each message with G that it replaces.
#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "algebra/plain_weights.h"
#include "rmcodes/algebra/code_matrices.h"
#include "rmcodes/algebra/mac_williams.h"
#include "rmcodes/algebra/weight_distribution.h"

namespace {

using namespace rmcodes;

int Cores() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

// Empty when the distribution passes its checks.
const char* Checked(Code code, const std::vector<BigInteger>& counts) {
  const CodeParameters parameters = ParametersOf(code);
  BigInteger sum;
  for (const BigInteger& count : counts) {
    sum += count;
  }
  if (sum != BigInteger::PowerOfTwo(static_cast<int>(parameters.k))) {
    return "the counts do not sum to 2^k";
  }
  for (std::int64_t w = 0; w <= parameters.n; ++w) {
    if (counts[w] != counts[parameters.n - w]) {
      return "A_w differs from A_(n-w)";
    }
  }
  if (counts[parameters.d] != MinimumWeightCount(code)) {
    return "A_d is not the number of flats";
  }
  if (code.m == 2 * code.r + 1 &&
      MacWilliamsTransform(static_cast<std::int32_t>(parameters.k), counts) != counts) {
    return "a self-dual code's distribution is not its own transform";
  }
  return nullptr;
}

void Weights(benchmark::State& state, Code code, WeightMethod method, int threads) {
  std::vector<BigInteger> counts;
  for (auto _ : state) {
    counts = ComputeWeightDistribution(code, method, threads, {}).counts;
    benchmark::DoNotOptimize(counts.data());
  }
  if (const char* fault = Checked(code, counts)) {
    state.SkipWithError(fault);
  }
  state.counters["threads"] = threads;
}

void BM_SplitRm37(benchmark::State& state) {
  Weights(state, Code{3, 7}, WeightMethod::Split, Cores());
}
BENCHMARK(BM_SplitRm37)->Unit(benchmark::kMillisecond);

void BM_SplitRm38(benchmark::State& state) {
  Weights(state, Code{3, 8}, WeightMethod::Split, Cores());
}
BENCHMARK(BM_SplitRm38)->Unit(benchmark::kSecond)->Iterations(1);

void BM_DualSplitRm48(benchmark::State& state) {
  Weights(state, Code{4, 8}, WeightMethod::DualSplit, Cores());
}
BENCHMARK(BM_DualSplitRm48)->Unit(benchmark::kSecond)->Iterations(1);

// 2^29 codewords of RM(2,7), on one thread and on all; and its closed form.
void BM_EnumerationRm27(benchmark::State& state) {
  Weights(state, Code{2, 7}, WeightMethod::Enumeration, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_EnumerationRm27)->Arg(1)->Arg(Cores())->Unit(benchmark::kMillisecond);

void BM_ClosedFormRm27(benchmark::State& state) {
  Weights(state, Code{2, 7}, WeightMethod::ClosedForm, 1);
}
BENCHMARK(BM_ClosedFormRm27)->Unit(benchmark::kMicrosecond);

// MacWilliams over the most weights a closed form gives: RM(0,10) from RM(9,10).
void BM_MacWilliamsRm010(benchmark::State& state) {
  Weights(state, Code{0, 10}, WeightMethod::DualClosedForm, 1);
}
BENCHMARK(BM_MacWilliamsRm010)->Unit(benchmark::kMillisecond);

// The reference the Gray-code walk replaces: every message times G, for RM(2,5)'s 2^16; and
// the walk of the same code on one thread.
void BM_PlainProductRm25(benchmark::State& state) {
  const CodeMatrix g = GeneratorMatrix(Code{2, 5});
  for (auto _ : state) {
    benchmark::DoNotOptimize(testing::PlainWeights(g).data());
  }
}
BENCHMARK(BM_PlainProductRm25)->Unit(benchmark::kMillisecond);

void BM_GrayWalkRm25(benchmark::State& state) {
  Weights(state, Code{2, 5}, WeightMethod::Enumeration, 1);
}
BENCHMARK(BM_GrayWalkRm25)->Unit(benchmark::kMillisecond);

}  // namespace
