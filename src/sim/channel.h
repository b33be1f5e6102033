#pragma once

#include <cstdint>

#include "random.h"

namespace rmcodes {

enum class ChannelKind { Bsc, Awgn };

// One channel at one setting: the binary symmetric channel with crossover probability p, or
// BPSK over additive white Gaussian noise at Eb/N0 in dB for a code of rate R = k / n (bit 0
// sent as +1, bit 1 as -1, noise variance sigma^2 = 1 / (2 R Eb/N0)).
//
// The BSC draws one output of the generator per two positions and compares each 32-bit half
// with p * 2^32: integer work only, so its errors are the same on every platform. The AWGN
// draws its normals by Marsaglia's polar method, two per accepted pair of uniforms.
class Channel {
 public:
  // kind Bsc: 0 <= parameter <= 1 (p). kind Awgn: parameter finite (Eb/N0 in dB), 0 < rate <= 1.
  Channel(ChannelKind kind, double parameter, double rate);

  // sent holds `positions` bits, 0 or 1, positions >= 1. Writes the hard decisions to hard
  // and, when soft is not null, the received reals (BSC: +1 or -1 from the hard decision).
  void Transmit(Xoshiro256StarStar& random, int positions, const std::uint8_t* sent,
                std::uint8_t* hard, double* soft);

  ChannelKind Kind() const { return kind_; }
  double Sigma() const { return sigma_; }

 private:
  ChannelKind kind_;
  std::uint64_t threshold_ = 0;  // BSC: an error where a 32-bit uniform lies below it
  double sigma_ = 0;             // AWGN
};

}  // namespace rmcodes
