// SPDX-License-Identifier: MIT
#include "rmcodes/flats/second_type_decoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "rmcodes/base/clones.h"
#include "rmcodes/base/contract.h"
#include "rmcodes/base/variables_dispatch.h"
#include "rmcodes/flats/lane_blocks.h"
#include "rmcodes/hadamard/hadamard_transform.h"
#include "rmcodes/words/packed_words.h"

// The votes of the pairs of a direction d are those of the flat decoder's direction votes: over
// the N = 2^(m-1) classes q of positions modulo d, with g(q) = (-1)^(parity on the pair q),
// G = T(g), h = G / 2, R = T(h^2) (N R / 4 of the plane votes), s = sign R off e = 0, Z the
// planes with R = 0, S = T(s) and C = T(S h): the pair q is decided 1 where g(q) C(q) < Z N / 2.
// The same values modulo 2^16 in the same lanes, so the same decisions. Here the stages of the
// four transforms are grouped into passes of up to three stages over eight rows held in
// registers, and the passes zigzag: the last group of stages of one transform and the first of
// the next run over the same rows, so that the step between the two (halving and squaring, the
// sign, the product) is done in the registers of one pass. K stages over 2^K rows a stride
// apart are the transform of those rows, each row one value whose lanes add side by side.

namespace rmcodes {

namespace {

// The decoder's rows: sixteen 16-bit lanes, one per direction of a group.
using Row = VoteRow;
using SignedRow = std::int16_t __attribute__((vector_size(2 * kLanes)));

template <int C>
[[gnu::always_inline]] inline void AddPermuted(const Row& row, Row& sum) {
  Row permuted = row;
  PermuteLanes<C>(permuted);
  sum += permuted;
}

// The sum of rows[C] with its lanes permuted by C, for C = 0..7.
template <std::size_t... C>
[[gnu::always_inline]] inline void AddPermuted(const Row* rows, Row& sum,
                                               std::index_sequence<C...>) {
  (AddPermuted<static_cast<int>(C)>(rows[C], sum), ...);
}

// The first group's directions d < 16 pair positions within each block of sixteen, whose eight
// classes are the classes 8b ... 8b + 7. Within the block, class k of direction d is the pair
// {FirstOwn(k, d), FirstOwn(k, d) ^ d}; lane 0, no direction, is the pair {0, 0}.
constexpr int FirstOwn(int k, int d) {
  return d == 0 ? 0 : ClassPosition(k, HighestBit(d));
}

constexpr int FirstPartner(int k, int d) {
  return FirstOwn(k, d) ^ d;
}

// The class of position j of a block for each direction d of the first group.
constexpr std::array<std::array<int, kLanes>, kLanes> kFirstClassOf = [] {
  std::array<std::array<int, kLanes>, kLanes> classOf{};
  for (int d = 1; d < kLanes; ++d) {
    for (int k = 0; k < kLanes / 2; ++k) {
      classOf[FirstOwn(k, d)][d] = k;
      classOf[FirstPartner(k, d)][d] = k;
    }
  }
  return classOf;
}();

// The sign of class K of the block in every lane: the parities of its pairs in each direction.
template <int K, std::size_t... D>
[[gnu::always_inline]] inline void FirstSigns(const LaneRow& block, Row& signs,
                                              std::index_sequence<D...>) {
  const LaneRow own = __builtin_shufflevector(block, block, FirstOwn(K, static_cast<int>(D))...);
  const LaneRow partner =
      __builtin_shufflevector(block, block, FirstPartner(K, static_cast<int>(D))...);
  signs = 1 - 2 * __builtin_convertvector(own ^ partner, Row);
}

template <std::size_t... K>
[[gnu::always_inline]] inline void FirstSigns(const LaneRow& block, Row* signs,
                                              std::index_sequence<K...>) {
  (FirstSigns<static_cast<int>(K)>(block, signs[K], std::make_index_sequence<kLanes>()), ...);
}

// How many pairs of the first group through position J of a block are decided 1, from the
// block's decisions (masks, class by class).
template <int J, std::size_t... D>
[[gnu::always_inline]] inline int FirstOnes(const Row* decided, std::index_sequence<D...>) {
  return ((decided[kFirstClassOf[J][D + 1]][D + 1] & 1) + ...);
}

template <std::size_t... J>
[[gnu::always_inline]] inline void FirstCounts(const Row* decided, std::uint16_t* counts,
                                               std::index_sequence<J...>) {
  ((counts[J] = static_cast<std::uint16_t>(
        FirstOnes<static_cast<int>(J)>(decided, std::make_index_sequence<kLanes - 1>()))),
   ...);
}

// 2^K rows of x, `stride` apart from row q on, into registers and back.
template <int K>
[[gnu::always_inline]] inline void Load(const Row* x, int q, int stride, Row* r) {
  for (int i = 0; i < (1 << K); ++i) {
    r[i] = x[q + i * stride];
  }
}

template <int K>
[[gnu::always_inline]] inline void Store(Row* x, int q, int stride, const Row* r) {
  for (int i = 0; i < (1 << K); ++i) {
    x[q + i * stride] = r[i];
  }
}

// Calls body(q) for the first row q of every set of 2^K rows `stride` apart among n.
template <int K, typename Body>
[[gnu::always_inline]] inline void ForEachSet(int n, int stride, Body&& body) {
  for (int base = 0; base < n; base += (1 << K) * stride) {
    for (int q = base; q < base + stride; ++q) {
      body(q);
    }
  }
}

}  // namespace

// The passes over one group of sixteen directions, with the decoder's storage.
struct RMCODES_LOCAL SecondTypePasses {
  using Decoder = SecondTypeDecoder;

  // The stages of a transform over 2^kStages classes in up to three groups of up to three,
  // lowest first: the first over eight neighbouring rows, which are the classes of one block
  // of sixteen positions.
  template <int kStages>
  struct Plan {
    static constexpr int kLow = std::min(kStages, 3);
    static constexpr int kMiddle = std::min(kStages - kLow, 3);
    static constexpr int kHigh = kStages - kLow - kMiddle;
    static constexpr int kN = 1 << kStages;
  };

  // At m = 3, with fewer than sixteen positions, the first group one lane at a time: the
  // signs (lane 0 has no direction and is given g = 1, as are the lanes beyond the word) and
  // then the decisions, masks in work_, counted into both positions of each pair.
  static void SetFirstGroupSigns(Decoder& d, int m, const std::uint8_t* received) {
    const int positions = 1 << m;
    const int n = positions / 2;
    for (int lane = 0; lane < kLanes; ++lane) {
      const int direction = lane < positions ? lane : 0;
      const int top = direction != 0 ? HighestBit(direction) : 0;
      for (int q = 0; q < n; ++q) {
        const int p = ClassPosition(q, top);
        d.signs_[q][lane] = direction != 0 && received[p] != received[p ^ direction] ? 0xFFFF : 1;
      }
    }
  }

  static void CountFirstGroup(Decoder& d, int m) {
    const int positions = 1 << m;
    const int n = positions / 2;
    const int lanes = positions < kLanes ? positions : kLanes;
    for (int direction = 1; direction < lanes; ++direction) {
      const int top = HighestBit(direction);
      for (int q = 0; q < n; ++q) {
        const int p = ClassPosition(q, top);
        const auto one = static_cast<std::uint16_t>(d.work_[q][direction] & 1u);
        d.firstCounts_[p] = static_cast<std::uint16_t>(d.firstCounts_[p] + one);
        d.firstCounts_[p ^ direction] =
            static_cast<std::uint16_t>(d.firstCounts_[p ^ direction] + one);
      }
    }
  }

  // Decides the pairs of group `group` and counts them. The first group (kUpper false) makes
  // its signs by byte shuffles of each block of sixteen positions and counts its decisions
  // into firstCounts_ (at m = 3 its signs come from signs_, and its decisions are left in
  // work_); a group above it makes its signs from the translates and counts its decisions
  // into ownCounts_ and partnerCounts_. Its steps, in the order the four transforms need them:
  // FirstValues (g), HalveAndSquare (G to h and h^2), Sign (R to s), Multiply (S to S h) and
  // Decide (N C / 2 to the decisions), run over the rows by the passes below.
  template <int kStages, bool kUpper>
  struct Group {
    using P = Plan<kStages>;
    static constexpr int kN = P::kN;
    static constexpr int kLowRows = 1 << P::kLow;
    static constexpr int kMiddleStride = 1 << P::kLow;
    static constexpr int kHighStride = 1 << (P::kLow + P::kMiddle);

    Decoder& d;
    const std::uint8_t* received;
    int first;  // the group's first direction
    int top;    // the highest bit of its directions, above the first group
    Row* work;
    Row* signs;
    Row* halves;
    Row zeros{};  // per lane, the planes e != 0 with R(e) = 0

    [[gnu::always_inline]] Group(Decoder& decoder, const std::uint8_t* word, int group)
        : d(decoder),
          received(word),
          first(group * kLanes),
          top(kUpper ? HighestBit(group * kLanes) : 0),
          work(decoder.work_.data()),
          signs(decoder.signs_.data()),
          halves(decoder.halves_.data()) {}

    // The signs g of the eight classes from q0 on, into r and signs_.
    [[gnu::always_inline]] void FirstValues(int q0, Row* r) {
      if constexpr (kUpper) {
        // Eight classes of one block: positions p0 + i, their partners in one block of sixteen.
        const int p0 = ClassPosition(q0, top);
        const int b0 = (p0 ^ first) & -kLanes;
        for (int i = 0; i < kLowRows; ++i) {
          const int p = p0 + i;
          LaneRow partners;
          std::memcpy(&partners, &d.translates_[p % kLanes][b0], sizeof partners);
          const LaneRow parity = partners ^ received[p];
          const Row bits = __builtin_convertvector(parity, Row);
          r[i] = 1 - 2 * bits;
          signs[q0 + i] = r[i];
        }
      } else if constexpr (kStages >= 3) {
        LaneRow block;
        std::memcpy(&block, received + 2 * q0, sizeof block);
        FirstSigns(block, r, std::make_index_sequence<kLowRows>());
        Store<P::kLow>(signs, q0, 1, r);
      } else {
        Load<P::kLow>(signs, q0, 1, r);  // m = 3: made one by one beforehand
      }
    }

    [[gnu::always_inline]] void HalveAndSquare(int q, Row& v) {
      const Row h = reinterpret_cast<Row>(reinterpret_cast<SignedRow>(v) >> 1);
      halves[q] = h;
      v = h * h;
    }

    [[gnu::always_inline]] void Sign(int q, Row& v) {
      const SignedRow r = reinterpret_cast<SignedRow>(v);
      if (q == 0) {
        v = Row{};  // e = 0 is no plane
        return;
      }
      zeros -= reinterpret_cast<Row>(r == 0);
      v = reinterpret_cast<Row>((r < 0) - (r > 0));
    }

    [[gnu::always_inline]] void Multiply(int q, Row& v) { v *= halves[q]; }

    // r holds N C / 2 of the eight classes from q0 on: their decisions, counted.
    [[gnu::always_inline]] void Decide(int q0, Row* r) {
      const SignedRow bound =
          reinterpret_cast<SignedRow>(zeros * static_cast<std::uint16_t>(kN / 2));
      Row decided[kLowRows];
      for (int i = 0; i < kLowRows; ++i) {
        const SignedRow votes = reinterpret_cast<SignedRow>(signs[q0 + i] * r[i]);
        decided[i] = reinterpret_cast<Row>(votes < bound);
      }
      if constexpr (kUpper) {
        // Position p0 + i has its decisions in its lanes; the partner b0 + j of class i in
        // lane i ^ j, so the block's partners take the rows permuted by their numbers.
        const int p0 = ClassPosition(q0, top);
        const int b0 = (p0 ^ first) & -kLanes;
        Row partners{};
        for (int i = 0; i < kLowRows; ++i) {
          d.ownCounts_[p0 + i] -= decided[i];
        }
        AddPermuted(decided, partners, std::make_index_sequence<kLowRows>());
        if ((q0 & 8) != 0) {
          PermuteLanes<8>(partners);
        }
        d.partnerCounts_[b0 / kLanes] -= partners;
      } else if constexpr (kStages >= 3) {
        FirstCounts(decided, &d.firstCounts_[2 * q0], std::make_index_sequence<kLanes>());
      } else {
        Store<P::kLow>(work, q0, 1, decided);  // m = 3: counted one by one afterwards
      }
    }

    // K stages over the sets of 2^K rows `stride` apart.
    template <int K>
    [[gnu::always_inline]] void PlainPass(int stride) {
      ForEachSet<K>(kN, stride, [&](int q) RMCODES_ALWAYS_INLINE {
        Row r[1 << K];
        Load<K>(work, q, stride, r);
        WalshHadamardTransform(K, r);
        Store<K>(work, q, stride, r);
      });
    }

    // The last K stages of one transform over the 2^K rows in r, rows q, q + stride, ..., the
    // step between it and the next, and the next's first K stages.
    template <int K, void (Group::*Step)(int, Row&)>
    [[gnu::always_inline]] void Turn(int q, int stride, Row* r) {
      WalshHadamardTransform(K, r);
      for (int i = 0; i < (1 << K); ++i) {
        (this->*Step)(q + i * stride, r[i]);
      }
      WalshHadamardTransform(K, r);
    }

    // Turn in one pass over the sets of 2^K rows `stride` apart.
    template <int K, void (Group::*Step)(int, Row&)>
    [[gnu::always_inline]] void TurnPass(int stride) {
      ForEachSet<K>(kN, stride, [&](int q) RMCODES_ALWAYS_INLINE {
        Row r[1 << K];
        Load<K>(work, q, stride, r);
        Turn<K, Step>(q, stride, r);
        Store<K>(work, q, stride, r);
      });
    }

    // Up from the lowest group of stages to the highest, turn with Step, and back down to the
    // middle.
    template <void (Group::*Step)(int, Row&)>
    [[gnu::always_inline]] void UpAndBack() {
      if constexpr (P::kHigh == 0) {
        TurnPass<P::kMiddle, Step>(kMiddleStride);
      } else {
        PlainPass<P::kMiddle>(kMiddleStride);
        TurnPass<P::kHigh, Step>(kHighStride);
        PlainPass<P::kMiddle>(kMiddleStride);
      }
    }

    // One group of stages: the first three transforms in one pass, the last in another, since
    // the bound needs every plane's R.
    [[gnu::always_inline]] void RunInTwoPasses() {
      ForEachSet<P::kLow>(kN, 1, [&](int q0) RMCODES_ALWAYS_INLINE {
        Row r[kLowRows];
        FirstValues(q0, r);
        Turn<P::kLow, &Group::HalveAndSquare>(q0, 1, r);
        for (int i = 0; i < kLowRows; ++i) {
          Sign(q0 + i, r[i]);
        }
        WalshHadamardTransform(P::kLow, r);
        Store<P::kLow>(work, q0, 1, r);
      });
      ForEachSet<P::kLow>(kN, 1, [&](int q0) RMCODES_ALWAYS_INLINE {
        Row r[kLowRows];
        Load<P::kLow>(work, q0, 1, r);
        for (int i = 0; i < kLowRows; ++i) {
          Multiply(q0 + i, r[i]);
        }
        WalshHadamardTransform(P::kLow, r);
        Decide(q0, r);
      });
    }

    // The stages above the lowest: the middle group alone, or the middle and high groups with
    // the step between two transforms fused into the high one.
    [[gnu::always_inline]] void RunInPasses() {
      // T(g), its lowest stages on the signs as they are made.
      ForEachSet<P::kLow>(kN, 1, [&](int q0) RMCODES_ALWAYS_INLINE {
        Row r[kLowRows];
        FirstValues(q0, r);
        WalshHadamardTransform(P::kLow, r);
        Store<P::kLow>(work, q0, 1, r);
      });
      UpAndBack<&Group::HalveAndSquare>();  // the rest of T(g), then T(h^2) to its lowest stages
      ForEachSet<P::kLow>(kN, 1, [&](int q0) RMCODES_ALWAYS_INLINE {
        Row r[kLowRows];
        Load<P::kLow>(work, q0, 1, r);
        Turn<P::kLow, &Group::Sign>(q0, 1, r);
        Store<P::kLow>(work, q0, 1, r);
      });
      UpAndBack<&Group::Multiply>();  // the rest of T(s), then T(S h) down to its lowest stages
      ForEachSet<P::kLow>(kN, 1, [&](int q0) RMCODES_ALWAYS_INLINE {
        Row r[kLowRows];
        Load<P::kLow>(work, q0, 1, r);
        WalshHadamardTransform(P::kLow, r);
        Decide(q0, r);
      });
    }

    [[gnu::always_inline]] void Run() {
      if constexpr (P::kMiddle == 0) {
        RunInTwoPasses();
      } else {
        RunInPasses();
      }
    }
  };

  template <int kStages, bool kUpper>
  [[gnu::always_inline]] static inline void DecideGroup(Decoder& d, const std::uint8_t* received,
                                                        int group) {
    Group<kStages, kUpper>(d, received, group).Run();
  }

  template <int kStages>
  [[gnu::always_inline]] static inline void DecideGroups(Decoder& d, int m,
                                                         const std::uint8_t* received) {
    if constexpr (kStages < 3) {
      SetFirstGroupSigns(d, m, received);
    }
    DecideGroup<kStages, false>(d, received, 0);
    if constexpr (kStages < 3) {
      CountFirstGroup(d, m);
    }
    if constexpr (kStages >= 4) {
      const int positions = 1 << m;
      for (int p = 0; p < positions; p += kLanes) {
        LaneRow row;
        std::memcpy(&row, received + p, sizeof row);
        StorePermutations(row, &d.translates_[0][p], Decoder::kPositions,
                          std::make_index_sequence<kLanes>());
      }
      for (int group = 1; group < positions / kLanes; ++group) {
        DecideGroup<kStages, true>(d, received, group);
      }
    }
  }

  // Inlined into DecodeWithPasses, which is built as run-time clones.
  [[gnu::always_inline]] static void Decode(Decoder& d, int m, const std::uint8_t* received) {
    const int positions = 1 << m;
    std::memset(d.ownCounts_.data(), 0, positions * sizeof(Row));
    std::memset(d.partnerCounts_.data(), 0, sizeof d.partnerCounts_);
    std::memset(d.firstCounts_.data(), 0, sizeof d.firstCounts_);
    // The classes of positions modulo a direction have m - 1 bits: one transform stage each.
    DispatchVariables<3, Decoder::kMaxVariables>(
        m, [&]<int M>() RMCODES_ALWAYS_INLINE { DecideGroups<M - 1>(d, m, received); }, [] {});
    // Each position is in error when most of its 2^m - 1 pairs say so.
    for (int p = 0; p < positions; ++p) {
      int ones = d.firstCounts_[p] + d.partnerCounts_[p / kLanes][p % kLanes];
      for (int lane = 0; lane < kLanes; ++lane) {
        ones += d.ownCounts_[p][lane];
      }
      const int error = 2 * ones > positions - 1 ? 1 : 0;
      d.decoded_[p] = static_cast<std::uint8_t>(received[p] ^ error);
    }
  }
};

namespace {

// The decoding built twice, for AVX2 and without: a free function of this file, since a
// member built as run-time clones would be exported whatever its visibility says.
RMCODES_AVX2_CLONES
void DecodeWithPasses(SecondTypeDecoder& d, int m, const std::uint8_t* received) {
  SecondTypePasses::Decode(d, m, received);
}

}  // namespace

bool SecondTypeDecoder::Decode(int m, std::span<const std::uint8_t> received) {
  RMCODES_EXPECTS(m >= 0 && m <= kMaxVariables);
  RMCODES_EXPECTS(received.size() == (std::size_t{1} << m) && packed::AreBits(received));
  m_ = m;
  if (m < 3) {
    return false;  // no 3-flat: the innermost level reached decides nothing
  }
  DecodeWithPasses(*this, m, received.data());
  return true;
}

}  // namespace rmcodes
