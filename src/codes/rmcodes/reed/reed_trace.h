// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "rmcodes/base/export.h"

#include "rmcodes/base/contract.h"
#include "rmcodes/params/code.h"

namespace rmcodes {

// Every step of Reed's decoding of one word: the degrees from r down to 1,
// the last of them the one that tied if any; then the constant term, whose 2^m check sums are
// the positions of the residual. decoded and word are the decoder's own.
struct RMCODES_API ReedTrace {
  // The vote on one monomial, named by a position: bit m - i set for each vi in it.
  struct MonomialVote {
    unsigned monomial = 0;
    int ones = 0;                        // its check sums that are 1
    int zeros = 0;                       // and that are 0
    std::uint8_t decision = kUndecided;  // 0, 1, or kUndecided on a tie
  };

  struct DegreeStep {
    int degree = 0;
    // Every monomial of the degree, its variables in lexicographic order (v1v2, v1v3, ...,
    // which is decreasing position).
    std::vector<MonomialVote> votes;
    // The residual word after the monomials decided 1 are subtracted; empty when a vote tied.
    std::vector<std::uint8_t> wordAfter;
  };

  Code code;
  std::vector<DegreeStep> degrees;
  bool constantVoted = false;  // false when a degree tied
  MonomialVote constant;
  bool decoded = false;
  std::vector<std::uint8_t> word;   // the decoded word, when decoded
  std::vector<int> errorPositions;  // where word differs from the received one, increasing
};

// Expects IsCode(code) with code.m <= 10, and received with 2^m entries, each 0 or 1.
RMCODES_API ReedTrace TraceReed(Code code, std::span<const std::uint8_t> received);

// The positions each check sum of the monomial adds: one check sum per assignment of the
// variables not in it (in increasing order of their positions), the 2^d positions that agree
// with it (increasing). m in 0..10, monomial below 2^m.
RMCODES_API std::vector<std::vector<int>> CheckSumPositions(int m, unsigned monomial);

}  // namespace rmcodes
