// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "rmcodes/base/export.h"
#include "rmcodes/params/code.h"
#include "rmcodes/words/packed_words.h"

namespace rmcodes {

// Reed's majority-logic decoding of RM(r,m), m <= 10: the monomials of degree r, r - 1, ...,
// 1 are each decided by a vote over check sums, and the monomials decided to be 1 are
// subtracted from the working copy; the constant term is decided by the count of zeros and
// ones left. Every majority is strict: a tie leaves the word undecodable.
//
// The word is held as bits, 64 positions to a machine word. The check sums of a monomial are
// the parities of its classes, found by folding the residual along the monomial's variables:
// a fold along variable v adds the half of the array where v is 1 to the half where it is 0,
// so after the last fold one bit per class is left, and a popcount counts the odd classes.
// All storage is in the object, about 1.4 KB (three packed words of 2^10 positions and one of a
// byte per position): decoding takes no memory, and two objects may decode at once on two
// threads.
class RMCODES_API ReedDecoder {
 public:
  static constexpr int kMaxVariables = 10;
  static constexpr int kPositions = 1 << kMaxVariables;

  // Expects IsCode(code) with code.m <= 10, and received with 2^m entries, each 0 or 1.
  // Returns false when a vote tied.
  bool Decode(Code code, std::span<const std::uint8_t> received);
  // After a decoding that succeeded: the received word with the error pattern the votes
  // found removed, 2^m entries. A view of the decoder's own storage: valid until its next
  // decoding, and no longer than the decoder.
  std::span<const std::uint8_t> Decoded() const {
    return {decoded_.data(), static_cast<std::size_t>(1) << m_};
  }

  // The same on a word held as bits, 64 positions to a machine word (position p is bit p % 64
  // of word p / 64): received holds ceil(2^m / 64) words, the bits past 2^m ignored.
  bool DecodePacked(Code code, std::span<const std::uint64_t> received);
  // After either succeeded: the decoded word as bits, ceil(2^m / 64) words, the bits past 2^m
  // 0; a view like Decoded()'s. (Decoded() is filled by Decode alone: the packed path writes
  // no bytes.)
  std::span<const std::uint64_t> DecodedPacked() const {
    return {decodedPacked_.data(), static_cast<std::size_t>(packed::WordsOfVariables(m_))};
  }

 private:
  static constexpr int kWords = kPositions / 64;
  using Packed = std::array<std::uint64_t, kWords>;

  // Decode and DecodePacked once their preconditions are checked: received holds the word's
  // machine words.
  RMCODES_LOCAL bool DecodeChecked(Code code, const std::uint64_t* received);
  RMCODES_LOCAL void SubtractDecided();

  int m_ = 0;
  int degree_ = 0;
  Packed residual_{};
  // Bit p is set when the monomial whose variables are the set bits of p is decided to be 1.
  Packed decided_{};
  Packed decodedPacked_{};
  std::array<std::uint8_t, kPositions> decoded_{};
};

}  // namespace rmcodes
