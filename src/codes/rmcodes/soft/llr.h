// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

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
// The least normal double as the readers' messages say it: a nonzero real nearer 0 is refused,
// since it would read as 0 (its sign lost) or lose digits.
inline constexpr const char* kLeastNormalText = "2.2e-308";

// True for a real the decoders take: |l| <= kMaxLlrMagnitude (so not a NaN nor an infinity).
inline bool LlrInBound(double l) {
  return std::fabs(l) <= kMaxLlrMagnitude;
}

// When two scores of one received word are a tie.
//
// A score is a correlation sum_i (-1)^c_i L_i of a codeword c, or a weighted vote (a sum of
// minima of |L_i|); different decoders add the same terms in different orders, so scores that
// are equal as real numbers come out of the doubles a few units of the last place apart, and
// a comparison by == or > would decide a tie by rounding: one decoder finds a tie, another a
// winner, and the answer moves when the LLRs are scaled. Two scores a, b are therefore a tie
// when
//   |a - b| <= tau * S,   S = sum_i |L_i|,   tau = kTieRelativeTolerance = 2^-40.
// Why that is safe: a score sums at most 2^10 terms, each of magnitude at most |L_i|, so in
// any order of additions its rounding error is below (2^10 - 1) u S, u = 2^-53 (each addition
// errs by u times a partial sum, itself at most S); reading decimal text into doubles moves
// each L_i by at most u |L_i|, so each score by at most u S more. Two scores equal in real
// arithmetic thus end at most 2 (2^10 u S) = 2^-42 S apart: tau leaves a factor 4 for the
// rounding of S and of the difference. Scores that differ in real arithmetic by more than
// about 2^-40 S are kept apart, and a closer pair is practically never met on real-valued
// noise (one in about 2^40 relative). The rule compares a difference with a multiple of S,
// so scaling every L_i by a positive factor scales both sides alike: the decision does not
// change (exactly for powers of two, up to a rounding at the bound itself otherwise). For
// integer LLRs (and +-1, a word of bits) with S < 2^40 the tolerance is below 1 while two
// different integer scores differ by at least 1: the rule decides as exact equality. All
// LLRs 0 give S = 0, and every score ties.
inline constexpr double kTieRelativeTolerance = 0x1p-40;

// tau * S from S, for a decoder that has summed the magnitudes already.
inline double TieToleranceOfSum(double magnitudes) {
  return kTieRelativeTolerance * magnitudes;
}

// tau * S of the LLRs, the tolerance of their scores' ties; S in four running sums, as the
// bound allows any order.
inline double TieTolerance(std::span<const double> llr) {
  double sums[4] = {0, 0, 0, 0};
  std::size_t j = 0;
  for (; j + 4 <= llr.size(); j += 4) {
    for (int lane = 0; lane < 4; ++lane) {
      sums[lane] += std::fabs(llr[j + static_cast<std::size_t>(lane)]);
    }
  }
  for (; j < llr.size(); ++j) {
    sums[0] += std::fabs(llr[j]);
  }
  return TieToleranceOfSum((sums[0] + sums[1]) + (sums[2] + sums[3]));
}

// True when the scores a and b of one word tie under the tolerance of its LLRs.
inline bool Tied(double a, double b, double tolerance) {
  return std::fabs(a - b) <= tolerance;
}

// True when score a beats score b: larger by more than the tolerance.
inline bool Beats(double a, double b, double tolerance) {
  return a - b > tolerance;
}

// The choice among the scores of different words: the place of the largest (the first score
// within the tolerance of the largest, so that the choice does not hang on rounding either),
// and whether another score ties with the largest. place -1 for no scores.
struct BestScore {
  int place = -1;
  bool tied = false;
};

inline BestScore BestOf(std::span<const double> scores, double tolerance) {
  if (scores.empty()) {
    return {};
  }
  double largest = scores[0];
  for (const double score : scores) {
    largest = score > largest ? score : largest;
  }
  BestScore best;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    if (!Beats(largest, scores[i], tolerance)) {
      if (best.place >= 0) {
        best.tied = true;
        break;
      }
      best.place = static_cast<int>(i);
    }
  }
  return best;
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
