// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "rmcodes/base/export.h"
#include "rmcodes/params/code.h"

namespace rmcodes {

// Reed's majority logic with weighted votes, for RM(r,m), m <= 10. As in the hard decoder, the
// monomials of degree r, r - 1, ..., 1 are decided in turn, each from its 2^(m - d) check sums
// (the parities of the hard decisions over the subcubes its variables span), and those decided
// 1 are taken off the hard decisions; but each check sum votes with the weight of its least
// reliable position, the smallest |L| among its 2^d positions, and the constant term is a vote
// of every position weighted by its own |L|. A weighted vote even (the sums of the weights
// for 0 and for 1 equal up to rounding, llr::Tied; so when every weight is 0) is a tie: the word
// is undecodable.
class RMCODES_API SoftReedDecoder {
 public:
  static constexpr int kMaxVariables = 10;

  // Expects IsCode(code) and code.m <= 10.
  explicit SoftReedDecoder(Code code);

  // llr holds 2^m finite LLRs. false on a tie.
  bool Decode(std::span<const double> llr);
  // After a success: the codeword, one bit to a byte.
  std::span<const std::uint8_t> Decoded() const { return decoded_; }

 private:
  Code code_;
  std::vector<std::uint8_t> hard_;  // the hard decisions, the decided monomials taken off
  std::vector<double> weight_;      // |L|
  std::vector<unsigned> ones_;      // the monomials of the current degree decided 1
  std::vector<std::uint8_t> decoded_;
};

}  // namespace rmcodes
