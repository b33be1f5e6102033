// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "rmcodes/base/export.h"

#include "rmcodes/sim/random.h"

namespace rmcodes {

enum class ChannelKind { Bsc, Awgn };

// The Eb/N0 the lab takes, in dB, from -kEbN0LimitDb to kEbN0LimitDb: there sigma is finite
// and positive and +-1 + sigma x keeps both its terms for every rate of a code (sigma from
// about 1e-5 to 2e6).
inline constexpr double kEbN0LimitDb = 100;

// One channel at one setting: the binary symmetric channel with crossover probability p, or
// BPSK over additive white Gaussian noise at Eb/N0 in dB for a code of rate R = k / n (bit 0
// sent as +1, bit 1 as -1, noise variance sigma^2 = 1 / (2 R Eb/N0)).
//
// The BSC draws a word's errors as their number and then their places: the number K of errors
// among n positions is binomial (n, q), q = min(p, 1 - p), found by one output of the generator
// (its top 53 bits, a uniform u < 1) as the least K whose cumulative chance exceeds u. Then K
// distinct positions, in rounds: a round takes as many fields as positions are still missing,
// each field ceil(log2 n) bits of an output (as many fields to an output as fit, lowest first;
// what is left of a round's last output unused), a field naming a position at or beyond n
// passed over; a position drawn twice counts once, and the next round draws the missing ones.
// For p above 1/2 the positions drawn are the ones left as sent and all others flip. A word
// with few errors so takes a few outputs, not one per position. The chances are worked out
// from p with the four operations alone, in a fixed order, so that a seed gives the same
// errors on every platform. The AWGN adds sigma times one normal draw per position, the
// word's draws, reals and hard decisions made by one call of AddBpskNoise
// (rmcodes/sim/normal_sampler.h).
class RMCODES_API Channel {
 public:
  // kind Bsc: 0 <= parameter <= 1 (p). kind Awgn: parameter finite (Eb/N0 in dB), 0 < rate <= 1.
  Channel(ChannelKind kind, double parameter, double rate);

  // sent holds `positions` bits, 1 <= positions <= 1024, in its first ceil(positions / 64)
  // machine words (position j bit j % 64 of word j / 64; the bits past the last position
  // ignored). Writes the hard decisions the same way into as many words of hard (the bits past
  // the last position 0) and, when soft is not empty, the `positions` received reals into its
  // first entries (BSC: +1 or -1 from the hard decision).
  void TransmitPacked(Xoshiro256StarStar& random, int positions,
                      std::span<const std::uint64_t> sent, std::span<std::uint64_t> hard,
                      std::span<double> soft = {});
  // The AWGN's TransmitPacked with the received reals' LLRs 2 y / sigma^2 (llr::LlrScale)
  // written to llrs (`positions` entries) instead of the reals: the same draws and hard
  // decisions, each LLR the product the caller would make of the real.
  void TransmitPackedLlrs(Xoshiro256StarStar& random, int positions,
                          std::span<const std::uint64_t> sent, std::span<std::uint64_t> hard,
                          std::span<double> llrs);
  // The same with one bit, 0 or 1, to a byte (sent and hard at least `positions` long): it
  // draws the same numbers.
  void Transmit(Xoshiro256StarStar& random, int positions, std::span<const std::uint8_t> sent,
                std::span<std::uint8_t> hard, std::span<double> soft = {});

  // Whether a word of `positions` (1..1024) can arrive with an error at all, by the channel's
  // own draws: the BSC when some draw gives a count of errors that flips a position (a p too
  // small leaves the chance of none at 1, above every draw); the AWGN when sigma times the
  // largest normal draw reaches 1, as a received value of the wrong sign needs (below that
  // every value keeps its sign, so no decoder, hard or soft, can err).
  bool CanErr(int positions);

  ChannelKind Kind() const { return kind_; }
  double Sigma() const { return sigma_; }

  // The BSC's chance of at most k errors among `positions`, k = 0..positions, as a threshold
  // on 53-bit draws: a draw below Threshold(k) and not below Threshold(k - 1) means k errors.
  // Threshold(positions) is above every draw.
  double ErrorCountThreshold(int positions, int k);

 private:
  static constexpr int kMaxPositions = 1024;

  void PrepareCounts(int positions);

  ChannelKind kind_;
  double p_ = 0;      // BSC
  double sigma_ = 0;  // AWGN
  int prepared_ = 0;  // the word length the thresholds are for, 0 before the first word
  // thresholds_[k]: 2^53 times the chance of at most k errors; guide_[g]: the least k whose
  // threshold is above g 2^45, where the search for a draw with top bits g starts.
  std::array<double, kMaxPositions + 1> thresholds_{};
  std::array<std::uint16_t, 257> guide_{};  // by the top 8 bits of a draw
};

}  // namespace rmcodes
