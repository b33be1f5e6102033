// SPDX-License-Identifier: MIT
#include "rmcodes/flats/second_type_trace.h"

#include <array>
#include <bit>
#include <utility>

#include "rmcodes/base/contract.h"
#include "rmcodes/words/packed_moebius.h"
#include "rmcodes/words/packed_translate.h"
#include "rmcodes/words/packed_words.h"
#include "rmcodes/flats/flat_decoder.h"
#include "rmcodes/flats/pair_decision_table.h"

namespace rmcodes {

namespace {

constexpr int kWords = FlatDecoder::kPositions / 64;
using Packed = std::array<std::uint64_t, kWords>;

void AddTranslate(const Packed& from, int offset, int words, Packed& sum) {
  packed::AddTranslate(from.data(), offset, words, sum.data());
}

// The 2-flats of every plane {0, a, b, a ^ b} (taken once, as a < b < a ^ b) are its cosets.
// A coset F is voted on by the 3-flats F + C for the other cosets C, of parity par(F) +
// par(C); so the plane's count of odd cosets decides all of them: with half odd every F is 1,
// with more odd each is the opposite of its parity, with fewer its parity.
SecondTypeTrace::LevelCounts CountTwoFlats(int m, std::span<const std::uint8_t> received) {
  SecondTypeTrace::LevelCounts counts;
  const int positions = 1 << m;
  const int cosets = positions / 4;
  if (m < 3) {
    // No 3-flat holds a 2-flat: every one (the whole space, at m = 2) is undecided.
    counts.undecided = m == 2 ? 1 : 0;
    return counts;
  }
  const int words = packed::WordsFor(positions);
  Packed packed{};
  packed::PackPositions(received, std::span(packed.data(), words));
  Packed pairs{};
  Packed parities{};
  for (int a = 1; a < positions; ++a) {
    AddTranslate(packed, a, words, pairs);
    for (int b = a + 1; b < positions; ++b) {
      if ((a ^ b) < b) {
        continue;
      }
      AddTranslate(pairs, b, words, parities);
      int oddPoints = 0;
      for (int i = 0; i < words; ++i) {
        oddPoints += std::popcount(parities[i]);
      }
      const int odd = oddPoints / 4;
      int ones = 0;
      if (2 * odd == cosets) {
        ones = cosets;
      } else {
        ones = 2 * odd > cosets ? cosets - odd : odd;
      }
      counts.one += ones;
      counts.zero += cosets - ones;
    }
  }
  return counts;
}

void Count(int decision, SecondTypeTrace::LevelCounts& counts) {
  (decision == 0 ? counts.zero : decision == 1 ? counts.one : counts.undecided) += 1;
}

}  // namespace

std::optional<SecondTypeTrace> TraceSecondType(int m, std::span<const std::uint8_t> received) {
  RMCODES_EXPECTS(m >= 0 && m <= FlatDecoder::kMaxVariables);
  RMCODES_EXPECTS(received.size() == (std::size_t{1} << m) && packed::AreBits(received));
  const int positions = 1 << m;
  PairDecisionTable table;
  if (!table.Create(positions)) {
    return std::nullopt;
  }
  SecondTypeTrace trace;
  trace.m = m;
  trace.twoFlats = CountTwoFlats(m, received);
  FlatDecoder decoder(m, received, table);
  // The screen's decoding: the corrections go to a copy, and the first undecided position
  // ends it.
  std::vector<std::uint8_t> decoded(received.size());
  trace.decoded = decoder.DecideWord(decoded);
  // The loop leaves pairs it did not need undecided in the table; the trace decides them all,
  // and then every position, on the same word.
  for (int x = 0; x < positions; ++x) {
    for (int y = x + 1; y < positions; ++y) {
      Count(decoder.DecidePair(x, y), trace.pairs);
    }
  }
  for (int x = 0; x < positions; ++x) {
    Count(decoder.DecidePosition(static_cast<std::int16_t>(x)), trace.positions);
  }
  if (trace.decoded) {
    for (int x = 0; x < positions; ++x) {
      if (decoded[x] == received[x]) {
        continue;
      }
      SecondTypeTrace::PairVotes& votes = trace.corrected.emplace_back();
      votes.position = x;
      for (int y = 0; y < positions; ++y) {
        if (y != x) {
          const std::uint8_t pair = table.Get(x, y);
          (pair == 0 ? votes.zeros : pair == 1 ? votes.ones : votes.undecided) += 1;
        }
      }
    }
    std::array<std::uint64_t, 8> bits{};
    packed::PackPositions(decoded, std::span(bits.data(), packed::WordsFor(positions)));
    trace.codeword = packed::InReedMullerCodePacked(m, 2, bits.data());
    trace.word = std::move(decoded);
  }
  table.Release();
  return trace;
}

}  // namespace rmcodes
