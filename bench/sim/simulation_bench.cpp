// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "rmcodes/decoding/word_decoder.h"
#include "rmcodes/sim/point_runner.h"
#include "rmcodes/reed/reed_decoder.h"
#include "rmcodes/sim/block_runner.h"
#include "rmcodes/sim/channel.h"
#include "rmcodes/sim/rm_encoder.h"

namespace {

using rmcodes::BlockRunner;
using rmcodes::ChannelKind;
using rmcodes::DecoderKind;
using rmcodes::kBlockWords;

// Every decoder at its largest m, over a BSC that puts most words within the radius.
constexpr double kCrossover = 0.03;

// A block of received words as the simulation draws them (bits, 64 positions to a machine
// word), for timing the decoder alone.
std::vector<std::uint64_t> ReceivedWords(int r, int m) {
  const int words = rmcodes::packed::WordsOfVariables(m);
  std::vector<std::uint64_t> received(static_cast<std::size_t>(kBlockWords) * words);
  std::vector<std::uint64_t> sent(words);
  rmcodes::Xoshiro256StarStar random(1);
  rmcodes::RmEncoder encoder(rmcodes::Code{r, m});
  rmcodes::Channel channel(ChannelKind::Bsc, kCrossover, 1.0);
  for (int w = 0; w < kBlockWords; ++w) {
    encoder.EncodePacked(random, sent);
    channel.TransmitPacked(random, 1 << m, sent, std::span(received).subspan(static_cast<std::size_t>(w) * words, words));
  }
  return received;
}

// The decoder's own time per word, through the decoder by name that the simulation uses, on
// words held as bits as the simulation holds them (for the second type the batch decoder,
// without the pair table).
void DecoderAlone(benchmark::State& state) {
  const auto decoder = static_cast<DecoderKind>(state.range(0));
  const int r = static_cast<int>(state.range(1));
  const int m = static_cast<int>(state.range(2));
  const int words = rmcodes::packed::WordsOfVariables(m);
  const auto received = ReceivedWords(r, m);
  rmcodes::WordDecoder decoding(decoder, rmcodes::Code{r, m});
  int w = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(decoding.DecodePacked(std::span(received.data() + w * words, words)));
    w = (w + 1) % kBlockWords;
  }
  state.SetItemsProcessed(state.iterations());
}

// The same through the byte per position that rmcodes-lab decode and the screens use: the
// decoders' time as it was before the simulation held its words as bits.
void DecoderAloneOnBytes(benchmark::State& state) {
  const auto decoder = static_cast<DecoderKind>(state.range(0));
  const int r = static_cast<int>(state.range(1));
  const int m = static_cast<int>(state.range(2));
  const int positions = 1 << m;
  const int words = rmcodes::packed::WordsFor(positions);
  const auto received = ReceivedWords(r, m);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kBlockWords) * positions);
  for (int w = 0; w < kBlockWords; ++w) {
    for (int j = 0; j < positions; ++j) {
      bytes[w * positions + j] =
          static_cast<std::uint8_t>((received[w * words + j / 64] >> (j % 64)) & 1);
    }
  }
  rmcodes::WordDecoder decoding(decoder, rmcodes::Code{r, m});
  int w = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(decoding.Decode(std::span(bytes.data() + w * positions, positions)));
    w = (w + 1) % kBlockWords;
  }
  state.SetItemsProcessed(state.iterations());
}

// The simulation on one thread: a block runner drawing, sending and decoding whole blocks.
void SimulateOneThread(benchmark::State& state) {
  rmcodes::SimulationSetup setup;
  setup.decoders[0] = static_cast<DecoderKind>(state.range(0));
  setup.code = rmcodes::Code{static_cast<int>(state.range(1)), static_cast<int>(state.range(2))};
  setup.parameter = kCrossover;
  setup.decoderCount = 1;
  BlockRunner runner(setup);
  std::uint64_t block = 0;
  rmcodes::DecoderCounts counts;
  for (auto _ : state) {
    runner.Run(1, 0, block++, kBlockWords, &counts);
    benchmark::DoNotOptimize(counts.wordErrors);
  }
  state.SetItemsProcessed(state.iterations() * kBlockWords);
  // The decoder's share as the CSV's us_per_word reports it.
  state.counters["us_per_word"] = counts.seconds * 1e6 / static_cast<double>(counts.words);
}

// The lab's runner on every hardware thread (or state.range(3) threads), one point of a fixed
// number of words per iteration.
void SimulateThreads(benchmark::State& state) {
  rmcodes::SimulationOptions options;
  options.decoders = {static_cast<DecoderKind>(state.range(0))};
  options.r = static_cast<int>(state.range(1));
  options.m = static_cast<int>(state.range(2));
  options.threads = static_cast<int>(state.range(3));
  options.parameters = {kCrossover};
  const int threads =
      options.threads > 0 ? options.threads : static_cast<int>(std::thread::hardware_concurrency());
  options.maxWords = static_cast<std::uint64_t>(threads) * kBlockWords *
                     (options.decoders[0] == DecoderKind::SecondType ? 2 : 128);
  std::uint64_t seed = 0;
  for (auto _ : state) {
    options.seed = seed++;
    rmcodes::RunSimulation(options, [](const rmcodes::SimulationRow& row) {
      benchmark::DoNotOptimize(row.counts.wordErrors);
    });
  }
  state.counters["threads"] = threads;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(options.maxWords));
}

constexpr int kReed = static_cast<int>(DecoderKind::Reed);
constexpr int kSecondType = static_cast<int>(DecoderKind::SecondType);
constexpr int kHadamard = static_cast<int>(DecoderKind::Hadamard);

void Decoders(benchmark::internal::Benchmark* b) {
  b->ArgNames({"decoder", "r", "m"});
  for (const int r : {1, 2, 4}) {
    b->Args({kReed, r, 10});
  }
  b->Args({kSecondType, 2, 9});
  b->Args({kHadamard, 1, 10});
  b->Unit(benchmark::kMicrosecond);
}

void DecodersOnThreads(benchmark::internal::Benchmark* b) {
  b->ArgNames({"decoder", "r", "m", "threads"});
  for (const int threads : {1, 0}) {
    for (const int r : {1, 2, 4}) {
      b->Args({kReed, r, 10, threads});
    }
    b->Args({kSecondType, 2, 9, threads});
    b->Args({kHadamard, 1, 10, threads});
  }
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(DecoderAlone)->Apply(Decoders);
BENCHMARK(DecoderAloneOnBytes)->Apply(Decoders);
BENCHMARK(SimulateOneThread)->Apply(Decoders);
BENCHMARK(SimulateThreads)->Apply(DecodersOnThreads);

}  // namespace

namespace {

// The parts of a word's cost besides the decoder, in the packed form the simulation uses:
// drawing the codeword, and the channel.
void EncodeWord(benchmark::State& state) {
  const int r = static_cast<int>(state.range(0));
  const int m = static_cast<int>(state.range(1));
  rmcodes::Xoshiro256StarStar random(1);
  rmcodes::RmEncoder encoder(rmcodes::Code{r, m});
  std::vector<std::uint64_t> word(16);
  for (auto _ : state) {
    encoder.EncodePacked(random, word);
    benchmark::DoNotOptimize(word[0]);
  }
}
BENCHMARK(EncodeWord)->ArgNames({"r", "m"})->Args({4, 10})->Args({2, 9});

void SendWord(benchmark::State& state) {
  const auto kind = static_cast<ChannelKind>(state.range(0));
  const int m = static_cast<int>(state.range(1));
  rmcodes::Xoshiro256StarStar random(1);
  rmcodes::Channel channel(kind, kind == ChannelKind::Bsc ? kCrossover : 3.0, 0.5);
  std::vector<std::uint64_t> sent(16, 0), received(16);
  for (auto _ : state) {
    channel.TransmitPacked(random, 1 << m, sent, received);
    benchmark::DoNotOptimize(received[0]);
  }
}
BENCHMARK(SendWord)->ArgNames({"channel", "m"})->Args({0, 10})->Args({1, 10});

}  // namespace
