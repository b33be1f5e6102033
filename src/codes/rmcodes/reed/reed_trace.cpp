// SPDX-License-Identifier: MIT
#include "rmcodes/reed/reed_trace.h"

#include <algorithm>
#include <bit>

#include "rmcodes/reed/reed_decoder.h"
#include "rmcodes/words/packed_words.h"

namespace rmcodes {

namespace {

// The monomials of a degree in lexicographic order of their variables: decreasing position.
std::vector<unsigned> MonomialsOfDegree(int m, int degree) {
  std::vector<unsigned> monomials;
  for (int p = (1 << m) - 1; p >= 0; --p) {
    if (std::popcount(static_cast<unsigned>(p)) == degree) {
      monomials.push_back(static_cast<unsigned>(p));
    }
  }
  return monomials;
}

ReedTrace::MonomialVote Vote(unsigned monomial, int ones, int zeros) {
  ReedTrace::MonomialVote vote{monomial, ones, zeros, kUndecided};
  if (ones != zeros) {
    vote.decision = ones > zeros ? 1 : 0;
  }
  return vote;
}

}  // namespace

std::vector<std::vector<int>> CheckSumPositions(int m, unsigned monomial) {
  RMCODES_EXPECTS(m >= 0 && m <= ReedDecoder::kMaxVariables && monomial < (1u << m));
  const unsigned positions = 1u << m;
  std::vector<std::vector<int>> sums;
  // An assignment of the other variables is a position with none of the monomial's bits; the
  // positions of its check sum are it with every subset of them.
  for (unsigned fixed = 0; fixed < positions; ++fixed) {
    if ((fixed & monomial) != 0) {
      continue;
    }
    std::vector<int>& sum = sums.emplace_back();
    for (unsigned j = fixed; j < positions; ++j) {
      if ((j & ~monomial) == fixed) {
        sum.push_back(static_cast<int>(j));
      }
    }
  }
  return sums;
}

ReedTrace TraceReed(Code code, std::span<const std::uint8_t> received) {
  RMCODES_EXPECTS(IsCode(code) && code.m <= ReedDecoder::kMaxVariables);
  const int m = code.m;
  const int r = code.r;
  RMCODES_EXPECTS(received.size() == (std::size_t{1} << m) && packed::AreBits(received));
  const int positions = 1 << m;
  ReedTrace trace;
  trace.code = code;
  std::vector<std::uint8_t> residual(received.begin(), received.end());
  std::vector<std::uint8_t> classParities(positions);
  bool tied = false;
  for (int degree = r; degree >= 1 && !tied; --degree) {
    ReedTrace::DegreeStep& step = trace.degrees.emplace_back();
    step.degree = degree;
    for (const unsigned monomial : MonomialsOfDegree(m, degree)) {
      // The check sum of a class is the parity of its positions: each position adds its bit
      // to its class, named by the position with the monomial's variables cleared.
      std::fill(classParities.begin(), classParities.end(), 0);
      for (int j = 0; j < positions; ++j) {
        classParities[j & ~monomial] ^= residual[j];
      }
      int ones = 0;
      for (int c = 0; c < positions; ++c) {
        ones += (c & monomial) == 0 ? classParities[c] : 0;
      }
      const int zeros = (1 << (m - degree)) - ones;
      step.votes.push_back(Vote(monomial, ones, zeros));
      tied |= step.votes.back().decision == kUndecided;
    }
    // Like the decoder, a tie anywhere in the degree ends the decoding.
    if (tied) {
      break;
    }
    for (const ReedTrace::MonomialVote& vote : step.votes) {
      for (int j = 0; vote.decision == 1 && j < positions; ++j) {
        residual[j] ^= (static_cast<unsigned>(j) & vote.monomial) == vote.monomial ? 1 : 0;
      }
    }
    step.wordAfter = residual;
  }
  if (!tied) {
    trace.constantVoted = true;
    const int ones = static_cast<int>(std::count(residual.begin(), residual.end(), 1));
    trace.constant = Vote(0, ones, positions - ones);
  }
  ReedDecoder decoder;
  trace.decoded = decoder.Decode(code, received);
  if (trace.decoded) {
    trace.word.assign(decoder.Decoded().begin(), decoder.Decoded().end());
    for (int j = 0; j < positions; ++j) {
      if (trace.word[j] != received[j]) {
        trace.errorPositions.push_back(j);
      }
    }
  }
  return trace;
}

}  // namespace rmcodes
