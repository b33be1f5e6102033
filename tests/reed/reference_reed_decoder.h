// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

namespace rmcodes::testing {

// Reed's majority-logic decoding of RM(r,m), m <= 10, as first written, one byte per position:
// the reference the packed decoder must agree with. The monomials of degree r, r - 1, ...,
// 1 are each decided by a vote over check sums, and a monomial decided to be 1 is subtracted
// from the working copy at once; the constant term is decided by the count of zeros and ones
// left. Every majority is strict: a tie leaves the word undecodable.
class ReferenceReedDecoder {
 public:
  static constexpr int kMaxVariables = 10;
  static constexpr int kPositions = 1 << kMaxVariables;

  // received holds 2^m entries, 0 or 1. Returns false when a vote tied.
  bool Decode(int m, int r, const std::uint8_t* received);
  // Where the last Decode tied: a degree, 0 for the constant term, -1 when nothing tied.
  int TiedDegree() const { return tiedDegree_; }
  // The received word with the error pattern the votes found removed.
  const std::uint8_t* Decoded() const { return received_.data(); }

 private:
  void VoteMonomials(int k);
  void VoteOnMonomial();

  int m_ = 0;
  int positions_ = 0;
  int degree_ = 0;
  bool undecodable_ = false;
  int tiedDegree_ = -1;
  unsigned complementMask_ = 0;
  std::array<std::uint8_t, kPositions> received_{};
  std::array<std::uint8_t, kPositions> residual_{};
  std::array<std::array<std::uint8_t, kPositions>, kMaxVariables> variables_{};
  std::array<int, kMaxVariables + 1> monomialIndices_{};  // slot 0 is a fixed 0
  std::array<std::uint8_t, kPositions> checkSums_{};
  std::array<std::uint8_t, kPositions> monomialVector_{};
};

}  // namespace rmcodes::testing
