// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "rmcodes/base/export.h"

#include "rmcodes/hadamard/affine_function.h"
#include "rmcodes/words/packed_words.h"

namespace rmcodes {

// One value of the transform: where it is and what it is.
struct RMCODES_API HadamardPeak {
  double value = 0;  // with its sign: negative where the linear function's complement is nearer
  int place = -1;    // the linear part (bit m - i set for vi in it); -1 when there is none
};

// What the decoding saw: the largest transform magnitude, at the first place that has it, and
// the largest magnitude of the other places, at the first of those. tied: the decoder found no
// single nearest codeword.
struct RMCODES_API HadamardPeaks {
  HadamardPeak largest;
  HadamardPeak second;
  bool tied = false;
};

// The affine function at a peak: its linear part is the place, and its constant 1 where the
// value is negative (that function agrees with the word by the value's magnitude).
// peak.place must be a place (not -1).
RMCODES_API AffineFunction PeakFunction(const HadamardPeak& peak);

// Maximum-likelihood decoding of RM(1,m), m <= 10, by the fast Walsh-Hadamard transform. The
// codeword of linear part u and constant a0 agrees with the received signs (+1 for bit 0, -1
// for bit 1, or the received reals) by (-1)^a0 times the transform at u; so the nearest
// codeword is at the largest magnitude, its constant given by the sign. Two equal largest
// magnitudes at different places, or a largest magnitude of 0 (a codeword and its complement
// equally near), are a tie: the word is undecodable, like the house's other decoders. Soft
// values tie when equal up to the rounding of their sums (llr::Tied), hard ones when equal.
// m = 0 is the code of length 1 holding both words: hard decoding returns the received bit,
// soft decoding its sign, and a received 0 ties.
//
// All storage is in the object, about 12 KB (the transform of 2^10 values in 16 bits and in
// doubles, and the words): decoding takes no memory, and two objects may decode at once on two
// threads.
class RMCODES_API HadamardDecoder {
 public:
  static constexpr int kMaxVariables = 10;
  static constexpr int kPositions = 1 << kMaxVariables;

  // m in 0..10; received holds 2^m entries, each 0 or 1. Returns false on a tie.
  bool DecodeHard(int m, std::span<const std::uint8_t> received);
  // m in 0..10; received holds 2^m reals (bit 0 sent as +1, bit 1 as -1) whose magnitudes have a
  // finite sum. Returns false on a tie.
  bool DecodeSoft(int m, std::span<const double> received);
  // The hard decoding of a word held as bits, 64 positions to a machine word (position p is
  // bit p % 64 of word p / 64): received holds ceil(2^m / 64) words.
  bool DecodeHardPacked(int m, std::span<const std::uint64_t> received);
  // After a success: the codeword, 2^m entries 0 or 1. A view of the decoder's own storage:
  // valid until its next decoding, and no longer than the decoder.
  std::span<const std::uint8_t> Decoded() const {
    return {decoded_.data(), static_cast<std::size_t>(1) << m_};
  }
  // After a success: the codeword as bits, ceil(2^m / 64) words, the bits past 2^m 0; a view
  // like Decoded()'s.
  std::span<const std::uint64_t> DecodedPacked() const {
    return {decodedPacked_.data(), static_cast<std::size_t>(packed::WordsOfVariables(m_))};
  }
  // After a success: the affine function of the codeword.
  const AffineFunction& DecodedFunction() const { return function_; }
  // After any decoding, tied or not: the two largest transform values.
  const HadamardPeaks& Peaks() const { return peaks_; }

 private:
  template <typename Value>
  RMCODES_LOCAL bool Decide(const Value* spectrum, double tolerance);

  int m_ = 0;
  // Every hard transform value lies within +-2^m.
  std::array<std::int16_t, kPositions> hard_{};
  std::array<double, kPositions> soft_{};
  std::array<std::uint8_t, kPositions> received_{};  // a packed word's bits, one to a byte
  std::array<std::uint8_t, kPositions> decoded_{};
  std::array<std::uint64_t, kPositions / 64> decodedPacked_{};
  AffineFunction function_;
  HadamardPeaks peaks_;
};

}  // namespace rmcodes
