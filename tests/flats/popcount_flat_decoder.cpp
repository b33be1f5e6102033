// SPDX-License-Identifier: MIT
#include "flats/popcount_flat_decoder.h"

#include <bit>

#include "rmcodes/base/clones.h"

namespace rmcodes::testing {

namespace {

// Bit masks of the positions whose bit j is 0, for the six bits inside one 64-bit word.
constexpr std::array<std::uint64_t, 6> kLowHalves = {
    0x5555555555555555, 0x3333333333333333, 0x0F0F0F0F0F0F0F0F,
    0x00FF00FF00FF00FF, 0x0000FFFF0000FFFF, 0x00000000FFFFFFFF,
};

// The positions p of one word moved to p ^ 2^j.
std::uint64_t SwapBit(std::uint64_t word, int j) {
  const int shift = 1 << j;
  return ((word & kLowHalves[j]) << shift) | ((word >> shift) & kLowHalves[j]);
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

PopcountFlatDecoder::PopcountFlatDecoder(int m, const std::uint8_t* received,
                                         PairDecisionTable& table)
    : m_(m),
      positions_(1 << m),
      words_(m >= 6 ? (1 << m) / 64 : 1),
      received_(received),
      table_(table) {
  for (int p = 0; p < positions_; ++p) {
    packed_[p >> 6] |= std::uint64_t{received_[p] & 1u} << (p & 63);
  }
}

void PopcountFlatDecoder::Translate(const Packed& from, int offset, Packed& to) const {
  const int wordOffset = offset >> 6;
  for (int i = 0; i < words_; ++i) {
    std::uint64_t word = from[i ^ wordOffset];
    for (int j = 0; j < 6; ++j) {
      if ((offset >> j) & 1) {
        word = SwapBit(word, j);
      }
    }
    to[i] = word;
  }
}

void PopcountFlatDecoder::AddTranslate(const Packed& from, int offset, Packed& sum) const {
  Packed shifted{};
  Translate(from, offset, shifted);
  for (int i = 0; i < words_; ++i) {
    sum[i] = from[i] ^ shifted[i];
  }
}

void PopcountFlatDecoder::CosetParities(int a, int b, Packed& parities) const {
  Packed pairs{};
  AddTranslate(packed_, a, pairs);
  AddTranslate(pairs, b, parities);
}

std::int32_t PopcountFlatDecoder::DecideTwoFlat(std::int32_t p1, std::int32_t p2, std::int32_t p3,
                                                std::int32_t p4) {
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

// The votes are counted with popcounts; on x86-64 a copy built for the POPCNT instruction is
// chosen at run time where the processor has it.
RMCODES_POPCNT_CLONES
void PopcountFlatDecoder::DecideDirection(int d) {
  // pairParity bit q: the parity on {q, q ^ d}. The planes through d are {0, d, e, e ^ d};
  // the coset of such a plane through p has the parity u(p) ^ u(p ^ e), u = pairParity.
  Packed pairParity{};
  AddTranslate(packed_, d, pairParity);
  // pairParity translated by every offset below 64; a higher offset only permutes words.
  std::array<Packed, 64> lowTranslates{};
  const int lowOffsets = positions_ < 64 ? positions_ : 64;
  lowTranslates[0] = pairParity;
  for (int offset = 1; offset < lowOffsets; ++offset) {
    const int lowestBit = std::countr_zero(static_cast<unsigned>(offset));
    const Packed& from = lowTranslates[offset & (offset - 1)];
    for (int i = 0; i < words_; ++i) {
      lowTranslates[offset][i] = SwapBit(from[i], lowestBit);
    }
  }

  // How each plane through d votes, marked at bit e of its representative e < e ^ d: planes
  // that always vote 1 are only counted; the others vote with the coset's parity, flipped
  // where the plane has more odd cosets than even.
  const int cosets = positions_ / 4;
  int alwaysOne = 0;
  Packed following{};
  Packed flipped{};
  for (int e = 1; e < positions_; ++e) {
    if (e == d || e > (e ^ d)) {
      continue;
    }
    int oddPoints = 0;
    for (int i = 0; i < words_; ++i) {
      oddPoints += std::popcount(pairParity[i] ^ lowTranslates[e & 63][i ^ (e >> 6)]);
    }
    const PlaneVote vote = ClassifyPlane(oddPoints / 4, cosets);
    if (vote == PlaneVote::One) {
      ++alwaysOne;
      continue;
    }
    following[e >> 6] |= std::uint64_t{1} << (e & 63);
    if (vote == PlaneVote::NotParity) {
      flipped[e >> 6] |= std::uint64_t{1} << (e & 63);
    }
  }
  int followingCount = 0;
  for (int i = 0; i < words_; ++i) {
    followingCount += std::popcount(following[i]);
  }

  // The pair {p, p ^ d}: bit e of pairParity translated by p is u(p ^ e), so one masked
  // popcount counts the votes of all its planes.
  const int voters = positions_ / 2 - 1;
  for (int p = 0; p < positions_; ++p) {
    const int partner = p ^ d;
    if (p > partner) {
      continue;
    }
    int votes = 0;
    for (int i = 0; i < words_; ++i) {
      votes += std::popcount((lowTranslates[p & 63][i ^ (p >> 6)] & following[i]) ^ flipped[i]);
    }
    if ((pairParity[p >> 6] >> (p & 63)) & 1) {
      votes = followingCount - votes;
    }
    const auto decision = static_cast<std::uint8_t>(2 * (alwaysOne + votes) > voters ? 1 : 0);
    table_.Set(p, partner, decision);
    table_.Set(partner, p, decision);
  }
}

std::int32_t PopcountFlatDecoder::DecidePair(std::int32_t x, std::int32_t y) {
  const std::uint8_t known = table_.Get(x, y);
  if (known != PairDecisionTable::kUndecided) {
    return known;
  }
  if (m_ < 3) {
    return kUndecided;  // no 2-flat through the pair can be decided
  }
  DecideDirection(x ^ y);
  return table_.Get(x, y);
}

std::int16_t PopcountFlatDecoder::DecidePosition(std::int16_t x) {
  // Stops once a majority of the 2^m - 1 pairs through x is beyond doubt.
  const std::int32_t threshold = positions_ / 2;
  std::int32_t ones = 0;
  std::int32_t zeros = 0;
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

}  // namespace rmcodes::testing
