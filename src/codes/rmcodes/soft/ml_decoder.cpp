// SPDX-License-Identifier: MIT
#include "rmcodes/soft/ml_decoder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "rmcodes/base/contract.h"
#include "rmcodes/base/clones.h"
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
  flips_.resize(monomials_.size() * n);
  for (std::size_t b = 0; b < monomials_.size(); ++b) {
    for (unsigned j = 0; j < n; ++j) {
      flips_[b * n + j] = (j & monomials_[b]) == monomials_[b] ? std::uint64_t{1} << 63 : 0;
    }
  }
  signed_.resize(n);
  spectrum_.resize(n);
  decoded_.resize(n);
}

namespace {

// The best codeword so far: its correlation, the number of codewords that reach it, and where.
struct Best {
  double correlation = -1;
  std::uint64_t reaching = 0;
  std::uint64_t coset = 0;
  int place = 0;
  bool negative = false;
};

// The search over every coset for codes of 2^M positions, M known to the compiler so that the
// transform's loops are laid out whole. signedBits: the LLRs as bits, their signs changed as
// the leader moves; flips[b n + j]: the sign bit at j of monomial b.
template <int M>
[[gnu::always_inline]] inline void SearchCosets(const std::uint64_t* flips, int monomials,
                                                int linearParts, std::uint64_t* signedBits,
                                                double* spectrum, Best& best) {
  constexpr int n = 1 << M;
  const std::uint64_t cosets = std::uint64_t{1} << monomials;
  for (std::uint64_t i = 0; i < cosets; ++i) {
    if (i != 0) {
      // Leader i ^ (i >> 1) differs from the last by the monomial of i's lowest set bit: its
      // positions (those holding all its bits) change sign, exactly, by their sign bits.
      const std::uint64_t* flip = flips + static_cast<std::size_t>(std::countr_zero(i)) * n;
      for (int j = 0; j < n; ++j) {
        signedBits[j] ^= flip[j];
      }
    }
    std::memcpy(spectrum, signedBits, sizeof(double) * n);
    WalshHadamardTransform(M, spectrum);
    // Most cosets hold nothing as good as the best so far: their largest magnitude first, in a
    // pass without branches.
    double top = 0;
    for (int a = 0; a < linearParts; ++a) {
      const double value = std::fabs(spectrum[a]);
      top = value > top ? value : top;
    }
    if (top < best.correlation) {
      continue;
    }
    for (int a = 0; a < linearParts; ++a) {
      const double value = std::fabs(spectrum[a]);
      if (value < best.correlation) {
        continue;
      }
      // A value of 0 is reached by both words of its pair.
      const std::uint64_t words = spectrum[a] == 0 ? 2 : 1;
      if (value > best.correlation) {
        best = Best{value, words, i, a, spectrum[a] < 0};
      } else {
        best.reaching += words;
      }
    }
  }
}

RMCODES_AVX2_CLONES
void Search(int m, const std::uint64_t* flips, int monomials, int linearParts,
            std::uint64_t* signedBits, double* spectrum, Best& best) {
  switch (m) {
    case 0:
      return SearchCosets<0>(flips, monomials, linearParts, signedBits, spectrum, best);
    case 1:
      return SearchCosets<1>(flips, monomials, linearParts, signedBits, spectrum, best);
    case 2:
      return SearchCosets<2>(flips, monomials, linearParts, signedBits, spectrum, best);
    case 3:
      return SearchCosets<3>(flips, monomials, linearParts, signedBits, spectrum, best);
    case 4:
      return SearchCosets<4>(flips, monomials, linearParts, signedBits, spectrum, best);
    case 5:
      return SearchCosets<5>(flips, monomials, linearParts, signedBits, spectrum, best);
    case 6:
      return SearchCosets<6>(flips, monomials, linearParts, signedBits, spectrum, best);
    case 7:
      return SearchCosets<7>(flips, monomials, linearParts, signedBits, spectrum, best);
    case 8:
      return SearchCosets<8>(flips, monomials, linearParts, signedBits, spectrum, best);
    case 9:
      return SearchCosets<9>(flips, monomials, linearParts, signedBits, spectrum, best);
    default:
      return SearchCosets<10>(flips, monomials, linearParts, signedBits, spectrum, best);
  }
}

}  // namespace

bool MlDecoder::Decode(std::span<const double> llr) {
  const int n = 1 << code_.m;
  RMCODES_EXPECTS(llr.size() == static_cast<std::size_t>(n));
  std::memcpy(signed_.data(), llr.data(), sizeof(double) * static_cast<std::size_t>(n));
  // RM(0,m) is no union of cosets of RM(1,m) but the pair inside one: linear part 0 alone.
  const int linearParts = code_.r == 0 ? 1 : n;
  Best found;
  Search(code_.m, flips_.data(), static_cast<int>(monomials_.size()), linearParts, signed_.data(),
         spectrum_.data(), found);
  const double best = found.correlation;
  const std::uint64_t reaching = found.reaching;
  const std::uint64_t bestCoset = found.coset;
  const int bestPlace = found.place;
  const bool bestNegative = found.negative;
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
