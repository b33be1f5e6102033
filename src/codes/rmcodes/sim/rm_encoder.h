// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

#include "rmcodes/base/export.h"

#include "rmcodes/sim/random.h"

namespace rmcodes {

// Random codewords of RM(r,m), m <= 10: a random message (a random coefficient for every
// monomial of degree <= r, the others 0), taken to its truth vector by the Moebius transform
// over GF(2), codeword[j] = sum of the coefficients of the monomials p with p's bits within
// j's. Position j gives vi the value of bit (m - i) of j, and monomial p has the variables of
// p's set bits, as everywhere in the library.
//
// The coefficients are drawn 64 at a time, one output of the generator for each 64 positions
// that hold a monomial of degree <= r (the monomials above degree r masked out), and
// transformed packed, 64 positions to a word.
class RMCODES_API RmEncoder {
 public:
  static constexpr int kMaxVariables = 10;
  static constexpr int kPositions = 1 << kMaxVariables;

  // 0 <= r <= m <= 10.
  RmEncoder(int r, int m);

  // Draws an output of random for each 64 positions holding a monomial of degree <= r; writes the
  // codeword as ceil(2^m / 64) machine words, position p bit p % 64 of word p / 64, the bits past
  // 2^m 0.
  void EncodePacked(Xoshiro256StarStar& random, std::uint64_t* codeword);
  // The same codeword with one 0 or 1 to a byte, 2^m of them.
  void Encode(Xoshiro256StarStar& random, std::uint8_t* codeword);
  // The coefficients of the last message, 2^m bits by monomial position.
  void Message(std::uint8_t* coefficients) const;

 private:
  static constexpr int kWords = kPositions / 64;

  int r_;
  int m_;
  int words_;
  std::array<std::uint64_t, kWords> degreeMask_{};
  std::array<std::uint64_t, kWords> message_{};
};

// The Moebius transform of 2^m bits in place, m <= 10, one position at a time: the
// straightforward form that the packed one is tested against.
RMCODES_API void MoebiusTransform(int m, std::uint8_t* bits);

}  // namespace rmcodes
