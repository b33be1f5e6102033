// SPDX-License-Identifier: MIT
#include "batch_decode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

#include "rmcodes/algebra/code_matrices.h"
#include "rmcodes/base/contract.h"
#include "rmcodes/params/code_parameters.h"
#include "rmcodes/sim/rm_encoder.h"
#include "rmcodes/soft/llr.h"

namespace rmcodes::python {

namespace {

// The received word at `words`: its bits as given, and no reals; -1, or the place of its first
// byte that is not a bit.
std::int64_t ReceivedOf(const std::uint8_t* words, std::size_t n, std::uint8_t* /*bits*/,
                        const std::uint8_t*& received, std::span<const double>& soft) {
  received = words;
  soft = {};
  return FirstNonBit(words, n);
}

// The received word of LLRs at `llrs`: their hard decisions (1 where L < 0, as rmcodes-lab
// decode --input llr takes them) into bits, and the LLRs as the reals of the decoders that
// weigh them; -1, or the place of the first LLR the decoders do not take (not finite, or beyond
// the bound |L| <= llr::kMaxLlrMagnitude that keeps their sums finite).
std::int64_t ReceivedOf(const double* llrs, std::size_t n, std::uint8_t* bits,
                        const std::uint8_t*& received, std::span<const double>& soft) {
  for (std::size_t p = 0; p < n; ++p) {
    if (!llr::LlrInBound(llrs[p])) {
      return static_cast<std::int64_t>(p);
    }
    bits[p] = llr::HardBit(llrs[p]);
  }
  received = bits;
  soft = std::span<const double>(llrs, n);
  return -1;
}

// Decodes words [0, count) of its run; stops at the first word with an entry it refuses and
// returns the place of that entry in the run, or -1.
template <typename Entry>
std::int64_t DecodeRun(DecoderKind decoder, Code code, const Entry* words, std::int64_t count,
                       std::uint8_t* codewords, bool* ok) {
  // One decoder per thread, on the heap: it holds its whole working storage.
  const auto word = std::make_unique<WordDecoder>(decoder, code);
  const std::size_t n = std::size_t{1} << code.m;
  std::vector<std::uint8_t> bits(n);
  for (std::int64_t i = 0; i < count; ++i) {
    std::uint8_t* decoded = codewords + static_cast<std::size_t>(i) * n;
    const std::uint8_t* received = nullptr;
    std::span<const double> soft;
    const std::int64_t bad =
        ReceivedOf(words + static_cast<std::size_t>(i) * n, n, bits.data(), received, soft);
    if (bad >= 0) {
      return i * static_cast<std::int64_t>(n) + bad;
    }
    ok[i] = word->Decode(std::span<const std::uint8_t>(received, n), soft);
    if (ok[i]) {
      std::memcpy(decoded, word->Decoded().data(), n);
    } else {
      std::memset(decoded, kUndecided, n);
    }
  }
  return -1;
}

template <typename Entry>
std::int64_t DecodeRuns(DecoderKind decoder, Code code, const Entry* words, std::int64_t count,
                        int threads, std::uint8_t* codewords, bool* ok) {
  RMCODES_EXPECTS(DecoderRangeFault(decoder, code).empty() && threads >= 1);
  if (count == 0) {
    return -1;
  }
  const std::int64_t runs = std::min<std::int64_t>(threads, count);
  if (runs == 1) {
    return DecodeRun(decoder, code, words, count, codewords, ok);
  }
  // Equal runs of consecutive words: every word takes about as long as any other.
  const std::size_t n = std::size_t{1} << code.m;
  std::vector<std::thread> workers;
  std::vector<std::int64_t> bad(static_cast<std::size_t>(runs), -1);
  for (std::int64_t t = 0; t < runs; ++t) {
    const std::int64_t begin = count * t / runs;
    const std::int64_t end = count * (t + 1) / runs;
    const std::size_t offset = static_cast<std::size_t>(begin) * n;
    workers.emplace_back([=, &bad] {
      const std::int64_t at =
          DecodeRun(decoder, code, words + offset, end - begin, codewords + offset, ok + begin);
      bad[static_cast<std::size_t>(t)] = at < 0 ? -1 : at + static_cast<std::int64_t>(offset);
    });
  }
  for (std::thread& worker : workers) {
    worker.join();
  }
  // The runs are in order: the first run with a fault holds the first fault.
  for (const std::int64_t at : bad) {
    if (at >= 0) {
      return at;
    }
  }
  return -1;
}

}  // namespace

std::int64_t FirstNonBit(const std::uint8_t* bytes, std::size_t count) {
  // Eight bytes to a machine word: a bit above the lowest of any byte is a fault. (A loop
  // over the bytes is not vectorised at -O2 and takes longer than a fast decoder.)
  constexpr std::uint64_t kHighBits = 0xFEFEFEFEFEFEFEFEULL;
  std::uint64_t all = 0;
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, bytes + i, 8);
    all |= eight;
  }
  for (; i < count; ++i) {
    all |= bytes[i];
  }
  if ((all & kHighBits) == 0) {
    return -1;
  }
  return std::find_if(bytes, bytes + count, [](std::uint8_t b) { return b > 1; }) - bytes;
}

int BatchThreads(std::int64_t words) {
  const std::int64_t cores = std::max(1U, std::thread::hardware_concurrency());
  return static_cast<int>(std::clamp<std::int64_t>(words / kWordsPerThread, 1, cores));
}

std::int64_t DecodeBatch(DecoderKind decoder, Code code, const std::uint8_t* words,
                         std::int64_t count, int threads, std::uint8_t* codewords, bool* ok) {
  return DecodeRuns(decoder, code, words, count, threads, codewords, ok);
}

std::int64_t DecodeBatch(DecoderKind decoder, Code code, const double* llrs, std::int64_t count,
                         int threads, std::uint8_t* codewords, bool* ok) {
  return DecodeRuns(decoder, code, llrs, count, threads, codewords, ok);
}

void EncodeBatch(Code code, const std::uint8_t* messages, std::int64_t count,
                 std::uint8_t* codewords) {
  const auto n = static_cast<std::size_t>(ParametersOf(code).n);
  const auto k = static_cast<std::size_t>(ParametersOf(code).k);
  for (std::int64_t i = 0; i < count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    EncodeMessage(code, std::span<const std::uint8_t>(messages + at * k, k),
                  std::span<std::uint8_t>(codewords + at * n, n));
  }
}

void MessagesOf(Code code, const std::uint8_t* codewords, const bool* ok, std::int64_t count,
                std::uint8_t* messages) {
  const auto n = static_cast<std::size_t>(ParametersOf(code).n);
  const auto k = static_cast<std::size_t>(ParametersOf(code).k);
  for (std::int64_t i = 0; i < count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    std::uint8_t* message = messages + at * k;
    // A word that is ok is a codeword, so that MessageOfWord finds its message.
    if (!ok[i] || !MessageOfWord(code, std::span<const std::uint8_t>(codewords + at * n, n),
                                 std::span<std::uint8_t>(message, k))) {
      std::memset(message, kUndecided, k);
    }
  }
}

}  // namespace rmcodes::python
