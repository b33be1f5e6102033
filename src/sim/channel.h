#pragma once

#include <array>
#include <cstdint>

#include "../codes/export.h"

#include "random.h"

namespace rmcodes {

enum class ChannelKind { Bsc, Awgn };

// One channel at one setting: the binary symmetric channel with crossover probability p, or
// BPSK over additive white Gaussian noise at Eb/N0 in dB for a code of rate R = k / n (bit 0
// sent as +1, bit 1 as -1, noise variance sigma^2 = 1 / (2 R Eb/N0)).
//
// The BSC works on p rounded down to a multiple of 2^-48, P = p 2^48 = H 2^32 + L: each
// output of the generator gives four 16-bit draws, the positions' in order (lowest bits
// first); a position is in error when its draw is below H, and when it equals H (one in
// 65536) a further output, drawn after all the word's draws in position order, decides by
// its top 32 bits being below L. Integer work only, so a seed gives the same errors on every
// platform. The AWGN adds sigma times one normal draw (NextNormal) per position, in order.
class RMCODES_API Channel {
 public:
  // kind Bsc: 0 <= parameter <= 1 (p). kind Awgn: parameter finite (Eb/N0 in dB), 0 < rate <= 1.
  Channel(ChannelKind kind, double parameter, double rate);

  // sent holds `positions` bits, 0 or 1, 1 <= positions <= 1024. Writes the hard decisions to hard
  // and, when soft is not null, the received reals (BSC: +1 or -1 from the hard decision).
  void Transmit(Xoshiro256StarStar& random, int positions, const std::uint8_t* sent,
                std::uint8_t* hard, double* soft);

  ChannelKind Kind() const { return kind_; }
  double Sigma() const { return sigma_; }

 private:
  ChannelKind kind_;
  std::uint32_t high_ = 0;                   // BSC: H, 0..65536
  std::uint32_t low_ = 0;                    // BSC: L
  double sigma_ = 0;                         // AWGN
  std::array<std::uint16_t, 1024> draws_{};  // room for 4 draws past a short word's end
};

}  // namespace rmcodes
