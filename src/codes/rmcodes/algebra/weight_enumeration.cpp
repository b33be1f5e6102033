// SPDX-License-Identifier: MIT
#include "rmcodes/algebra/weight_enumeration.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <thread>

#include "rmcodes/algebra/code_matrices.h"
#include "rmcodes/base/clones.h"
#include "rmcodes/base/contract.h"
#include "rmcodes/words/packed_words.h"

namespace rmcodes {

namespace {

// Counts the words of a span of generator rows by weight, visiting one word per message.
// EnumerateWeights checks the code and hands its matrix to EnumerateSpanWeights, which packs the
// rows into this structure and cuts the messages into runs. Threads draw run numbers from a shared
// atomic counter, and CountRun adds each run to the histogram of the worker that drew it. The
// histograms are summed once all threads have been joined, and ExactCounts turns the sums into big
// integers for further arithmetic.
struct PackedRows {
  int words = 0;
  int rows = 0;
  std::vector<std::uint64_t> bits;  // row i at bits[i * words]
  const std::uint64_t* Row(int i) const {
    return bits.data() + static_cast<std::size_t>(i) * words;
  }
};

// The codewords of one run: the messages whose top bits are `run`, their low `low` bits in
// Gray-code order, each weight counted into counts.
RMCODES_POPCNT_CLONES
void CountRun(const PackedRows& rows, int low, std::uint64_t run, std::uint64_t* counts) {
  // Sixteen words hold 1024 bits, the longest row EnumerateSpanWeights lets through.
  std::uint64_t word[16] = {};
  // The rows chosen by the run's bits are added once and stay in the word for the whole run.
  for (int b = 0; b < rows.rows - low; ++b) {
    if ((run >> b) & 1u) {
      const std::uint64_t* row = rows.Row(low + b);
      for (int i = 0; i < rows.words; ++i) {
        word[i] ^= row[i];
      }
    }
  }
  const auto weight = [&] {
    int sum = 0;
    for (int i = 0; i < rows.words; ++i) {
      sum += std::popcount(word[i]);
    }
    return sum;
  };
  // Counts the word whose low message bits are all 0, which the loop below does not visit.
  ++counts[weight()];
  const std::uint64_t steps = std::uint64_t{1} << low;
  // With low = 3, steps 1 to 7 add rows 0, 1, 0, 2, 0, 1, 0. A step is never 0, so the row index
  // stays below low.
  for (std::uint64_t step = 1; step < steps; ++step) {
    // Gray code: message g(step) = step ^ (step >> 1) differs from g(step - 1) in the bit of
    // step's lowest 1.
    const std::uint64_t* row = rows.Row(std::countr_zero(step));
    for (int i = 0; i < rows.words; ++i) {
      word[i] ^= row[i];
    }
    ++counts[weight()];
  }
}

}  // namespace

std::vector<std::uint64_t> EnumerateWeights(Code code, int threads,
                                            const EnumerationProgress& progress) {
  RMCODES_EXPECTS(HasMatrices(code) && threads >= 1);
  const CodeMatrix generator = GeneratorMatrix(code);
  // Tighter than the limit of 40 rows that EnumerateSpanWeights itself checks.
  RMCODES_EXPECTS(generator.Rows() <= kEnumerationMaxDimension);
  return EnumerateSpanWeights(generator, threads, progress);
}

std::vector<std::uint64_t> EnumerateSpanWeights(const CodeMatrix& generator, int threads,
                                                const EnumerationProgress& progress) {
  const int k = generator.Rows();
  const int n = generator.columns;
  RMCODES_EXPECTS(threads >= 1 && k <= kSpanMaxDimension && n >= 0 && n <= 1024 &&
                  generator.bits.size() == static_cast<std::size_t>(k) * n);
  PackedRows rows;
  rows.words = packed::WordsFor(n);
  rows.rows = k;
  rows.bits.resize(static_cast<std::size_t>(k) * rows.words);
  for (int i = 0; i < k; ++i) {
    packed::PackPositions(generator.Row(i),
                          std::span<std::uint64_t>(rows.bits).subspan(
                              static_cast<std::size_t>(i) * static_cast<std::size_t>(rows.words),
                              static_cast<std::size_t>(rows.words)));
  }
  // Up to 2^12 runs: enough to share among the threads and to show progress by.
  const int top = std::min(k, 12);
  // For k = 36 this makes 4096 runs of 2^24 words; for k = 5 it makes 32 runs of a single word.
  const int low = k - top;
  const std::uint64_t runs = std::uint64_t{1} << top;
  const std::uint64_t wordsPerRun = std::uint64_t{1} << low;
  std::atomic<std::uint64_t> nextRun{0};
  std::atomic<std::uint64_t> runsDone{0};
  const int workers =
      static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(threads), runs));
  // One histogram per worker lets CountRun use plain increments, with no atomics in the inner
  // loop.
  std::vector<std::vector<std::uint64_t>> counts(static_cast<std::size_t>(workers),
                                                 std::vector<std::uint64_t>(n + 1, 0));
  const auto work = [&](int worker) {
    // The atomic increment gives each run to exactly one worker; a number past the last run ends
    // the loop.
    for (std::uint64_t run = nextRun++; run < runs; run = nextRun++) {
      CountRun(rows, low, run, counts[static_cast<std::size_t>(worker)].data());
      ++runsDone;
    }
  };
  std::vector<std::thread> pool;
  for (int worker = 1; worker < workers; ++worker) {
    pool.emplace_back(work, worker);
  }
  if (progress) {
    // The calling thread reports, the workers count.
    pool.emplace_back(work, 0);
    // The second load may already see the last run done, so progress can be given the full total
    // here and again after the loop.
    while (runsDone.load() < runs) {
      progress(runsDone.load() * wordsPerRun, runs * wordsPerRun);
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    progress(runs * wordsPerRun, runs * wordsPerRun);
  } else {
    work(0);
  }
  // The histograms are read only after the joins, which make the workers' plain writes visible to
  // this thread.
  for (std::thread& thread : pool) {
    thread.join();
  }
  std::vector<std::uint64_t> total(static_cast<std::size_t>(n) + 1, 0);
  for (const std::vector<std::uint64_t>& part : counts) {
    for (int w = 0; w <= n; ++w) {
      total[w] += part[w];
    }
  }
  return total;
}

std::vector<BigInteger> ExactCounts(const std::vector<std::uint64_t>& counts) {
  std::vector<BigInteger> exact;
  exact.reserve(counts.size());
  for (const std::uint64_t count : counts) {
    exact.push_back(BigInteger::FromUnsigned(count));
  }
  return exact;
}

}  // namespace rmcodes
