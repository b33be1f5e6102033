// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "rmcodes/base/export.h"
#include "rmcodes/params/code.h"

namespace rmcodes {

// Exact maximum-likelihood decoding of RM(r,m) by a search of its cosets of RM(1,m). Over a
// memoryless channel the likeliest codeword c is the one of largest correlation
// sum (1 - 2 c[j]) L[j] with the LLRs. RM(r,m) is the union of 2^(k - m - 1) cosets g + RM(1,m),
// g running over the sums of monomials of degree 2..r; within one coset, the correlation of
// g + (linear part a, constant b) is (-1)^b W[a], W the Walsh-Hadamard transform of
// (-1)^g[j] L[j], so one transform scores the coset's 2^(m+1) words. The leaders are taken in
// Gray-code order, each one monomial away from the last. (RM(0,m), inside RM(1,m), is the pair
// of linear part 0.) Two codewords whose correlations are the largest and tie by llr::Tied
// (equal up to the rounding of the sums) are a tie, and the word is undecodable.
class RMCODES_API MlDecoder {
 public:
  // The largest number of monomials of degree 2..r searched: 2^20 cosets.
  static constexpr int kMaxLeaderBits = 20;

  // Expects MlRangeFault(code) empty.
  explicit MlDecoder(Code code);

  // llr holds 2^m finite LLRs. false on a tie.
  bool Decode(std::span<const double> llr);
  // After a success: the codeword, one bit to a byte.
  std::span<const std::uint8_t> Decoded() const { return decoded_; }
  // After any Decode: the largest correlation.
  double Correlation() const { return best_; }

 private:
  Code code_;
  std::vector<unsigned> monomials_;    // of degree 2..r, as the sets of position bits they take
  std::vector<std::uint64_t> flips_;   // each monomial's positions, as sign bits
  std::vector<std::uint64_t> signed_;  // (-1)^g[j] L[j] for the current leader g, as bits
  std::vector<double> spectrum_;
  // The search by blocks of eight positions, 4 <= m <= 6: each monomial's positions as the bits
  // of one word; the functions of three variables a leader can be on a block (truth tables, 0 at
  // 0); for each block and function, its signed LLRs through the transform's first three stages.
  std::vector<std::uint64_t> monomialPositions_;
  std::vector<std::uint8_t> blockFunctions_;
  std::vector<double> blockSpectra_;
  std::vector<std::uint8_t> decoded_;
  double best_ = 0;
};

// Empty when MlDecoder searches RM(r,m): m <= 10 and k - m - 1 <= 20 (every r at m <= 4,
// RM(2,5), RM(3,5), RM(2,6) and the codes RM(0,m), RM(1,m)); else why not.
RMCODES_API std::string_view MlRangeFault(Code code);

}  // namespace rmcodes
