// SPDX-License-Identifier: MIT
#include "rmcodes/flats/direction_votes.h"

#include <bit>
#include <cstring>
#include <utility>

#include "rmcodes/base/clones.h"
#include "rmcodes/base/contract.h"
#include "rmcodes/flats/lane_blocks.h"
#include "rmcodes/hadamard/hadamard_transform.h"
#include "rmcodes/words/packed_words.h"

// The pairs of a direction d, by transforms over the N = 2^(m-1) classes q of positions modulo
// d. Let g(q) = (-1)^(parity on the pair q) and R(e) = sum over q of g(q) g(q+e). The plane
// through d and e has the cosets q + {0, e}, each counted twice in R with the sign of its
// parity, so R(e) = N - 4 * (odd cosets) and, with half the N / 2 cosets odd just where
// R(e) = 0, the plane votes 1 where R(e) = 0, the coset's parity where R(e) > 0, and against
// it where R(e) < 0 (a 2-flat is voted on by the 3-flats it makes with the other cosets).
// In signs, with s(e) = sign R(e) for e != 0 and Z the number of planes with R(e) = 0, the
// votes of the pair q sum to g(q) C(q) - Z, C(q) = sum over e != 0 of s(e) g(q+e), and it is
// decided 1 when that is below 0 (the N - 1 voters are odd in number: no tie). Both R and C
// are exclusive-or convolutions, so four transforms decide all N pairs: G = T(g);
// T(G^2) = N R; T(s) = S; T(S G) = N C. They run on halves, h = G / 2 (G is even), so that
// T(h^2) = N R / 4 and T(S h) = N C / 2 stay within 16 bits for N <= 256.

namespace rmcodes {

namespace {

// translates[c][p] = received[p ^ c], and one decision per class and lane.
using Translates = std::array<std::array<std::uint8_t, DirectionVotes::kPositions>, kLanes>;
using Decisions = std::array<std::array<std::uint8_t, kLanes>, DirectionVotes::kClasses>;

// The Walsh-Hadamard transform over the first n classes, every lane at once:
// x(k) <- sum over q of x(q) (-1)^(k.q). Sums wrap modulo 2^16; every value read after a
// transform lies within +-2^15, so it comes out exact read as signed.
[[gnu::always_inline]] inline void Transform(DirectionVotes::Lanes& x, int n) {
  WalshHadamardTransform(std::countr_zero(static_cast<unsigned>(n)), x.data());
}

[[gnu::always_inline]] inline std::int16_t Signed(std::uint16_t value) {
  return static_cast<std::int16_t>(value);
}

// The product modulo 2^16, multiplied as unsigned: the two would be promoted to int, where
// the product of two large ones overflows.
[[gnu::always_inline]] inline std::uint16_t Product(std::uint16_t a, std::uint16_t b) {
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(a) * b);
}

// The first group's directions d < 16, within a block of sixteen positions: for the pair
// {c, j}, of direction c ^ j, where its decision stands among the block's eight rows of
// decisions.
struct FirstGroup {
  std::array<std::array<int, DirectionVotes::kLanes>, DirectionVotes::kLanes> decisionAt{};
};

constexpr FirstGroup kFirstGroup = [] {
  FirstGroup first;
  for (int d = 1; d < DirectionVotes::kLanes; ++d) {
    const int top = HighestBit(d);
    const int below = (1 << top) - 1;
    for (int c = 0; c < DirectionVotes::kLanes; ++c) {
      const int representative = ((c >> top) & 1) != 0 ? c ^ d : c;
      const int q = ((representative >> (top + 1)) << top) | (representative & below);
      first.decisionAt[c][c ^ d] = q * DirectionVotes::kLanes + d;
    }
  }
  return first;
}();

// The sign of class K of direction kDirection in a block, from the block's pair parities.
template <int kDirection, std::size_t K>
[[gnu::always_inline]] inline void SetClassSign(const LaneRow& parities,
                                                DirectionVotes::Lanes::value_type* classes) {
  constexpr int kPosition = ClassPosition(static_cast<int>(K), HighestBit(kDirection));
  const unsigned parity = parities[kPosition] & 1u;
  classes[K][kDirection] = static_cast<std::uint16_t>(1 - 2 * parity);
}

// The signs of direction D + 1's eight classes in one block of sixteen positions.
template <std::size_t D, std::size_t... K>
[[gnu::always_inline]] inline void SetBlockSignsOf(const LaneRow& word,
                                                   DirectionVotes::Lanes::value_type* classes,
                                                   std::index_sequence<K...>) {
  constexpr int kDirection = static_cast<int>(D) + 1;
  LaneRow partners = word;
  PermuteLanes<kDirection>(partners);
  const LaneRow parities = word ^ partners;
  (SetClassSign<kDirection, K>(parities, classes), ...);
}

template <std::size_t... D>
void SetBlockSigns(const LaneRow& word, DirectionVotes::Lanes::value_type* classes,
                   std::index_sequence<D...>) {
  (SetBlockSignsOf<D>(word, classes, std::make_index_sequence<DirectionVotes::kLanes / 2>()), ...);
}

// The clone-built steps of Decide are free functions of this file, since members built as
// run-time clones would be exported whatever their visibility says.

// signs and spectrum of a group above the first, whose sixteen directions d = 16 g + lane
// share the highest bit `top`: the partners of a position are sixteen neighbours in a row of
// one translate.
RMCODES_AVX2_CLONES
void SetGroupSigns(int group, int top, int classes, const std::uint8_t* received,
                   const Translates& translates, DirectionVotes::Lanes& signs,
                   DirectionVotes::Lanes& spectrum) {
  const int first = group * kLanes;
  for (int q = 0; q < classes; ++q) {
    const int p = ClassPosition(q, top);
    const std::uint8_t own = received[p] & 1u;
    std::array<std::uint8_t, kLanes> partners;
    std::memcpy(partners.data(), &translates[p % kLanes][(p ^ first) & -kLanes], kLanes);
    // Made once and stored twice: copied from signs, the row was read back in pieces before
    // its store had landed.
    std::array<std::uint16_t, kLanes> row;
    for (int lane = 0; lane < kLanes; ++lane) {
      row[lane] = static_cast<std::uint16_t>(1 - 2 * (own ^ partners[lane]));
    }
    signs[q] = row;
    spectrum[q] = row;
  }
}

// The four transforms, then every pair's decision into decisions.
RMCODES_AVX2_CLONES
void CountVotes(int n, const DirectionVotes::Lanes& signs_, DirectionVotes::Lanes& spectrum_,
                DirectionVotes::Lanes& work_, Decisions& decisions_) {
  Transform(spectrum_, n);
  for (int q = 0; q < n; ++q) {
    for (int lane = 0; lane < kLanes; ++lane) {
      const auto half = static_cast<std::uint16_t>(Signed(spectrum_[q][lane]) >> 1);
      spectrum_[q][lane] = half;
      work_[q][lane] = Product(half, half);
    }
  }
  Transform(work_, n);
  work_[0].fill(0);  // e = 0 is no plane
  std::array<std::int16_t, kLanes> alwaysOne{};
  for (int q = 1; q < n; ++q) {
    for (int lane = 0; lane < kLanes; ++lane) {
      const std::int16_t r = Signed(work_[q][lane]);
      alwaysOne[lane] = static_cast<std::int16_t>(alwaysOne[lane] + (r == 0));
      work_[q][lane] = static_cast<std::uint16_t>((r > 0) - (r < 0));
    }
  }
  Transform(work_, n);
  for (int q = 0; q < n; ++q) {
    for (int lane = 0; lane < kLanes; ++lane) {
      work_[q][lane] = Product(work_[q][lane], spectrum_[q][lane]);
    }
  }
  Transform(work_, n);
  // work holds N C / 2, so the pair q is decided 1 where g(q) work(q) < Z N / 2; both sides
  // lie within +-2^15.
  std::array<std::int16_t, kLanes> bound{};
  for (int lane = 0; lane < kLanes; ++lane) {
    bound[lane] = static_cast<std::int16_t>(alwaysOne[lane] * (n / 2));
  }
  for (int q = 0; q < n; ++q) {
    std::array<std::uint8_t, kLanes> decided;
    for (int lane = 0; lane < kLanes; ++lane) {
      const std::int16_t votes = Signed(Product(signs_[q][lane], work_[q][lane]));
      decided[lane] = votes < bound[lane] ? 1 : 0;
    }
    decisions_[q] = decided;
  }
}

// In a group above the first every direction d = first + lane has the same highest bit, so
// the positions p = p0 + c of the sixteen classes Q + c have their partners in one block of
// sixteen: p ^ d = b0 + (c ^ lane), b0 = p0 ^ first. The decision M[c][lane] goes to row
// p0 + c at column b0 + (c ^ lane), that is M with the lanes of row c permuted by c; and to
// row b0 + (c ^ lane) at column p0 + c, the transpose of that, which is M with each lane
// shifted across the rows by its number and then permuted likewise.
RMCODES_AVX2_CLONES
void FillTable(int group, int top, int classes_, const Decisions& decisions_,
               PairDecisionTable& table) {
  const int first = group * kLanes;
  for (int block = 0; block < classes_; block += kLanes) {
    const int p0 = ClassPosition(block, top);
    const int b0 = p0 ^ first;
    LaneBlock rows;
    std::memcpy(rows.data(), &decisions_[block], sizeof rows);
    LaneBlock columns = rows;
    PermuteLanesByRow(rows);
    ShiftRowsByLane(columns);
    PermuteLanesByRow(columns);
    for (int c = 0; c < kLanes; ++c) {
      std::memcpy(table.Row(p0 + c) + b0, &rows[c], kLanes);
      std::memcpy(table.Row(b0 + c) + p0, &columns[c], kLanes);
    }
  }
}

}  // namespace

DirectionVotes::DirectionVotes(int m, std::span<const std::uint8_t> received)
    : positions_(1 << m),
      classes_(positions_ / 2),
      groups_((positions_ + kLanes - 1) / kLanes),
      received_(received.data()) {
  RMCODES_EXPECTS(m >= 0 && m <= kMaxVariables);
  RMCODES_EXPECTS(received.size() == (std::size_t{1} << m) && packed::AreBits(received));
  // Only the groups above the first read the translates, and a word of fewer than 32
  // positions has no such group.
  for (int p = 0; p + kLanes <= positions_; p += kLanes) {
    LaneRow row;
    std::memcpy(&row, received_ + p, sizeof row);
    StorePermutations(row, &translates_[0][p], kPositions, std::make_index_sequence<kLanes>());
  }
}

// The first group's directions have different highest bits, so their classes lie in
// different places: taken a block of sixteen positions at a time.
void DirectionVotes::SetFirstGroupSigns(std::array<int, kLanes>& tops) {
  // The directions below 16; lane 0 has none and is given g = 1.
  for (int lane = 0; lane < kLanes; ++lane) {
    tops[lane] = lane != 0 ? HighestBit(lane) : 0;
  }
  if (positions_ < kLanes) {
    for (int lane = 0; lane < kLanes; ++lane) {
      const int d = lane < positions_ ? lane : 0;
      for (int q = 0; q < classes_; ++q) {
        const int p = ClassPosition(q, tops[lane]);
        signs_[q][lane] = d != 0 && received_[p] != received_[p ^ d] ? 0xFFFF : 1;
      }
    }
    spectrum_ = signs_;
    return;
  }
  // A direction below 16 pairs positions within each block of sixteen, whose eight classes
  // are the classes 8b ... 8b + 7: the parities of all its pairs in a block are the block's
  // bytes plus the same bytes permuted by the direction.
  for (int block = 0; block < positions_; block += kLanes) {
    LaneRow word;
    std::memcpy(&word, received_ + block, sizeof word);
    for (int k = 0; k < kLanes / 2; ++k) {
      signs_[block / 2 + k][0] = 1;
    }
    SetBlockSigns(word, &signs_[block / 2], std::make_index_sequence<kLanes - 1>());
  }
  spectrum_ = signs_;
}

void DirectionVotes::Decide(int group, PairDecisionTable& table) {
  ++decidedGroups_;
  std::array<int, kLanes> tops{};
  if (group > 0) {
    const int top = HighestBit(group * kLanes);
    SetGroupSigns(group, top, classes_, received_, translates_, signs_, spectrum_);
    CountVotes(classes_, signs_, spectrum_, work_, decisions_);
    FillTable(group, top, classes_, decisions_, table);
    return;
  }
  SetFirstGroupSigns(tops);
  CountVotes(classes_, signs_, spectrum_, work_, decisions_);
  if (positions_ < kLanes) {
    for (int d = 1; d < positions_; ++d) {
      for (int q = 0; q < classes_; ++q) {
        const int p = ClassPosition(q, tops[d]);
        table.Set(p, p ^ d, decisions_[q][d]);
        table.Set(p ^ d, p, decisions_[q][d]);
      }
    }
    return;
  }
  // Within a block of sixteen: row c, column j holds the pair {c, j}, of direction c ^ j; the
  // pair's own entry, j = c, stays undecided.
  for (int block = 0; block < positions_; block += kLanes) {
    const std::uint8_t* decided = decisions_[block / 2].data();
    for (int c = 0; c < kLanes; ++c) {
      std::uint8_t* row = table.Row(block + c) + block;
      for (int j = 0; j < kLanes; ++j) {
        row[j] = decided[kFirstGroup.decisionAt[c][j]];
      }
      row[c] = PairDecisionTable::kUndecided;
    }
  }
}

}  // namespace rmcodes
