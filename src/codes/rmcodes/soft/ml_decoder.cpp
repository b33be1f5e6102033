// SPDX-License-Identifier: MIT
#include "rmcodes/soft/ml_decoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "rmcodes/base/clones.h"
#include "rmcodes/base/contract.h"
#include "rmcodes/base/variables_dispatch.h"
#include "rmcodes/hadamard/hadamard_transform.h"
#include "rmcodes/soft/llr.h"
#include "rmcodes/words/packed_moebius.h"

namespace rmcodes {

namespace {

// A block: the eight positions that differ in their three low bits.
constexpr int kBlock = 8;
// The truth tables of three variables.
constexpr int kBlockFunctions = 256;

// Codes of two blocks or more, their positions' signs in one machine word, and more than one
// coset: searched by blocks.
bool SearchesByBlocks(Code code) {
  return code.m >= 4 && code.m <= 6 && code.r >= 2;
}

}  // namespace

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
  spectrum_.resize(n);
  decoded_.resize(n);
  if (!SearchesByBlocks(code)) {
    flips_.resize(monomials_.size() * n);
    for (std::size_t b = 0; b < monomials_.size(); ++b) {
      for (unsigned j = 0; j < n; ++j) {
        flips_[b * n + j] = (j & monomials_[b]) == monomials_[b] ? std::uint64_t{1} << 63 : 0;
      }
    }
    signed_.resize(n);
  } else {
    for (const unsigned monomial : monomials_) {
      std::uint64_t positions = 0;
      for (unsigned j = 0; j < n; ++j) {
        positions |= (j & monomial) == monomial ? std::uint64_t{1} << j : 0;
      }
      monomialPositions_.push_back(positions);
    }
    // The functions of a block's three low bits that a leader can be there: those of degree
    // <= r.
    for (unsigned table = 0; table < kBlockFunctions; ++table) {
      const std::uint64_t truthTable = table;
      if (packed::InReedMullerCodePacked(3, code.r, &truthTable)) {
        blockFunctions_.push_back(static_cast<std::uint8_t>(table));
      }
    }
    blockSpectra_.resize(static_cast<std::size_t>(n / kBlock) * kBlockFunctions * kBlock);
  }
}

namespace {

// The best codeword so far: its correlation and where; the largest correlation of the other
// codewords seen (runnerUp: the word is undecodable when the two tie, llr::Tied); and the
// correlation below which nothing matters any more. That floor is the best less twice the
// tolerance: a value below it is more than the tolerance below the best (the subtractions
// round by far less than the tolerance), so it can neither tie with the best nor, the best
// only growing, with a later one.
struct Best {
  double correlation = -std::numeric_limits<double>::infinity();
  double runnerUp = -std::numeric_limits<double>::infinity();
  double floor = -std::numeric_limits<double>::infinity();
  double tolerance = 0;
  std::uint64_t coset = 0;
  int place = 0;
  bool negative = false;
};

// One coset's spectrum against the best so far: spectrum[a] is the correlation of leader + a.x,
// its negation that of the complement.
[[gnu::always_inline]] inline void ScanCoset(const double* spectrum, int linearParts,
                                             std::uint64_t coset, Best& best) {
  for (int a = 0; a < linearParts; ++a) {
    const double value = std::fabs(spectrum[a]);
    if (value < best.floor) {
      continue;
    }
    if (value > best.correlation) {
      best.runnerUp = best.correlation;
      best.correlation = value;
      best.floor = value - 2 * best.tolerance;
      best.coset = coset;
      best.place = a;
      best.negative = spectrum[a] < 0;
    } else {
      best.runnerUp = std::max(best.runnerUp, value);
    }
    // The other word of the pair correlates -value (a tie with value only near 0).
    best.runnerUp = std::max(best.runnerUp, -value);
  }
}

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
    if (top < best.floor) {
      continue;
    }
    ScanCoset(spectrum, linearParts, i, best);
  }
}

using Reals = double __attribute__((vector_size(32)));
using Bits = std::uint64_t __attribute__((vector_size(32)));
// A block's eight values, in two vectors.
using BlockRow = std::array<Reals, 2>;

// A coset's blocks, each after the transform's first three stages, read from the table by the
// leader's values on the block.
template <int M>
[[gnu::always_inline]] inline void GatherBlocks(std::uint64_t leader, const double* blockSpectra,
                                                BlockRow* rows) {
#pragma GCC unroll 8
  for (int h = 0; h < (1 << (M - 3)); ++h) {
    const unsigned table = static_cast<unsigned>(leader >> (kBlock * h)) & 0xffu;
    const double* from =
        blockSpectra + (static_cast<std::size_t>(h) * kBlockFunctions + table) * kBlock;
    std::memcpy(&rows[h][0], from, sizeof(Reals));
    std::memcpy(&rows[h][1], from + 4, sizeof(Reals));
  }
}

// The largest of Count vectors' values, by halves so that the maxima do not wait on each other.
template <int Count>
[[gnu::always_inline]] inline double LargestOf(Reals* values) {
  for (int half = Count / 2; half >= 1; half /= 2) {
    for (int q = 0; q < half; ++q) {
      values[q] = values[q] > values[q + half] ? values[q] : values[q + half];
    }
  }
  return std::max(std::max(values[0][0], values[0][1]), std::max(values[0][2], values[0][3]));
}

// The same search by blocks, for 2^M positions, 4 <= M <= 6. The transform's first three stages
// (bits 0, 1, 2 of the positions) stay within each block of eight positions, where a leader is
// one of few functions of three variables: those stages are done once per word for each block
// and function (blockSpectra, by the transform itself), and a coset only gathers its blocks and
// runs the stages that are left, on rows of eight values that stay in registers. Its values are
// then the plain search's, bit for bit: the same sums of the same terms in the same order.
//
// Most cosets need only their largest magnitude, and that without the last stage: the transform
// takes its stages by increasing bit, so before the last one each half of the rows holds the
// transform of its half, and the last one makes (b + c, b - c) of a value b of the lower half and
// c of the upper. One of the two adds magnitudes, and the rounding is symmetric and monotone, so
// the larger magnitude of the pair is exactly the rounded |b| + |c|: one addition where the stage
// and the magnitudes take four. From M = 5 a bound two stages before the end, never below that
// largest magnitude, rules out most cosets sooner. Only a coset that reaches the best so far
// (near ties included: a skip needs a largest magnitude below Best::floor) is transformed whole,
// again, into memory for the scan. monomialPositions[b]: the positions of monomial b as the bits of
// one word.
template <int M>
[[gnu::always_inline]] inline void SearchCosetsByBlocks(const std::uint64_t* monomialPositions,
                                                        int monomials, int linearParts,
                                                        const double* blockSpectra,
                                                        double* spectrum, Best& best) {
  constexpr int blocks = 1 << (M - 3);
  const std::uint64_t cosets = std::uint64_t{1} << monomials;
  const Bits magnitude = Bits{} + ~(std::uint64_t{1} << 63);
  std::uint64_t leader = 0;
  for (std::uint64_t i = 0; i < cosets; ++i) {
    if (i != 0) {
      leader ^= monomialPositions[std::countr_zero(i)];
    }
    BlockRow rows[blocks];
    GatherBlocks<M>(leader, blockSpectra, rows);
    if constexpr (M >= 5) {
      // First a bound from a quarter of the stages earlier: before the last two stages each
      // quarter holds the transform of its quarter, and four values v0..v3 at the same place of
      // the quarters become v0 +- v1 +- v2 +- v3 in the order of the stages, whose magnitudes
      // are at most the rounded (|v0| + |v1|) + (|v2| + |v3|), rounding being monotone.
      constexpr int quarter = blocks / 4;
      for (int k = 0; k < 4; ++k) {
        WalshHadamardTransform(M - 5, rows + k * quarter);
      }
      Reals bound[2 * quarter];
      for (int q = 0; q < 2 * quarter; ++q) {
        Reals v[4];
        for (int k = 0; k < 4; ++k) {
          v[k] = (Reals)((Bits)rows[k * quarter + q / 2][q % 2] & magnitude);
        }
        bound[q] = (v[0] + v[1]) + (v[2] + v[3]);
      }
      if (LargestOf<2 * quarter>(bound) < best.floor) {
        continue;
      }
      // The last stage but one, on each half, as the transform takes it.
      for (int k = 0; k < 4; k += 2) {
        for (int q = 0; q < 2 * quarter; ++q) {
          const Reals lower = rows[k * quarter + q / 2][q % 2];
          const Reals upper = rows[(k + 1) * quarter + q / 2][q % 2];
          rows[k * quarter + q / 2][q % 2] = lower + upper;
          rows[(k + 1) * quarter + q / 2][q % 2] = lower - upper;
        }
      }
    } else {
      WalshHadamardTransform(M - 4, rows);
      WalshHadamardTransform(M - 4, rows + blocks / 2);
    }
    // The largest magnitude of each pair of the last stage, then of all. (A cast of one vector
    // type to another of its size keeps the bits.)
    Reals top[blocks];
    for (int q = 0; q < blocks; ++q) {
      const Reals lower = (Reals)((Bits)rows[q / 2][q % 2] & magnitude);
      const Reals upper = (Reals)((Bits)rows[blocks / 2 + q / 2][q % 2] & magnitude);
      top[q] = lower + upper;
    }
    if (LargestOf<blocks>(top) < best.floor) {
      continue;
    }
    BlockRow whole[blocks];
    GatherBlocks<M>(leader, blockSpectra, whole);
    WalshHadamardTransform(M - 3, whole);
    std::memcpy(spectrum, whole, sizeof whole);
    ScanCoset(spectrum, linearParts, i, best);
  }
}

RMCODES_AVX2_CLONES
void Search(int m, const std::uint64_t* flips, int monomials, int linearParts,
            std::uint64_t* signedBits, double* spectrum, Best& best) {
  DispatchVariables<0, 9>(
      m,
      [&]<int M>() RMCODES_ALWAYS_INLINE {
        SearchCosets<M>(flips, monomials, linearParts, signedBits, spectrum, best);
      },
      [&]() RMCODES_ALWAYS_INLINE {
        SearchCosets<10>(flips, monomials, linearParts, signedBits, spectrum, best);
      });
}

RMCODES_AVX2_CLONES
void SearchByBlocks(int m, const std::uint64_t* monomialPositions, int monomials, int linearParts,
                    const double* blockSpectra, double* spectrum, Best& best) {
  DispatchVariables<4, 5>(
      m,
      [&]<int M>() RMCODES_ALWAYS_INLINE {
        SearchCosetsByBlocks<M>(monomialPositions, monomials, linearParts, blockSpectra, spectrum,
                                best);
      },
      [&]() RMCODES_ALWAYS_INLINE {
        SearchCosetsByBlocks<6>(monomialPositions, monomials, linearParts, blockSpectra, spectrum,
                                best);
      });
}

}  // namespace

bool MlDecoder::Decode(std::span<const double> llr) {
  const int n = 1 << code_.m;
  RMCODES_EXPECTS(llr.size() == static_cast<std::size_t>(n));
  // RM(0,m) is no union of cosets of RM(1,m) but the pair inside one: linear part 0 alone.
  const int linearParts = code_.r == 0 ? 1 : n;
  Best found;
  found.tolerance = llr::TieTolerance(llr);
  if (!monomialPositions_.empty()) {
    // Each block's first three stages, for every function a leader can be there.
    for (int h = 0; h < n / kBlock; ++h) {
      for (const std::uint8_t function : blockFunctions_) {
        double* row = blockSpectra_.data() +
                      (static_cast<std::size_t>(h) * kBlockFunctions + function) * kBlock;
        for (int j = 0; j < kBlock; ++j) {
          const double l = llr[static_cast<std::size_t>(h) * kBlock + static_cast<std::size_t>(j)];
          row[j] = ((function >> j) & 1) != 0 ? -l : l;
        }
        WalshHadamardTransform(3, row);
      }
    }
    SearchByBlocks(code_.m, monomialPositions_.data(), static_cast<int>(monomials_.size()),
                   linearParts, blockSpectra_.data(), spectrum_.data(), found);
  } else {
    std::memcpy(signed_.data(), llr.data(), sizeof(double) * static_cast<std::size_t>(n));
    Search(code_.m, flips_.data(), static_cast<int>(monomials_.size()), linearParts, signed_.data(),
           spectrum_.data(), found);
  }
  const double best = found.correlation;
  const std::uint64_t bestCoset = found.coset;
  const int bestPlace = found.place;
  const bool bestNegative = found.negative;
  best_ = best;
  if (llr::Tied(best, found.runnerUp, found.tolerance)) {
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
