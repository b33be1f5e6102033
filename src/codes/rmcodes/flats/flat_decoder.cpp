// SPDX-License-Identifier: MIT
#include "rmcodes/flats/flat_decoder.h"

#include "rmcodes/base/contract.h"
#include "rmcodes/words/packed_translate.h"
#include "rmcodes/words/packed_words.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "rmcodes/base/clones.h"
#include "rmcodes/flats/lane_count.h"

namespace rmcodes {

namespace {

// A larger m would index beyond the word, the table and the working arrays.
int CheckedVariables(int m, std::span<const std::uint8_t> received) {
  RMCODES_EXPECTS(m >= 0 && m <= FlatDecoder::kMaxVariables);
  RMCODES_EXPECTS(received.size() == (std::size_t{1} << m) && packed::AreBits(received));
  return m;
}

// How many of the first n entries of a table row (n a multiple of 16, at most 512) are 1; the
// row's own entry, 2, counts nothing. Counted in sixteen byte lanes, none of which passes 32.
RMCODES_AVX2_CLONES
int CountOnes(const std::uint8_t* row, int n) {
  std::array<std::uint8_t, kLanes> lanes{};
  for (int y = 0; y < n; y += kLanes) {
    for (int k = 0; k < kLanes; ++k) {
      lanes[k] = static_cast<std::uint8_t>(lanes[k] + (row[y + k] & 1));
    }
  }
  int ones = 0;
  for (const std::uint8_t count : lanes) {
    ones += count;
  }
  return ones;
}

// How many of sixteen table entries are 1: the low bits of the bytes, added into the top byte
// of a product (the sum, at most 16, carries into nothing).
int OnesInSixteen(const std::uint8_t* entries) {
  constexpr std::uint64_t kByteOnes = 0x0101010101010101;
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  std::memcpy(&low, entries, sizeof low);
  std::memcpy(&high, entries + sizeof low, sizeof high);
  const std::uint64_t bits = (low & kByteOnes) + (high & kByteOnes);
  return static_cast<int>((bits * kByteOnes) >> 56);
}

enum class PlaneVote { One, Parity, NotParity };

// How the 2-flats of a plane vote, given how many of its cosets have odd parity. A 2-flat F
// is voted on by the other cosets C: the 3-flat F + C has parity par(F) + par(C). With half
// the cosets odd, the majority says 1 whatever par(F) is; with more odd than even it says the
// opposite of par(F); with fewer, par(F) itself.
PlaneVote ClassifyPlane(int oddCosets, int cosets) {
  if (2 * oddCosets == cosets) {
    return PlaneVote::One;
  }
  return 2 * oddCosets > cosets ? PlaneVote::NotParity : PlaneVote::Parity;
}

}  // namespace

FlatDecoder::FlatDecoder(int m, std::span<const std::uint8_t> received, PairDecisionTable& table)
    : m_(CheckedVariables(m, received)),
      positions_(1 << m),
      words_(packed::WordsFor(1 << m)),
      received_(received.data()),
      table_(table),
      directions_(m_, received) {
  packed::PackPositions(received, std::span(packed_.data(), words_));
}

bool FlatDecoder::DecideWord(std::span<std::uint8_t> decoded) {
  RMCODES_EXPECTS(decoded.size() == static_cast<std::size_t>(positions_));
  std::copy(received_, received_ + positions_, decoded.begin());
  for (int x = 0; x < positions_; ++x) {
    const std::int16_t error = DecidePosition(static_cast<std::int16_t>(x));
    if (error == kUndecided) {
      return false;
    }
    decoded[x] ^= static_cast<std::uint8_t>(error);
  }
  return true;
}

void FlatDecoder::AddTranslate(const Packed& from, int offset, Packed& sum) const {
  packed::AddTranslate(from.data(), offset, words_, sum.data());
}

void FlatDecoder::CosetParities(int a, int b, Packed& parities) const {
  Packed pairs{};
  AddTranslate(packed_, a, pairs);
  AddTranslate(pairs, b, parities);
}

std::int32_t FlatDecoder::DecideTwoFlat(std::int32_t p1, std::int32_t p2, std::int32_t p3,
                                        std::int32_t p4) {
  const auto inWord = [this](std::int32_t p) { return p >= 0 && p < positions_; };
  RMCODES_EXPECTS(inWord(p1) && inWord(p2) && inWord(p3) && p4 == (p1 ^ p2 ^ p3));
  RMCODES_EXPECTS(p1 != p2 && p1 != p3 && p2 != p3);
  if (m_ < 3) {
    return kUndecided;  // the whole space is at most a 2-flat: no 3-flat holds it
  }
  Packed parities{};
  CosetParities(p1 ^ p2, p1 ^ p3, parities);
  int oddPoints = 0;
  for (int i = 0; i < words_; ++i) {
    oddPoints += std::popcount(parities[i]);
  }
  const int parity = received_[p1] ^ received_[p2] ^ received_[p3] ^ received_[p4];
  switch (ClassifyPlane(oddPoints / 4, positions_ / 4)) {
    case PlaneVote::One:
      return 1;
    case PlaneVote::Parity:
      return parity;
    case PlaneVote::NotParity:
      return 1 - parity;
  }
  return kUndecided;
}

std::int32_t FlatDecoder::DecidePair(std::int32_t x, std::int32_t y) {
  RMCODES_EXPECTS(x >= 0 && x < positions_ && y >= 0 && y < positions_);
  const std::uint8_t known = table_.Get(x, y);
  if (known != PairDecisionTable::kUndecided) {
    return known;
  }
  if (m_ < 3) {
    return kUndecided;  // no 2-flat through the pair can be decided
  }
  directions_.Decide((x ^ y) / DirectionVotes::kLanes, table_);
  return table_.Get(x, y);
}

std::int16_t FlatDecoder::DecidePosition(std::int16_t x) {
  RMCODES_EXPECTS(x >= 0 && x < positions_);
  // Stops once a majority of the 2^m - 1 pairs through x is beyond doubt.
  const std::int32_t threshold = positions_ / 2;
  std::int32_t ones = 0;
  std::int32_t zeros = 0;
  constexpr int kBlock = DirectionVotes::kLanes;
  if (positions_ >= kBlock) {
    // The pairs of x with a block of sixteen are the sixteen directions of one group: once
    // one of them is decided, all are, and the block is counted whole. Finishing a block
    // after the majority is clear decides nothing new, so the answer and the table are those
    // of the pair-by-pair loop.
    const std::uint8_t* row = table_.Row(x);
    if (directions_.AllDecided()) {
      // Nothing is left to decide, so where the loop would stop no longer matters: the
      // majority of all 2^m - 1 pairs is its answer.
      return 2 * CountOnes(row, positions_) > positions_ - 1 ? 1 : 0;
    }
    for (int block = 0; block < positions_; block += kBlock) {
      const int probe = block + (block == (x & -kBlock) && (x & (kBlock - 1)) == 0 ? 1 : 0);
      if (row[probe] == PairDecisionTable::kUndecided && DecidePair(x, probe) == kUndecided) {
        return kUndecided;
      }
      const int blockOnes = OnesInSixteen(row + block);  // x's own entry, 2, adds 0
      const int blockPairs = block == (x & -kBlock) ? kBlock - 1 : kBlock;
      ones += blockOnes;
      zeros += blockPairs - blockOnes;
      if (ones > threshold || zeros > threshold) {
        break;
      }
    }
    return ones > zeros ? 1 : 0;
  }
  for (std::int32_t y = 0; y < positions_; ++y) {
    if (y == x) {
      continue;
    }
    const std::int32_t pair = DecidePair(x, y);
    if (pair == kUndecided) {
      return kUndecided;
    }
    (pair == 1 ? ones : zeros) += 1;
    if (ones > threshold || zeros > threshold) {
      break;
    }
  }
  if (ones == zeros) {
    return kUndecided;
  }
  return ones > zeros ? 1 : 0;
}

}  // namespace rmcodes
