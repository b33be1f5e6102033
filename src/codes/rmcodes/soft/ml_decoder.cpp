// SPDX-License-Identifier: MIT
#include "rmcodes/soft/ml_decoder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>

#include "rmcodes/base/contract.h"
#include "rmcodes/hadamard/hadamard_transform.h"

namespace rmcodes {

std::string_view MlRangeFault(Code code) {
  if (!IsCode(code) || code.m > 10 ||
      ParametersOf(code).k - code.m - 1 > MlDecoder::kMaxLeaderBits) {
    return "ml decodes RM(r,m) with k - m - 1 <= 20: every r at m <= 4, RM(2,5), RM(3,5), RM(2,6), "
           "and RM(0,m), RM(1,m) up to m = 10";
  }
  return "";
}

MlDecoder::MlDecoder(Code code) : code_(code) {
  RMCODES_EXPECTS(MlRangeFault(code).empty());
  const unsigned n = 1u << code.m;
  for (unsigned monomial = 0; monomial < n; ++monomial) {
    const int degree = std::popcount(monomial);
    if (degree >= 2 && degree <= code.r) {
      monomials_.push_back(monomial);
    }
  }
  signed_.resize(n);
  spectrum_.resize(n);
  decoded_.resize(n);
}

bool MlDecoder::Decode(std::span<const double> llr) {
  const int n = 1 << code_.m;
  RMCODES_EXPECTS(llr.size() == static_cast<std::size_t>(n));
  std::copy(llr.begin(), llr.end(), signed_.begin());
  const std::uint64_t cosets = std::uint64_t{1} << monomials_.size();
  // RM(0,m) is no union of cosets of RM(1,m) but the pair inside one: linear part 0 alone.
  const int linearParts = code_.r == 0 ? 1 : n;
  // The best so far: the correlation, the number of codewords that reach it, and where.
  double best = -1;
  std::uint64_t reaching = 0;
  std::uint64_t bestCoset = 0;
  int bestPlace = 0;
  bool bestNegative = false;
  for (std::uint64_t i = 0; i < cosets; ++i) {
    if (i != 0) {
      // Leader i ^ (i >> 1) differs from the last by the monomial of i's lowest set bit: its
      // positions (those holding all its bits) change sign.
      const unsigned monomial = monomials_[std::countr_zero(i)];
      for (int j = 0; j < n; ++j) {
        if ((static_cast<unsigned>(j) & monomial) == monomial) {
          signed_[j] = -signed_[j];
        }
      }
    }
    std::copy(signed_.begin(), signed_.end(), spectrum_.begin());
    WalshHadamardTransform(code_.m, spectrum_.data());
    for (int a = 0; a < linearParts; ++a) {
      const double value = std::fabs(spectrum_[a]);
      if (value < best) {
        continue;
      }
      // A value of 0 is reached by both words of its pair.
      const std::uint64_t words = spectrum_[a] == 0 ? 2 : 1;
      if (value > best) {
        best = value;
        reaching = words;
        bestCoset = i;
        bestPlace = a;
        bestNegative = spectrum_[a] < 0;
      } else {
        reaching += words;
      }
    }
  }
  best_ = best;
  if (reaching != 1) {
    return false;
  }
  // The winner: its leader, its linear part and its constant.
  const std::uint64_t gray = bestCoset ^ (bestCoset >> 1);
  for (int j = 0; j < n; ++j) {
    std::uint8_t bit =
        static_cast<std::uint8_t>(std::popcount(static_cast<unsigned>(j & bestPlace)) & 1);
    for (std::size_t b = 0; b < monomials_.size(); ++b) {
      if (((gray >> b) & 1) != 0 && (static_cast<unsigned>(j) & monomials_[b]) == monomials_[b]) {
        bit ^= 1;
      }
    }
    decoded_[j] = bit;
  }
  // The constant is 1 where the transform value is negative.
  if (bestNegative) {
    for (int j = 0; j < n; ++j) {
      decoded_[j] ^= 1;
    }
  }
  return true;
}

}  // namespace rmcodes
