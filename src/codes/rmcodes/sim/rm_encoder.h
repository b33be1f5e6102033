// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "rmcodes/base/export.h"
#include "rmcodes/params/code.h"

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

  // Expects IsCode(code) with code.m <= 10.
  explicit RmEncoder(Code code);

  // Draws an output of random for each 64 positions holding a monomial of degree <= r; writes the
  // codeword into ceil(2^m / 64) machine words, position p bit p % 64 of word p / 64, the bits
  // past 2^m 0.
  void EncodePacked(Xoshiro256StarStar& random, std::span<std::uint64_t> codeword);
  // The same codeword with one 0 or 1 to a byte, into 2^m entries.
  void Encode(Xoshiro256StarStar& random, std::span<std::uint8_t> codeword);
  // The coefficients of the last message, into 2^m entries by monomial position.
  void Message(std::span<std::uint8_t> coefficients) const;

 private:
  static constexpr int kWords = kPositions / 64;

  int r_;
  int m_;
  int words_;
  std::array<std::uint64_t, kWords> degreeMask_{};
  std::array<std::uint64_t, kWords> message_{};
};

}  // namespace rmcodes
