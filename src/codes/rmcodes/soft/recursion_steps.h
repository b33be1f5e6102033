// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "rmcodes/soft/llr.h"

// The steps of the (u | u + v) recursion that the recursive, list and ensemble decoders share,
// each one loop over a node's positions that the compiler runs on vectors. Inside the library
// only.
namespace rmcodes::soft_steps {

// v's LLRs from a node's 2 half values: child[j] = l[j] [+] l[j + half] (min-sum).
inline void CombineForV(const double* __restrict l, int half, double* __restrict child) {
  for (int j = 0; j < half; ++j) {
    child[j] = llr::BoxPlusMinSum(l[j], l[half + j]);
  }
}

// u's LLRs once v is known: child[j] = l[j] + (-1)^v[j] l[j + half]. Both halves then speak of
// u[j]: the first directly, the second through u[j] + v[j].
inline void CombineForU(const double* __restrict l, const std::uint8_t* __restrict v, int half,
                        double* __restrict child) {
  for (int j = 0; j < half; ++j) {
    const double second = l[half + j];
    child[j] = l[j] + (v[j] != 0 ? -second : second);
  }
}

// out's second half holds v and its first u: the codeword's second half is u + v.
inline void JoinHalves(int half, std::uint8_t* out) {
  for (int j = 0; j < half; ++j) {
    out[half + j] ^= out[j];
  }
}

inline void HardBits(const double* __restrict l, int n, std::uint8_t* __restrict out) {
  for (int j = 0; j < n; ++j) {
    out[j] = llr::HardBit(l[j]);
  }
}

// The sum of the 2^m values of l by halving (l[j] + l[j + half], again on the result, until one
// value is left), the order the recursion would add them in; scratch holds 2^(m-1) values.
inline double HalvingSum(const double* __restrict l, int m, double* __restrict scratch) {
  if (m == 0) {
    return l[0];
  }
  int half = 1 << (m - 1);
  for (int j = 0; j < half; ++j) {
    scratch[j] = l[j] + l[half + j];
  }
  for (half /= 2; half >= 1; half /= 2) {
    for (int j = 0; j < half; ++j) {
      scratch[j] = scratch[j] + scratch[half + j];
    }
  }
  return scratch[0];
}

}  // namespace rmcodes::soft_steps
