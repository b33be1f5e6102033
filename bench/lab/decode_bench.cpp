// SPDX-License-Identifier: MIT
// rmcodes-lab decode's throughput against the decoder's own time per word, for each decoder
// at its largest m: on one thread the batch path should cost little beyond the decoding
// (reading and checking the text, writing the result), and on every core it should scale.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "codewords.h"
#include "lab/decode_command.h"
#include "rmcodes/decoding/word_decoder.h"

namespace rmcodes {
namespace {

struct Code {
  DecoderKind decoder;
  int r;
  int m;
};

constexpr Code kCodes[] = {
    {DecoderKind::Reed, 4, 10}, {DecoderKind::SecondType, 2, 9}, {DecoderKind::Hadamard, 1, 10}};

// Words of the code with as many errors as it corrects, as lines of text.
std::vector<std::vector<std::uint8_t>> Words(const Code& code, int count) {
  std::mt19937 random(11);
  const int positions = 1 << code.m;
  const int errors = ((1 << (code.m - code.r)) - 1) / 2;
  std::vector<std::vector<std::uint8_t>> words;
  for (int i = 0; i < count; ++i) {
    std::vector<std::uint8_t> word = testing::RandomCodeword(code.m, code.r, random);
    for (int e = 0; e < errors; ++e) {
      word[random() % positions] ^= 1;
    }
    words.push_back(std::move(word));
  }
  return words;
}

std::string Text(const std::vector<std::vector<std::uint8_t>>& words) {
  std::string text;
  for (const auto& word : words) {
    for (const std::uint8_t bit : word) {
      text += static_cast<char>('0' + bit);
    }
    text += '\n';
  }
  return text;
}

void DecoderAlone(benchmark::State& state) {
  const Code& code = kCodes[state.range(0)];
  const auto words = Words(code, 256);
  WordDecoder decoder(code.decoder, rmcodes::Code{code.r, code.m});
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(decoder.Decode(words[i]));
    i = (i + 1) % words.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::string(DecoderName(code.decoder)));
}

void DecodeCommand(benchmark::State& state) {
  const Code& code = kCodes[state.range(0)];
  const int threads =
      state.range(1) == 0 ? static_cast<int>(std::thread::hardware_concurrency()) : 1;
  // CSV rows need every line's number, which the threads pass on from block to block.
  const DecodeFormat format = state.range(2) == 1 ? DecodeFormat::Csv : DecodeFormat::Text;
  const int count = code.decoder == DecoderKind::SecondType ? 8192 : 32768;
  // From a file to /dev/null, as the command runs: the streams' own buffers, no copy of
  // the whole input or output in memory.
  const std::string path = "rmcodes_bench_words_" + std::to_string(state.range(0)) + ".txt";
  std::ofstream(path, std::ios::binary) << Text(Words(code, count));
  std::ofstream output("/dev/null", std::ios::binary);
  for (auto _ : state) {
    std::ifstream input(path, std::ios::binary);
    InputFault fault;
    DecodeWords(DecodeSettings{code.r, code.m, code.decoder, false, format, threads},
                {NamedInput{"-", &input}}, output, fault);
  }
  std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations() * count);
  state.SetLabel(std::string(DecoderName(code.decoder)) + ", " + std::to_string(threads) +
                 " threads" + (format == DecodeFormat::Csv ? ", csv" : ""));
}

// The decoder alone on every core at once: what the machine itself gives, beside the command's
// rate on all threads.
BENCHMARK(DecoderAlone)->DenseRange(0, 2);
BENCHMARK(DecoderAlone)
    ->DenseRange(0, 2)
    ->Threads(static_cast<int>(std::thread::hardware_concurrency()))
    ->UseRealTime();
BENCHMARK(DecodeCommand)
    ->ArgsProduct({{0, 1, 2}, {1, 0}, {0}})
    ->ArgNames({"code", "all_threads", "csv"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeCommand)
    ->Args({0, 0, 1})
    ->ArgNames({"code", "all_threads", "csv"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rmcodes
