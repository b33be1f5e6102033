// SPDX-License-Identifier: MIT
#include "rmcodes/soft/soft_reed_decoder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>

#include "rmcodes/base/contract.h"
#include "rmcodes/soft/llr.h"

namespace rmcodes {

SoftReedDecoder::SoftReedDecoder(Code code) : code_(code) {
  RMCODES_EXPECTS(IsCode(code) && code.m <= kMaxVariables);
  const std::size_t n = std::size_t{1} << code.m;
  hard_.resize(n);
  weight_.resize(n);
  ones_.reserve(n);
  decoded_.resize(n);
}

bool SoftReedDecoder::Decode(std::span<const double> llr) {
  const unsigned n = 1u << code_.m;
  RMCODES_EXPECTS(llr.size() == n);
  for (unsigned j = 0; j < n; ++j) {
    hard_[j] = llr::HardBit(llr[j]);
    weight_[j] = std::fabs(llr[j]);
  }
  std::fill(decoded_.begin(), decoded_.end(), 0);
  // Each vote sums at most 2^m weights, each the |L| of a position, every position in one
  // check sum of a monomial: the tie rule of correlations holds for votes as well.
  const double tolerance = llr::TieTolerance(llr);
  // The monomial of the set of position bits S is 1 at the positions holding all of S. Its
  // coefficient, once the higher degrees are taken off, is the parity over any subcube
  // {a + s : s within S}, a without the bits of S: only S among the monomials of degree <= |S|
  // holds every bit of S.
  for (int degree = code_.r; degree >= 1; --degree) {
    ones_.clear();
    for (unsigned monomial = 0; monomial < n; ++monomial) {
      if (std::popcount(monomial) != degree) {
        continue;
      }
      double votes[2] = {0, 0};
      for (unsigned a = 0; a < n; ++a) {
        if ((a & monomial) != 0) {
          continue;
        }
        std::uint8_t parity = 0;
        double weight = std::numeric_limits<double>::infinity();
        // Every s within the monomial's bits, the empty set last.
        for (unsigned s = monomial;; s = (s - 1) & monomial) {
          parity ^= hard_[a | s];
          weight = weight_[a | s] < weight ? weight_[a | s] : weight;
          if (s == 0) {
            break;
          }
        }
        votes[parity] += weight;
      }
      if (llr::Tied(votes[0], votes[1], tolerance)) {
        return false;
      }
      if (votes[1] > votes[0]) {
        ones_.push_back(monomial);
      }
    }
    for (const unsigned monomial : ones_) {
      for (unsigned j = 0; j < n; ++j) {
        if ((j & monomial) == monomial) {
          hard_[j] ^= 1;
          decoded_[j] ^= 1;
        }
      }
    }
  }
  double votes[2] = {0, 0};
  for (unsigned j = 0; j < n; ++j) {
    votes[hard_[j]] += weight_[j];
  }
  if (llr::Tied(votes[0], votes[1], tolerance)) {
    return false;
  }
  if (votes[1] > votes[0]) {
    for (unsigned j = 0; j < n; ++j) {
      decoded_[j] ^= 1;
    }
  }
  return true;
}

}  // namespace rmcodes
