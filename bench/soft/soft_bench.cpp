// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "rmcodes/decoding/word_decoder.h"
#include "rmcodes/params/code.h"
#include "rmcodes/sim/block_runner.h"
#include "rmcodes/sim/channel.h"
#include "rmcodes/sim/normal_sampler.h"
#include "rmcodes/sim/rm_encoder.h"
#include "rmcodes/soft/llr.h"
#include "rmcodes/soft/soft_decoder.h"
#include "soft/reference_soft_decoders.h"

namespace {

using namespace rmcodes;

constexpr int kWords = 64;
// Enough words that they no longer stay in the caches between two visits (8 MB at m = 10): each
// word comes from memory, as it does for a simulation's decoder.
constexpr int kDistinctWords = 1024;

// `words` received words of RM(r,m) as LLRs, sent over AWGN at ebn0 dB.
std::vector<double> ReceivedLlrs(Code code, double ebn0, int words = kWords) {
  const int n = 1 << code.m;
  const CodeParameters parameters = ParametersOf(code);
  const double rate = static_cast<double>(parameters.k) / static_cast<double>(parameters.n);
  Xoshiro256StarStar random(1);
  RmEncoder encoder(code);
  Channel channel(ChannelKind::Awgn, ebn0, rate);
  std::vector<double> llrs(static_cast<std::size_t>(words) * n);
  std::vector<std::uint64_t> sent((n + 63) / 64);
  std::vector<std::uint64_t> hard(sent.size());
  for (int w = 0; w < words; ++w) {
    double* word = llrs.data() + static_cast<std::size_t>(w) * n;
    encoder.EncodePacked(random, sent);
    channel.TransmitPacked(random, n, sent, hard, std::span(word, static_cast<std::size_t>(n)));
    for (int j = 0; j < n; ++j) {
      word[j] *= llr::LlrScale(channel.Sigma());
    }
  }
  return llrs;
}

// A soft decoder alone on `words` words of LLRs, cycled through.
void DecodeCycling(benchmark::State& state, int words) {
  const SoftChoice choice{static_cast<SoftDecoderKind>(state.range(0)),
                          static_cast<int>(state.range(1))};
  const Code code{static_cast<int>(state.range(2)), static_cast<int>(state.range(3))};
  const int n = 1 << code.m;
  const std::vector<double> llrs = ReceivedLlrs(code, 2.5, words);
  SoftDecoder decoder(choice, code);
  int w = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        decoder.Decode(std::span(llrs.data() + static_cast<std::size_t>(w) * n, n)));
    w = (w + 1) % words;
  }
  state.SetItemsProcessed(state.iterations());
}

// A soft decoder alone on LLRs: arguments the kind (SoftDecoderKind), its parameter, r, m.
// kWords words, which at m = 10 (8 KB each) mostly stay in the caches.
void SoftDecoderAlone(benchmark::State& state) {
  DecodeCycling(state, kWords);
}

// The same on a block's worth of distinct words (2 MB at m = 10), as a simulation's decoder
// meets its input: the fair measure to hold SimulationBlock against.
void SoftDecoderAloneOnABlock(benchmark::State& state) {
  DecodeCycling(state, kBlockWords);
}

// The same on kDistinctWords words, none of them in the caches when it is decoded.
void SoftDecoderDistinctWords(benchmark::State& state) {
  DecodeCycling(state, kDistinctWords);
}

// A plain reference decoder on the bench's words in turn, each copied into the vector it takes.
template <typename Decode>
void CycleReference(benchmark::State& state, Code code, Decode decode) {
  const int n = 1 << code.m;
  const std::vector<double> llrs = ReceivedLlrs(code, 2.5);
  int w = 0;
  for (auto _ : state) {
    const std::vector<double> word(llrs.begin() + static_cast<std::ptrdiff_t>(w) * n,
                                   llrs.begin() + static_cast<std::ptrdiff_t>(w + 1) * n);
    benchmark::DoNotOptimize(decode(word));
    w = (w + 1) % kWords;
  }
  state.SetItemsProcessed(state.iterations());
}

// The plain recursion the fast one is checked against, for scale.
void ReferenceRecursion(benchmark::State& state) {
  const Code code{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  CycleReference(state, code, [&](const std::vector<double>& word) {
    return reference::RecursiveDecode(code, word);
  });
}

// The plain search of the cosets that ml is checked against, for scale.
void ReferenceMlSearch(benchmark::State& state) {
  const Code code{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  CycleReference(state, code, [&](const std::vector<double>& word) {
    return reference::CosetSearchMl(code, word);
  });
}

// The plain list decoder the fast one is checked against, for scale: arguments L, r, m.
void ReferenceList(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const Code code{static_cast<int>(state.range(1)), static_cast<int>(state.range(2))};
  CycleReference(state, code, [&](const std::vector<double>& word) {
    return reference::ListDecode(code, size, word);
  });
}
BENCHMARK(ReferenceList)->ArgNames({"L", "r", "m"})->Args({8, 3, 10});

constexpr int kRecursive = static_cast<int>(SoftDecoderKind::Recursive);
constexpr int kList = static_cast<int>(SoftDecoderKind::List);
constexpr int kMl = static_cast<int>(SoftDecoderKind::Ml);
constexpr int kSoftReed = static_cast<int>(SoftDecoderKind::SoftReed);
constexpr int kEnsemble = static_cast<int>(SoftDecoderKind::Ensemble);

BENCHMARK(SoftDecoderAlone)
    ->ArgNames({"kind", "L", "r", "m"})
    ->Args({kRecursive, 0, 2, 10})
    ->Args({kRecursive, 0, 3, 10})
    ->Args({kRecursive, 0, 4, 10})
    ->Args({kRecursive, 0, 5, 10})
    ->Args({kList, 8, 3, 10})
    ->Args({kList, 32, 3, 10})
    ->Args({kList, 8, 2, 6})
    ->Args({kList, 8, 4, 8})
    ->Args({kMl, 0, 2, 5})
    ->Args({kMl, 0, 3, 5})
    ->Args({kMl, 0, 2, 6})
    ->Args({kSoftReed, 0, 3, 10})
    ->Args({kEnsemble, 8, 3, 10});
BENCHMARK(SoftDecoderAloneOnABlock)
    ->ArgNames({"kind", "L", "r", "m"})
    ->Args({kRecursive, 0, 3, 10})
    ->Args({kList, 8, 3, 10});
BENCHMARK(SoftDecoderDistinctWords)
    ->ArgNames({"kind", "L", "r", "m"})
    ->Args({kRecursive, 0, 2, 10})
    ->Args({kRecursive, 0, 3, 10})
    ->Args({kRecursive, 0, 4, 10})
    ->Args({kRecursive, 0, 5, 10})
    ->Args({kList, 8, 3, 10});
BENCHMARK(ReferenceRecursion)->ArgNames({"r", "m"})->Args({3, 10});
BENCHMARK(ReferenceMlSearch)->ArgNames({"r", "m"})->Args({2, 6});

// The AWGN channel alone: one word of 1024 positions, its reals and hard decisions.
void AwgnChannel(benchmark::State& state) {
  Xoshiro256StarStar random(1);
  Channel channel(ChannelKind::Awgn, 2.0, 0.5);
  std::vector<std::uint64_t> sent(16, 0x5a5a5a5a5a5a5a5aULL);
  std::vector<std::uint64_t> hard(16);
  std::vector<double> soft(1024);
  for (auto _ : state) {
    channel.TransmitPacked(random, 1024, sent, hard, soft);
    benchmark::DoNotOptimize(soft.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(AwgnChannel);

// One block of a simulation with a soft decoder, channel and encoder included, against the
// decoder alone above (per word: the time divided by kBlockWords).
void SimulationBlock(benchmark::State& state) {
  const SoftChoice choice{static_cast<SoftDecoderKind>(state.range(0)),
                          static_cast<int>(state.range(1))};
  SimulationSetup setup;
  setup.code = Code{static_cast<int>(state.range(2)), static_cast<int>(state.range(3))};
  setup.channel = ChannelKind::Awgn;
  setup.parameter = 2.5;
  setup.decoders[0] = KindOfSoft(choice);
  setup.decoderCount = 1;
  BlockRunner runner(setup);
  std::uint64_t block = 0;
  for (auto _ : state) {
    DecoderCounts counts;
    runner.Run(1, 0, block++, kBlockWords, &counts);
    benchmark::DoNotOptimize(counts);
  }
  state.SetItemsProcessed(state.iterations() * kBlockWords);
}
BENCHMARK(SimulationBlock)
    ->ArgNames({"kind", "L", "r", "m"})
    ->Args({kRecursive, 0, 3, 10})
    ->Args({kList, 8, 3, 10});

}  // namespace
