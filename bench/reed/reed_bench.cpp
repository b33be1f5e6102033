// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "codewords.h"
#include "rmcodes/reed/reed_decoder.h"
#include "reed/reference_reed_decoder.h"

namespace {

// A word of RM(r,m) with as many errors as the code corrects.
std::vector<std::uint8_t> NoisyWord(int m, int r) {
  std::mt19937 random(1);
  auto word = rmcodes::testing::RandomCodeword(m, r, random);
  const int radius = ((1 << (m - r)) - 1) / 2;
  for (int e = 0; e < radius; ++e) {
    word[(e * 211 + 17) % word.size()] ^= 1;
  }
  return word;
}

bool DecodeWith(rmcodes::ReedDecoder& decoder, int m, int r,
                const std::vector<std::uint8_t>& word) {
  return decoder.Decode(rmcodes::Code{r, m}, word);
}

bool DecodeWith(rmcodes::testing::ReferenceReedDecoder& decoder, int m, int r,
                const std::vector<std::uint8_t>& word) {
  return decoder.Decode(m, r, word.data());
}

// One word decoded again and again, by the packed decoder or by the one first written.
template <typename Decoder>
void DecodeNoisyWord(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  const int r = static_cast<int>(state.range(1));
  const auto word = NoisyWord(m, r);
  Decoder decoder;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecodeWith(decoder, m, r, word));
    benchmark::DoNotOptimize(decoder.Decoded()[0]);
  }
}

void Codes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"m", "r"});
  b->Args({8, 4});
  for (int r = 1; r <= 4; ++r) {
    b->Args({10, r});
  }
  for (int m = 2; m <= 9; ++m) {  // and m = 10 above
    b->Args({m, 2});
  }
  // Order 0 votes on the constant term alone: nearly all of it is packing and unpacking.
  b->Args({8, 0});
  b->Args({10, 0});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(DecodeNoisyWord<rmcodes::ReedDecoder>)->Name("Packed")->Apply(Codes);
BENCHMARK(DecodeNoisyWord<rmcodes::testing::ReferenceReedDecoder>)->Name("Reference")->Apply(Codes);

}  // namespace
