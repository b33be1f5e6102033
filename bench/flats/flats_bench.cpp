// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "codewords.h"
#include "rmcodes/flats/flat_decoder.h"
#include "flats/reference_flat_levels.h"
#include "rmcodes/flats/second_type_decoder.h"

namespace {

// A codeword of RM(2,m) with errors: a few (a quarter of the radius), as many as the code
// corrects, or a random word. The levels as first written are slowest on the few.
std::vector<std::uint8_t> NoisyWord(int m, int kind) {
  std::mt19937 random(static_cast<unsigned>(m * 10 + kind));
  if (kind == 2) {
    std::vector<std::uint8_t> word(1 << m);
    for (auto& bit : word) {
      bit = random() & 1;
    }
    return word;
  }
  auto word = rmcodes::testing::RandomCodeword(m, 2, random);
  const int radius = (1 << (m - 3)) - 1;
  const int errors = kind == 0 ? radius / 4 : radius;
  for (int e = 0; e < errors; ++e) {
    word[(e * 97 + 5) % word.size()] ^= 1;
  }
  return word;
}

// One word decoded position by position, as the screen does, by Decoder.
template <typename Decoder>
void DecodeWord(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  const auto word = NoisyWord(m, static_cast<int>(state.range(1)));
  for (auto _ : state) {
    rmcodes::PairDecisionTable table;
    table.Create(1 << m);
    Decoder decoder(m, word, table);
    int errors = 0;
    for (int x = 0; x < (1 << m); ++x) {
      errors += decoder.DecidePosition(static_cast<std::int16_t>(x));
    }
    benchmark::DoNotOptimize(errors);
  }
}

// One word by the batch path: no pair table, one object for every word.
void Batch(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  const auto word = NoisyWord(m, static_cast<int>(state.range(1)));
  rmcodes::SecondTypeDecoder decoder;
  for (auto _ : state) {
    benchmark::DoNotOptimize(decoder.Decode(m, word));
    benchmark::DoNotOptimize(decoder.Decoded()[0]);
  }
}

void Reference(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  const auto word = NoisyWord(m, static_cast<int>(state.range(1)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(rmcodes::testing::ReferenceDecode(m, word));
  }
}

// errors: 0 a few, 1 the radius, 2 a random word.
void Words(benchmark::internal::Benchmark* b, int lowestM, int highestM) {
  b->ArgNames({"m", "errors"});
  for (int m = lowestM; m <= highestM; ++m) {
    for (int kind = 0; kind <= 2; ++kind) {
      b->Args({m, kind});
    }
  }
}

// The batch path, the same votes without the pair table; the decoder of the screen, with the votes
// of a direction by transforms; and the levels as first written.
BENCHMARK(Batch)->Apply([](auto* b) { Words(b, 4, 9); }) -> Unit(benchmark::kMicrosecond);
BENCHMARK(DecodeWord<rmcodes::FlatDecoder>)
    ->Name("Transforms")
    ->Apply([](auto* b) { Words(b, 4, 9); }) -> Unit(benchmark::kMillisecond);
BENCHMARK(Reference)->Apply([](auto* b) { Words(b, 4, 7); }) -> Unit(benchmark::kMillisecond);
// At m = 8 and 9 one word takes up to seconds: once is enough to read the ratio.
BENCHMARK(Reference)->Apply([](auto* b) { Words(b, 8, 9); }) -> Unit(benchmark::kMillisecond)
    -> Iterations(1);

}  // namespace
