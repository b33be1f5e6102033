// SPDX-License-Identifier: MIT
#include "reed/reference_reed_decoder.h"

#include <algorithm>

namespace rmcodes::testing {

bool ReferenceReedDecoder::Decode(int m, int r, const std::uint8_t* received) {
  m_ = m;
  positions_ = 1 << m;
  std::copy_n(received, positions_, received_.begin());
  std::copy_n(received, positions_, residual_.begin());
  for (auto& row : variables_) {
    row.fill(0);
  }
  for (int i = 1; i <= m_; ++i) {
    for (int j = 0; j < positions_; ++j) {
      variables_[i - 1][j] = (j >> (m_ - i)) & 1;
    }
  }
  monomialIndices_[0] = 0;
  undecodable_ = false;
  tiedDegree_ = -1;
  // A degree above m has no monomials.
  for (degree_ = std::min(r, m_); degree_ >= 1; --degree_) {
    VoteMonomials(1);
    if (undecodable_) {
      tiedDegree_ = degree_;
      return false;
    }
  }
  const auto ones =
      static_cast<int>(std::count(residual_.begin(), residual_.begin() + positions_, 1));
  const int zeros = positions_ - ones;
  if (ones == zeros) {
    tiedDegree_ = 0;
    return false;
  }
  // What is left is the constant term plus the errors.
  const std::uint8_t constant = ones > zeros ? 1 : 0;
  for (int i = 0; i < positions_; ++i) {
    if (residual_[i] != constant) {
      received_[i] ^= 1;
    }
  }
  return true;
}

void ReferenceReedDecoder::VoteMonomials(int k) {
  if (k == degree_ + 1) {
    VoteOnMonomial();
    return;
  }
  for (int i = monomialIndices_[k - 1] + 1; i <= m_; ++i) {
    monomialIndices_[k] = i;
    VoteMonomials(k + 1);
    if (undecodable_) {
      return;
    }
  }
}

void ReferenceReedDecoder::VoteOnMonomial() {
  // The positions of one class agree on every variable outside the monomial and run through
  // all values of its own; the sum of the residual over a class is one check sum.
  complementMask_ = 0;
  for (int i = 1; i <= m_; ++i) {
    const bool inMonomial =
        std::find(monomialIndices_.begin() + 1, monomialIndices_.begin() + degree_ + 1, i) !=
        monomialIndices_.begin() + degree_ + 1;
    if (!inMonomial) {
      complementMask_ |= 1u << (m_ - i);
    }
  }
  std::fill_n(checkSums_.begin(), positions_, 0);
  for (int i = 0; i < positions_; ++i) {
    checkSums_[i & complementMask_] ^= residual_[i];
  }
  // Each position votes with its class's check sum: 2^degree equal votes per class.
  int oneVotes = 0;
  for (int i = 0; i < positions_; ++i) {
    oneVotes += checkSums_[i & complementMask_];
  }
  const int zeroVotes = positions_ - oneVotes;
  if (oneVotes == zeroVotes) {
    undecodable_ = true;
    return;
  }
  if (oneVotes < zeroVotes) {
    return;
  }
  std::fill_n(monomialVector_.begin(), positions_, 1);
  for (int l = 1; l <= degree_; ++l) {
    const auto& row = variables_[monomialIndices_[l] - 1];
    for (int i = 0; i < positions_; ++i) {
      monomialVector_[i] &= row[i];
    }
  }
  for (int i = 0; i < positions_; ++i) {
    residual_[i] ^= monomialVector_[i];
  }
}

}  // namespace rmcodes::testing
