// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <cstdint>

namespace rmcodes::llr {

// The soft decoders' conventions, in one place.
//
// A soft input is a log-likelihood ratio per position, L = ln P(y | 0) / P(y | 1): positive
// means 0 is the likelier bit, and |L| is how much likelier. BPSK sends bit 0 as +1 and bit 1
// as -1. Over additive white Gaussian noise at Eb/N0 (a ratio, not dB) with a code of rate
// R = k / n, each bit's energy is spread over 1 / R positions of unit energy, so the noise
// variance is sigma^2 = 1 / (2 R Eb/N0), and a received y gives
//   L = ln exp(-(y - 1)^2 / 2 sigma^2) / exp(-(y + 1)^2 / 2 sigma^2) = 2 y / sigma^2.
// Every soft decoder here is unchanged by scaling its input by a positive factor (sums,
// minima and comparisons only), so the received reals y decide the same as their LLRs up to
// rounding; a word of bits decoded softly is taken as y = +-1.
//
// A hard decision is 1 exactly where L < 0: L = 0 (no information) decides 0, and so does
// -0.0, since every test is a comparison and never the sign bit.
//
// The decoders add LLRs: a correlation or a path metric sums up to 2^10 = 1024 magnitudes, a
// weighted vote up to as many weights. So that every such sum is finite and exact ties stay
// ties, an LLR's magnitude is at most kMaxLlrMagnitude = 1e300: 1024 of them sum to at most
// about 1.02e303, more than 10^5 times below the largest double (1.8e308). The readers of LLRs
// (the lab's, the page's, the Python module's) refuse a larger one.
inline constexpr double kMaxLlrMagnitude = 1e300;
// The bound as the readers' messages say it.
inline constexpr const char* kMaxLlrMagnitudeText = "1e300";

// True for a real the decoders take: |l| <= kMaxLlrMagnitude (so not a NaN nor an infinity).
inline bool LlrInBound(double l) {
  return std::fabs(l) <= kMaxLlrMagnitude;
}

// The noise's standard deviation at ebn0Db (Eb/N0 in dB) and rate k / n.
inline double AwgnSigma(double ebn0Db, double rate) {
  const double ebn0 = std::pow(10.0, ebn0Db / 10.0);
  return std::sqrt(1.0 / (2.0 * rate * ebn0));
}

// The factor 2 / sigma^2 from a received real to its LLR.
inline double LlrScale(double sigma) {
  return 2.0 / (sigma * sigma);
}

// 1 where the LLR says 1 (L < 0), else 0.
inline std::uint8_t HardBit(double l) {
  return static_cast<std::uint8_t>(l < 0);
}

// The LLR of the sum of two bits with LLRs a and b is the box-plus
//   a [+] b = 2 atanh(tanh(a / 2) tanh(b / 2));
// its min-sum form, used here, keeps the sign product and the smaller magnitude:
//   a [+] b ~ sign(a) sign(b) min(|a|, |b|),
// which overstates the reliability a little but needs no transcendental function and is
// unchanged by scaling. The sign is negative exactly when one of a, b is below 0.
inline double BoxPlusMinSum(double a, double b) {
  // A comparison, not std::fmin, whose care for NaNs makes it a library call.
  const double x = std::fabs(a);
  const double y = std::fabs(b);
  const double magnitude = x < y ? x : y;
  return (a < 0) != (b < 0) ? -magnitude : magnitude;
}

}  // namespace rmcodes::llr
