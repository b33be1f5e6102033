// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>

namespace rmcodes {

namespace hadamard_detail {

// A value of the transform is one number, or a row of lanes that are transformed side by side
// (the flats decide sixteen directions at once): a std::array of lanes, or a vector of the
// compiler's own, which is one value whose + and - act lane by lane. Lanes narrower than int
// wrap: a + b is made in int and cast back, which for unsigned lanes is the sum modulo 2^bits.
template <typename Value>
struct Lanes {
  using Lane = Value;
  static constexpr int kCount = 1;
  static Lane* Of(Value& value) { return &value; }
};

template <typename Element, std::size_t N>
struct Lanes<std::array<Element, N>> {
  using Lane = Element;
  static constexpr int kCount = static_cast<int>(N);
  static Lane* Of(std::array<Element, N>& row) { return row.data(); }
  // Consecutive rows are read as one run of lanes.
  static_assert(sizeof(std::array<Element, N>) == N * sizeof(Element));
};

template <typename Value>
using LaneOf = typename Lanes<Value>::Lane;

// Two values through one stage: (a, b) <- (a + b, a - b) in every lane.
template <typename Value>
[[gnu::always_inline]] inline void Butterfly2(LaneOf<Value>* __restrict r0,
                                              LaneOf<Value>* __restrict r1, int lanes) {
  using Lane = LaneOf<Value>;
  for (int lane = 0; lane < lanes; ++lane) {
    const Lane a = r0[lane];
    const Lane b = r1[lane];
    r0[lane] = static_cast<Lane>(a + b);
    r1[lane] = static_cast<Lane>(a - b);
  }
}

// Four values through two stages at once, which halves the passes over memory.
template <typename Value>
[[gnu::always_inline]] inline void Butterfly4(LaneOf<Value>* __restrict r0,
                                              LaneOf<Value>* __restrict r1,
                                              LaneOf<Value>* __restrict r2,
                                              LaneOf<Value>* __restrict r3, int lanes) {
  using Lane = LaneOf<Value>;
  for (int lane = 0; lane < lanes; ++lane) {
    const auto a0 = static_cast<Lane>(r0[lane] + r1[lane]);
    const auto a1 = static_cast<Lane>(r0[lane] - r1[lane]);
    const auto a2 = static_cast<Lane>(r2[lane] + r3[lane]);
    const auto a3 = static_cast<Lane>(r2[lane] - r3[lane]);
    r0[lane] = static_cast<Lane>(a0 + a2);
    r1[lane] = static_cast<Lane>(a1 + a3);
    r2[lane] = static_cast<Lane>(a0 - a2);
    r3[lane] = static_cast<Lane>(a1 - a3);
  }
}

// Eight values through three stages at once.
template <typename Value>
[[gnu::always_inline]] inline void Butterfly8(
    LaneOf<Value>* __restrict r0, LaneOf<Value>* __restrict r1, LaneOf<Value>* __restrict r2,
    LaneOf<Value>* __restrict r3, LaneOf<Value>* __restrict r4, LaneOf<Value>* __restrict r5,
    LaneOf<Value>* __restrict r6, LaneOf<Value>* __restrict r7, int lanes) {
  using Lane = LaneOf<Value>;
  for (int lane = 0; lane < lanes; ++lane) {
    const auto a0 = static_cast<Lane>(r0[lane] + r1[lane]);
    const auto a1 = static_cast<Lane>(r0[lane] - r1[lane]);
    const auto a2 = static_cast<Lane>(r2[lane] + r3[lane]);
    const auto a3 = static_cast<Lane>(r2[lane] - r3[lane]);
    const auto a4 = static_cast<Lane>(r4[lane] + r5[lane]);
    const auto a5 = static_cast<Lane>(r4[lane] - r5[lane]);
    const auto a6 = static_cast<Lane>(r6[lane] + r7[lane]);
    const auto a7 = static_cast<Lane>(r6[lane] - r7[lane]);
    const auto b0 = static_cast<Lane>(a0 + a2);
    const auto b1 = static_cast<Lane>(a1 + a3);
    const auto b2 = static_cast<Lane>(a0 - a2);
    const auto b3 = static_cast<Lane>(a1 - a3);
    const auto b4 = static_cast<Lane>(a4 + a6);
    const auto b5 = static_cast<Lane>(a5 + a7);
    const auto b6 = static_cast<Lane>(a4 - a6);
    const auto b7 = static_cast<Lane>(a5 - a7);
    r0[lane] = static_cast<Lane>(b0 + b4);
    r1[lane] = static_cast<Lane>(b1 + b5);
    r2[lane] = static_cast<Lane>(b2 + b6);
    r3[lane] = static_cast<Lane>(b3 + b7);
    r4[lane] = static_cast<Lane>(b0 - b4);
    r5[lane] = static_cast<Lane>(b1 - b5);
    r6[lane] = static_cast<Lane>(b2 - b6);
    r7[lane] = static_cast<Lane>(b3 - b7);
  }
}

}  // namespace hadamard_detail

// The fast Walsh-Hadamard transform in place over 2^m values: afterwards values[u] is the sum
// over the positions j of the value at j, negated where u and j share an odd number of set
// bits. With +1 for a bit 0 and -1 for a bit 1, values[u] is the agreements minus the
// disagreements of the word with the linear function whose variables are the set bits of u.
// A value may be a row of lanes (std::array or a compiler vector), each lane transformed on its
// own. Three stages at a time while three are left, which saves passes over memory, then two or
// one; with m <= 3 known when compiled, that is one butterfly of straight-line code, which keeps
// the values in registers (the second type's passes run so over rows they load).
template <typename Value>
[[gnu::always_inline]] inline void WalshHadamardTransform(int m, Value* values) {
  using namespace hadamard_detail;
  const int n = 1 << m;
  auto at = [values](int q) { return Lanes<Value>::Of(values[q]); };
  // The values q ... q + half - 1 lie next to each other: one row of half * kCount lanes, so
  // that the innermost loop runs over memory in order, for numbers as for rows.
  // The first stage's rows have a length the compiler knows, so that it unrolls them.
  int half = 1;
  if (8 <= n) {
    for (int q = 0; q < n; q += 8) {
      Butterfly8<Value>(at(q), at(q + 1), at(q + 2), at(q + 3), at(q + 4), at(q + 5), at(q + 6),
                        at(q + 7), Lanes<Value>::kCount);
    }
    half = 8;
  }
  for (; 8 * half <= n; half *= 8) {
    const int lanes = half * Lanes<Value>::kCount;
    for (int q = 0; q < n; q += 8 * half) {
      Butterfly8<Value>(at(q), at(q + half), at(q + 2 * half), at(q + 3 * half), at(q + 4 * half),
                        at(q + 5 * half), at(q + 6 * half), at(q + 7 * half), lanes);
    }
  }
  // Fewer than three stages are left: one block of n values.
  if (4 * half <= n) {
    Butterfly4<Value>(at(0), at(half), at(2 * half), at(3 * half), half * Lanes<Value>::kCount);
    half *= 4;
  }
  if (half < n) {
    Butterfly2<Value>(at(0), at(half), half * Lanes<Value>::kCount);
  }
}

}  // namespace rmcodes
