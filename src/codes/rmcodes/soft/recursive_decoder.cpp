// SPDX-License-Identifier: MIT
#include "rmcodes/soft/recursive_decoder.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "rmcodes/base/clones.h"
#include "rmcodes/base/contract.h"
#include "rmcodes/base/variables_dispatch.h"
#include "rmcodes/soft/llr.h"
#include "rmcodes/soft/recursion_steps.h"

namespace rmcodes {

namespace {

// The decoding runs on vectors of four LLRs. Its decisions are masks in registers, all ones
// for a bit 1 and 0 for a bit 0, so that u + v is a ^ of masks and (-1)^v L'' a choice between
// L' + L'' and L' - L'' (which is L' + (-L'') exactly). In memory they are the result's own
// bytes, 0 or 1: an eighth of the masks' traffic, u + v a ^ of 16 positions at once, and no
// pass from masks to bytes at the end. Every operation is the scalar steps' (soft_steps,
// llr.h) lane by lane, in the same order, so both round alike and decide alike. The vectors
// are handed between helpers by reference: a vector of 32 bytes passed by value would change
// the baseline build's calling convention.
using Lanes = double __attribute__((vector_size(32)));
using Masks = std::int64_t __attribute__((vector_size(32)));
// As many bytes as StoreBits writes at once: a load spanning two stores still in flight would
// wait for both to reach the cache instead of taking their data on the way.
using Bytes = std::uint8_t __attribute__((vector_size(16)));

constexpr int kLanes = 4;
constexpr std::int64_t kSign = std::numeric_limits<std::int64_t>::min();

RMCODES_ALWAYS_INLINE inline void Load(const void* from, Lanes& to) {
  std::memcpy(&to, from, sizeof to);
}

template <typename V>
RMCODES_ALWAYS_INLINE inline void Store(const V& from, void* to) {
  std::memcpy(to, &from, sizeof from);
}

// out = a [+] b lane by lane, as llr::BoxPlusMinSum: the smaller magnitude, negative when the
// signs differ. The signs are taken from the sign bits, which differ from the comparisons
// a < 0 only at -0.0, where the magnitude is 0: the result is then -0.0 for 0.0, equal to it in
// every sum and comparison below, so every decision is the same.
template <typename V, typename M>
RMCODES_ALWAYS_INLINE inline void MinSum(const V& a, const V& b, V& out) {
  constexpr std::int64_t kMagnitude = ~kSign;
  const V x = (V)((M)a & kMagnitude);
  const V y = (V)((M)b & kMagnitude);
  const V magnitude = x < y ? x : y;
  out = (V)((M)magnitude | (((M)a ^ (M)b) & kSign));
}

// out = a + (-1)^v b, v's decisions as masks: soft_steps::CombineForU lane by lane.
template <typename V, typename M>
RMCODES_ALWAYS_INLINE inline void ForU(const V& a, const V& b, const M& v, V& out) {
  out = v != 0 ? a - b : a + b;
}

// Each position decided by its sign, llr::HardBit lane by lane.
template <typename V, typename M>
RMCODES_ALWAYS_INLINE inline void HardMasks(const V& l, M& out) {
  out = (M)(l < 0);
}

template <int M>
constexpr int kVectors = (1 << M) / kLanes;

// Lane k's byte of a word of 8 bytes: positions k and k + 4 of two vectors of masks.
constexpr Masks kLowBytes = {1, 1 << 8, 1 << 16, 1 << 24};
constexpr Masks kHighBytes = {std::int64_t{1} << 32, std::int64_t{1} << 40, std::int64_t{1} << 48,
                              std::int64_t{1} << 56};

// The decisions of count vectors of masks (1, 2 or 4) as 4 count bytes: each lane's bit is put
// in its own byte of the lane, and the lanes are then or-ed together into words of 8 bytes.
template <int count>
RMCODES_ALWAYS_INLINE inline void StoreBits(const Masks (&decided)[count], std::uint8_t* out) {
  static_assert(count == 1 || count == 2 || count == 4);
  if constexpr (count == 1) {
    const Masks t = decided[0] & kLowBytes;
    const Masks pairs = t | __builtin_shufflevector(t, t, 1, 0, 3, 2);
    const Masks word = pairs | __builtin_shufflevector(pairs, pairs, 2, 3, 0, 1);
    const auto bits = static_cast<std::uint32_t>(word[0]);
    std::memcpy(out, &bits, sizeof bits);
  } else if constexpr (count == 2) {
    const Masks t = (decided[0] & kLowBytes) | (decided[1] & kHighBytes);
    const Masks pairs = t | __builtin_shufflevector(t, t, 1, 0, 3, 2);
    const Masks word = pairs | __builtin_shufflevector(pairs, pairs, 2, 3, 0, 1);
    const auto bits = static_cast<std::uint64_t>(word[0]);
    std::memcpy(out, &bits, sizeof bits);
  } else {
    const Masks first = (decided[0] & kLowBytes) | (decided[1] & kHighBytes);
    const Masks second = (decided[2] & kLowBytes) | (decided[3] & kHighBytes);
    const Masks pairs = __builtin_shufflevector(first, second, 0, 4, 2, 6) |
                        __builtin_shufflevector(first, second, 1, 5, 3, 7);
    const Masks words = pairs | __builtin_shufflevector(pairs, pairs, 2, 3, 0, 1);
    std::memcpy(out, &words, 2 * sizeof(std::uint64_t));
  }
}

// out = a + (-1)^v b, v's four decisions in bytes: soft_steps::CombineForU lane by lane, -b
// being b with its sign bit flipped. The four bytes are put in every half lane (one broadcast),
// and lane k's byte k shifted so that its bit lands on the sign.
RMCODES_ALWAYS_INLINE inline void ForUOfBits(const Lanes& a, const Lanes& b, const std::uint8_t* v,
                                             Lanes& out) {
  using Words = std::uint32_t __attribute__((vector_size(32)));
  constexpr Masks kToSign = {63, 55, 47, 39};
  std::uint32_t bits;
  std::memcpy(&bits, v, sizeof bits);
  const Masks spread = (Masks)(Words{} + bits);
  const Masks signs = (spread << kToSign) & kSign;
  out = a + (Lanes)((Masks)b ^ signs);
}

// to[j] ^= from[j] for count bytes, count a multiple of 16.
template <int count>
RMCODES_ALWAYS_INLINE inline void XorBytes(const std::uint8_t* from, std::uint8_t* to) {
#pragma GCC unroll 4
  for (int j = 0; j < count; j += static_cast<int>(sizeof(Bytes))) {
    Bytes a;
    Bytes b;
    std::memcpy(&a, from + j, sizeof a);
    std::memcpy(&b, to + j, sizeof b);
    b ^= a;
    std::memcpy(to + j, &b, sizeof b);
  }
}

// to[j] = from[j] ^ bit for count bytes, count a multiple of 16.
template <int count>
RMCODES_ALWAYS_INLINE inline void XorBit(const std::uint8_t* from, std::uint8_t bit,
                                         std::uint8_t* to) {
#pragma GCC unroll 4
  for (int j = 0; j < count; j += static_cast<int>(sizeof(Bytes))) {
    Bytes a;
    std::memcpy(&a, from + j, sizeof a);
    a ^= bit;
    std::memcpy(to + j, &a, sizeof a);
  }
}

// The last two halvings of soft_steps::HalvingSum on the four values left, (t0 + t2) +
// (t1 + t3), in every lane (the sums of swapped lanes are the same sums), and the repetition's
// decision by its sign.
RMCODES_ALWAYS_INLINE inline void RepetitionMasks(const Lanes& t, Masks& out) {
  const Lanes halves = t + __builtin_shufflevector(t, t, 2, 3, 0, 1);
  const Lanes sum = halves + __builtin_shufflevector(halves, halves, 1, 0, 3, 2);
  HardMasks(sum, out);
}

// The node RM(R,M) of 2^M positions, 4 <= 2^M <= 2^kSmall, its LLRs and decisions as whole
// vectors: sizes and codes known to the compiler, unrolled whole and held in registers, where
// a loop of a few steps and the choice of a node's kind would cost more than its work.
template <int R, int M>
RMCODES_ALWAYS_INLINE inline void DecodeVectors(const Lanes (&l)[kVectors<M>],
                                                Masks (&out)[kVectors<M>]) {
  constexpr int count = kVectors<M>;
  if constexpr (R == M) {
#pragma GCC unroll 16
    for (int j = 0; j < count; ++j) {
      HardMasks(l[j], out[j]);
    }
  } else if constexpr (R == 0) {
    Lanes t[count];
#pragma GCC unroll 16
    for (int j = 0; j < count; ++j) {
      t[j] = l[j];
    }
#pragma GCC unroll 16
    for (int half = count / 2; half >= 1; half /= 2) {
#pragma GCC unroll 16
      for (int j = 0; j < half; ++j) {
        t[j] = t[j] + t[half + j];
      }
    }
    Masks decided;
    RepetitionMasks(t[0], decided);
#pragma GCC unroll 16
    for (int j = 0; j < count; ++j) {
      out[j] = decided;
    }
  } else if constexpr (M == 2) {
    // RM(1,2): v in RM(0,1) from the halves' min-sum, u in RM(1,1) position by position; the
    // halves swapped in a second vector, so that v's sum lands in every lane. u's decisions
    // for either v are taken while v is decided, and v then picks one: the codeword (u | u)
    // for v = 0, (u | u + 1) for v = 1 (lanes 2, 3 of each sum are not u's).
    const Lanes swapped = __builtin_shufflevector(l[0], l[0], 2, 3, 0, 1);
    Lanes forV;
    MinSum<Lanes, Masks>(l[0], swapped, forV);
    const Lanes sum = forV + __builtin_shufflevector(forV, forV, 1, 0, 3, 2);
    Masks v;
    HardMasks(sum, v);
    Masks ifZero;
    HardMasks(l[0] + swapped, ifZero);
    Masks ifOne;
    HardMasks(l[0] - swapped, ifOne);
    const Masks wordIfZero = __builtin_shufflevector(ifZero, ifZero, 0, 1, 0, 1);
    const Masks wordIfOne = __builtin_shufflevector(ifOne, ~ifOne, 0, 1, 4, 5);
    out[0] = v != 0 ? wordIfOne : wordIfZero;
  } else if constexpr (R == 1) {
    // RM(1,M): v is a repetition, one bit; u is decoded for either while v is decided, and v
    // picks one, (u | u) or (u | u + 1).
    constexpr int half = count / 2;
    Lanes child[half];
    Lanes plus[half];
    Lanes minus[half];
#pragma GCC unroll 16
    for (int j = 0; j < half; ++j) {
      MinSum<Lanes, Masks>(l[j], l[half + j], child[j]);
      plus[j] = l[j] + l[half + j];
      minus[j] = l[j] - l[half + j];
    }
    Masks v[half];
    DecodeVectors<0, M - 1>(child, v);
    Masks ifZero[half];
    Masks ifOne[half];
    DecodeVectors<1, M - 1>(plus, ifZero);
    DecodeVectors<1, M - 1>(minus, ifOne);
#pragma GCC unroll 16
    for (int j = 0; j < half; ++j) {
      out[j] = v[0] != 0 ? ifOne[j] : ifZero[j];
      out[half + j] = v[0] != 0 ? ~ifOne[j] : ifZero[j];
    }
  } else {
    constexpr int half = count / 2;
    Lanes child[half];
    Masks v[half];
    Masks u[half];
#pragma GCC unroll 16
    for (int j = 0; j < half; ++j) {
      MinSum<Lanes, Masks>(l[j], l[half + j], child[j]);
    }
    DecodeVectors<R - 1, M - 1>(child, v);
    if constexpr (R == M - 1) {
      // u is the whole space: each position's decision for either v, taken while v is
      // decided.
#pragma GCC unroll 16
      for (int j = 0; j < half; ++j) {
        Masks ifZero;
        Masks ifOne;
        HardMasks(l[j] + l[half + j], ifZero);
        HardMasks(l[j] - l[half + j], ifOne);
        u[j] = v[j] != 0 ? ifOne : ifZero;
      }
    } else {
#pragma GCC unroll 16
      for (int j = 0; j < half; ++j) {
        ForU(l[j], l[half + j], v[j], child[j]);
      }
      DecodeVectors<R, M - 1>(child, u);
    }
#pragma GCC unroll 16
    for (int j = 0; j < half; ++j) {
      out[j] = u[j];
      out[half + j] = u[j] ^ v[j];
    }
  }
}

// The small node RM(R,M) from LLRs in memory to decisions in memory.
template <int R, int M>
RMCODES_ALWAYS_INLINE inline void DecodeSmall(const double* l, std::uint8_t* out) {
  constexpr int count = kVectors<M>;
  Lanes x[count];
#pragma GCC unroll 16
  for (int j = 0; j < count; ++j) {
    Load(l + kLanes * j, x[j]);
  }
  Masks decided[count];
  DecodeVectors<R, M>(x, decided);
  StoreBits(decided, out);
}

// The small node RM(r,M): the build for its r.
template <int M, int... R>
RMCODES_ALWAYS_INLINE inline void DecodeSmallOf(int r, const double* l, std::uint8_t* out,
                                                std::integer_sequence<int, R...> /*codes*/) {
  ((r == R ? DecodeSmall<R, M>(l, out) : void()), ...);
}

// The small node RM(r,M) on vectors held in registers: the build for its r.
template <int M, int... R>
RMCODES_ALWAYS_INLINE inline void DecodeVectorsOf(int r, const Lanes (&l)[kVectors<M>],
                                                  Masks (&out)[kVectors<M>],
                                                  std::integer_sequence<int, R...> /*codes*/) {
  ((r == R ? DecodeVectors<R, M>(l, out) : void()), ...);
}

constexpr int kSmall = 4;

// Each node's child starts this many values past the end of its own LLRs: a store to the child
// and a load from the node 4096 bytes apart would otherwise be taken as depending on each other.
constexpr int kSkew = 8;

void DecodeNode(int r, int m, const double* l, double* scratch, std::uint8_t* out, bool forVReady);

// The halvings of soft_steps::HalvingSum that follow the first, on the count values of sums in
// scratch, and the repetition's decision in every lane.
template <int count>
RMCODES_ALWAYS_INLINE inline void RepetitionOfSums(double* scratch, Masks& decided) {
  for (int half = count / 2; half >= kLanes; half /= 2) {
#pragma GCC unroll 4
    for (int j = 0; j < half; j += kLanes) {
      Lanes a;
      Lanes b;
      Load(scratch + j, a);
      Load(scratch + half + j, b);
      Store(a + b, scratch + j);
    }
  }
  Lanes t;
  Load(scratch, t);
  RepetitionMasks(t, decided);
}

// A node of 32 positions: both children small, their LLRs and decisions held in registers.
template <int M>
RMCODES_ALWAYS_INLINE inline void DecodeAboveSmall(int r, const double* l, std::uint8_t* out) {
  constexpr int half = (1 << M) / 2;
  std::uint8_t* v = out + half;
  constexpr int count = kVectors<M - 1>;
  Lanes a[count];
  Lanes b[count];
#pragma GCC unroll 16
  for (int j = 0; j < count; ++j) {
    Load(l + kLanes * j, a[j]);
    Load(l + half + kLanes * j, b[j]);
  }
  Lanes c[count];
#pragma GCC unroll 16
  for (int j = 0; j < count; ++j) {
    MinSum<Lanes, Masks>(a[j], b[j], c[j]);
  }
  Masks decidedV[count] = {};
  DecodeVectorsOf<M - 1>(r - 1, c, decidedV, std::make_integer_sequence<int, M>{});
#pragma GCC unroll 16
  for (int j = 0; j < count; ++j) {
    ForU(a[j], b[j], decidedV[j], c[j]);
  }
  Masks decidedU[count] = {};
  DecodeVectorsOf<M - 1>(r, c, decidedU, std::make_integer_sequence<int, M>{});
  Masks joined[count];
#pragma GCC unroll 16
  for (int j = 0; j < count; ++j) {
    joined[j] = decidedU[j] ^ decidedV[j];
  }
  StoreBits(decidedU, out);
  StoreBits(joined, v);
}

// A node whose children are large, after its leaves. Two children are taken with their
// parent's loops instead of LLRs of their own: a repetition v (r = 1), summed as its min-sums
// are formed, and a whole space u (r = M - 1), decided as its LLRs are formed; and the first
// min-sums of any other u are taken as its LLRs are formed (forVReady tells the child).
template <int M>
RMCODES_ALWAYS_INLINE inline void DecodeAboveLarge(int r, const double* l, double* scratch,
                                                   std::uint8_t* out, bool forVReady) {
  constexpr int half = (1 << M) / 2;
  constexpr int quarter = half / 2;
  std::uint8_t* v = out + half;
  double* child = scratch;
  if (r == 1) {
    // v's LLRs are c[j] = l[j] [+] l[j + half], and the first halving of their sum is
    // c[j] + c[j + quarter].
#pragma GCC unroll 4
    for (int j = 0; j < quarter; j += kLanes) {
      Lanes a;
      Lanes b;
      Load(l + j, a);
      Load(l + half + j, b);
      Lanes first;
      MinSum<Lanes, Masks>(a, b, first);
      Load(l + quarter + j, a);
      Load(l + half + quarter + j, b);
      Lanes second;
      MinSum<Lanes, Masks>(a, b, second);
      Store(first + second, child + j);
    }
    Masks repeated;
    RepetitionOfSums<quarter>(child, repeated);
#pragma GCC unroll 4
    for (int j = 0; j < half; j += kLanes) {
      Lanes a;
      Lanes b;
      Load(l + j, a);
      Load(l + half + j, b);
      Lanes c;
      ForU(a, b, repeated, c);
      Store(c, child + j);
    }
    DecodeNode(r, M - 1, child, scratch + half + kSkew, out, false);
    XorBit<half>(out, static_cast<std::uint8_t>(repeated[0] & 1), v);
    return;
  }
  if (!forVReady) {
#pragma GCC unroll 4
    for (int j = 0; j < half; j += kLanes) {
      Lanes a;
      Lanes b;
      Load(l + j, a);
      Load(l + half + j, b);
      Lanes c;
      MinSum<Lanes, Masks>(a, b, c);
      Store(c, child + j);
    }
  }
  DecodeNode(r - 1, M - 1, child, scratch + half + kSkew, v, false);
  if (r == M - 1) {
    constexpr int group = 4;
#pragma GCC unroll 2
    for (int j = 0; j < half; j += group * kLanes) {
      Masks u[group];
#pragma GCC unroll 4
      for (int g = 0; g < group; ++g) {
        Lanes a;
        Lanes b;
        Load(l + j + kLanes * g, a);
        Load(l + half + j + kLanes * g, b);
        Lanes c;
        ForUOfBits(a, b, v + j + kLanes * g, c);
        HardMasks(c, u[g]);
      }
      StoreBits(u, out + j);
    }
    XorBytes<half>(out, v);
    return;
  }
  double* grandchild = scratch + half + kSkew;
  if constexpr (M - 1 == kSmall + 1) {
    // u is a node of 32 positions, which forms its v's LLRs in registers.
#pragma GCC unroll 4
    for (int j = 0; j < half; j += kLanes) {
      Lanes a;
      Lanes b;
      Load(l + j, a);
      Load(l + half + j, b);
      Lanes c;
      ForUOfBits(a, b, v + j, c);
      Store(c, child + j);
    }
    DecodeNode(r, M - 1, child, grandchild, out, false);
    XorBytes<half>(out, v);
    return;
  }
  // u's own first step, its v's LLRs c[j] [+] c[j + quarter], taken as its c is formed.
#pragma GCC unroll 4
  for (int j = 0; j < quarter; j += kLanes) {
    Lanes a;
    Lanes b;
    Load(l + j, a);
    Load(l + half + j, b);
    Lanes first;
    ForUOfBits(a, b, v + j, first);
    Load(l + quarter + j, a);
    Load(l + half + quarter + j, b);
    Lanes second;
    ForUOfBits(a, b, v + quarter + j, second);
    Store(first, child + j);
    Store(second, child + quarter + j);
    Lanes c;
    MinSum<Lanes, Masks>(first, second, c);
    Store(c, grandchild + j);
  }
  DecodeNode(r, M - 1, child, grandchild, out, true);
  XorBytes<half>(out, v);
}

// The node RM(r,M) of 2^M > 2^kSmall positions, its loops of known length: each loop of each
// size is then a branch of its own, whose count the processor learns.
template <int M>
RMCODES_ALWAYS_INLINE inline void DecodeLarge(int r, const double* l, double* scratch,
                                              std::uint8_t* out, bool forVReady) {
  constexpr int n = 1 << M;
  constexpr int half = n / 2;
  if (r == M) {
    constexpr int group = 4;
#pragma GCC unroll 2
    for (int j = 0; j < n; j += group * kLanes) {
      Masks decided[group];
#pragma GCC unroll 4
      for (int g = 0; g < group; ++g) {
        Lanes x;
        Load(l + j + kLanes * g, x);
        HardMasks(x, decided[g]);
      }
      StoreBits(decided, out + j);
    }
    return;
  }
  if (r == 0) {
#pragma GCC unroll 4
    for (int j = 0; j < half; j += kLanes) {
      Lanes a;
      Lanes b;
      Load(l + j, a);
      Load(l + half + j, b);
      Store(a + b, scratch + j);
    }
    Masks decided;
    RepetitionOfSums<half>(scratch, decided);
    std::memset(out, static_cast<int>(decided[0] & 1), n);
    return;
  }
  if constexpr (M - 1 <= kSmall) {
    DecodeAboveSmall<M>(r, l, out);
  } else {
    DecodeAboveLarge<M>(r, l, scratch, out, forVReady);
  }
}

template <int M>
RMCODES_ALWAYS_INLINE inline void DecodeAt(int r, const double* l, double* scratch,
                                           std::uint8_t* out, bool forVReady) {
  if constexpr (M <= kSmall) {
    DecodeSmallOf<M>(r, l, out, std::make_integer_sequence<int, M + 1>{});
  } else {
    DecodeLarge<M>(r, l, scratch, out, forVReady);
  }
}

// Decodes the node RM(r,m) of LLRs l (2^m values) into out (its decisions, 0 or 1); scratch
// holds room for the nodes below, 2^m - 1 values and kSkew between each two. Built for AVX2 and
// the baseline (no fused multiply-add in either, so both round alike and decide alike).
RMCODES_AVX2_CLONES
void DecodeNode(int r, int m, const double* l, double* scratch, std::uint8_t* out, bool forVReady) {
  if (m == 0) {
    out[0] = llr::HardBit(l[0]);
    return;
  }
  if (m == 1) {
    const bool repetition = r == 0;
    const double sum = l[0] + l[1];
    for (int j = 0; j < 2; ++j) {
      out[j] = llr::HardBit(repetition ? sum : l[j]);
    }
    return;
  }
  DispatchVariables<2, 9>(
      m, [&]<int M>() RMCODES_ALWAYS_INLINE { DecodeAt<M>(r, l, scratch, out, forVReady); },
      [&]() RMCODES_ALWAYS_INLINE {
        DecodeAt<RecursiveDecoder::kMaxVariables>(r, l, scratch, out, forVReady);
      });
}

// Values of 8 bytes to a cache line; the buffers start at one, so that no vector of them
// straddles two.
constexpr int kLineValues = 8;

template <typename T>
T* AtLine(std::vector<T>& buffer) {
  const auto address = reinterpret_cast<std::uintptr_t>(buffer.data());
  const std::uintptr_t line = sizeof(T) * kLineValues;
  return buffer.data() + (line - address % line) % line / sizeof(T);
}

void ReplayNode(int r, int m, int depth, const double* l, const std::uint8_t* word,
                std::vector<RecursionNode>& nodes) {
  const int n = 1 << m;
  RecursionNode node;
  node.code = Code{r, m};
  node.depth = depth;
  for (int j = 0; j < n; ++j) {
    node.magnitude += std::fabs(l[j]);
  }
  node.decision.assign(word, word + n);
  nodes.push_back(std::move(node));
  if (r == 0 || r == m) {
    return;
  }
  const int half = n / 2;
  std::vector<double> child(static_cast<std::size_t>(half));
  std::vector<std::uint8_t> v(static_cast<std::size_t>(half));
  for (int j = 0; j < half; ++j) {
    v[j] = word[j] ^ word[half + j];
  }
  soft_steps::CombineForV(l, half, child.data());
  ReplayNode(r - 1, m - 1, depth + 1, child.data(), v.data(), nodes);
  soft_steps::CombineForU(l, v.data(), half, child.data());
  ReplayNode(r, m - 1, depth + 1, child.data(), word, nodes);
}

}  // namespace

RecursiveDecoder::RecursiveDecoder(Code code)
    : code_(code),
      scratch_(IsCode(code) && code.m <= kMaxVariables
                   ? (std::size_t{1} << code.m) + kSkew * (code.m + 1) + kLineValues
                   : 1),
      decoded_(IsCode(code) && code.m <= kMaxVariables ? std::size_t{1} << code.m : 1) {
  RMCODES_EXPECTS(IsCode(code) && code.m <= kMaxVariables);
}

void RecursiveDecoder::Decode(std::span<const double> llr) {
  RMCODES_EXPECTS(llr.size() == decoded_.size());
  DecodeNode(code_.r, code_.m, llr.data(), AtLine(scratch_), decoded_.data(), false);
}

std::vector<RecursionNode> ReplayRecursion(Code code, std::span<const double> llr,
                                           std::span<const std::uint8_t> codeword) {
  RMCODES_EXPECTS(IsCode(code) && code.m <= RecursiveDecoder::kMaxVariables);
  RMCODES_EXPECTS(llr.size() == std::size_t{1} << code.m && codeword.size() == llr.size());
  std::vector<RecursionNode> nodes;
  ReplayNode(code.r, code.m, 0, llr.data(), codeword.data(), nodes);
  return nodes;
}

}  // namespace rmcodes
