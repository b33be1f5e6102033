// SPDX-License-Identifier: MIT
#include "rmcodes/hadamard/hadamard_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "rmcodes/words/packed_words.h"
#include "rmcodes/base/contract.h"
#include "rmcodes/words/packed_moebius.h"
#include "rmcodes/hadamard/hadamard_transform.h"
#include "rmcodes/soft/llr.h"

namespace rmcodes {

namespace {

// Fits: every hard transform value lies within +-2^m.
std::int16_t Magnitude(std::int16_t value) {
  return static_cast<std::int16_t>(value < 0 ? -value : value);
}
double Magnitude(double value) {
  return std::fabs(value);
}

// Above every magnitude: every soft transform value is finite, its magnitude at most the sum
// of the received magnitudes.
template <typename Magnitudes>
constexpr Magnitudes Unbounded() {
  if constexpr (std::numeric_limits<Magnitudes>::has_infinity) {
    return std::numeric_limits<Magnitudes>::infinity();
  } else {
    return std::numeric_limits<Magnitudes>::max();
  }
}

// The largest magnitude of the spectrum below a bound. Compared whole and placed after, in
// eight lanes, so that the loop has no branch and runs on vectors (a maximum of reals taken
// in one chain is not reordered by the compiler).
template <typename Value, typename Magnitudes>
Magnitudes LargestBelow(const Value* spectrum, int positions, Magnitudes bound) {
  constexpr int kLanes = 8;
  std::array<Magnitudes, kLanes> lanes;
  lanes.fill(-1);
  int u = 0;
  for (; u + kLanes <= positions; u += kLanes) {
    for (int k = 0; k < kLanes; ++k) {
      const Magnitudes magnitude = Magnitude(spectrum[u + k]);
      const Magnitudes kept = magnitude < bound ? magnitude : Magnitudes{-1};
      lanes[k] = std::max(lanes[k], kept);
    }
  }
  for (; u < positions; ++u) {
    const Magnitudes magnitude = Magnitude(spectrum[u]);
    lanes[0] = std::max(lanes[0], magnitude < bound ? magnitude : Magnitudes{-1});
  }
  return *std::max_element(lanes.begin(), lanes.end());
}

template <typename Value, typename Magnitudes>
int CountOf(const Value* spectrum, int positions, Magnitudes magnitude) {
  int count = 0;
  for (int u = 0; u < positions; ++u) {
    count += Magnitude(spectrum[u]) == magnitude ? 1 : 0;
  }
  return count;
}

// The first place of the magnitude after `after`, -1 when there is none. Blocks of sixteen
// places are tested whole first: a loop that may stop at any place runs one place at a time.
template <typename Value, typename Magnitudes>
int NextPlaceOf(const Value* spectrum, int positions, Magnitudes magnitude, int after) {
  constexpr int kBlock = 16;
  int u = after + 1;
  for (; u < positions; ++u) {
    if (u % kBlock == 0 && u + kBlock <= positions) {
      bool found = false;
      for (int k = 0; k < kBlock; ++k) {
        found |= Magnitude(spectrum[u + k]) == magnitude;
      }
      if (!found) {
        u += kBlock - 1;
        continue;
      }
    }
    if (Magnitude(spectrum[u]) == magnitude) {
      return u;
    }
  }
  return -1;
}

}  // namespace

AffineFunction PeakFunction(const HadamardPeak& peak) {
  RMCODES_EXPECTS(peak.place >= 0);
  return {static_cast<std::uint8_t>(peak.value < 0 ? 1 : 0), static_cast<unsigned>(peak.place)};
}

template <typename Value>
bool HadamardDecoder::Decide(const Value* spectrum, double tolerance) {
  const int positions = 1 << m_;
  using Magnitudes = decltype(Magnitude(Value{}));
  const Magnitudes top = LargestBelow(spectrum, positions, Unbounded<Magnitudes>());
  const int largest = NextPlaceOf(spectrum, positions, top, -1);
  // A second place of the top magnitude is a tie; without one, the second place holds the
  // largest magnitude below the top.
  const bool shared = CountOf(spectrum, positions, top) > 1;
  const Magnitudes next = shared ? top : LargestBelow(spectrum, positions, top);
  const int second = NextPlaceOf(spectrum, positions, next, shared ? largest : -1);
  peaks_.largest = {static_cast<double>(spectrum[largest]), largest};
  peaks_.second =
      second < 0 ? HadamardPeak{} : HadamardPeak{static_cast<double>(spectrum[second]), second};
  // Tied also when the top's word and its complement (correlations top and -top) tie, as at
  // top = 0. Hard values are integers and decide with tolerance 0, exactly; soft ones with
  // the tolerance of their magnitudes (llr::Tied).
  peaks_.tied = llr::Tied(static_cast<double>(top), static_cast<double>(next), tolerance) ||
                llr::Tied(static_cast<double>(top), -static_cast<double>(top), tolerance);
  if (peaks_.tied) {
    return false;
  }
  function_ = PeakFunction(peaks_.largest);
  // The codeword as bits, and from them one to a byte.
  packed::AffineTruthVectorPacked(m_, function_.constant != 0, function_.linear,
                                  decodedPacked_.data());
  packed::UnpackPositions(DecodedPacked(), std::span(decoded_.data(), std::size_t{1} << m_));
  return true;
}

bool HadamardDecoder::DecodeHard(int m, std::span<const std::uint8_t> received) {
  RMCODES_EXPECTS(m >= 0 && m <= kMaxVariables);
  RMCODES_EXPECTS(received.size() == (std::size_t{1} << m) && packed::AreBits(received));
  m_ = m;
  const int positions = 1 << m;
  for (int j = 0; j < positions; ++j) {
    hard_[j] = static_cast<std::int16_t>(1 - 2 * received[j]);
  }
  WalshHadamardTransform(m, hard_.data());
  return Decide(hard_.data(), 0);
}

bool HadamardDecoder::DecodeHardPacked(int m, std::span<const std::uint64_t> received) {
  RMCODES_EXPECTS(m >= 0 && m <= kMaxVariables);
  RMCODES_EXPECTS(received.size() == static_cast<std::size_t>(packed::WordsFor(1 << m)));
  packed::UnpackPositions(received, std::span(received_.data(), std::size_t{1} << m));
  return DecodeHard(m, std::span(received_.data(), std::size_t{1} << m));
}

bool HadamardDecoder::DecodeSoft(int m, std::span<const double> received) {
  RMCODES_EXPECTS(m >= 0 && m <= kMaxVariables && received.size() == (std::size_t{1} << m));
  m_ = m;
  const int positions = 1 << m;
  double magnitudes = 0;  // not finite when an entry is not, or when the sums could overflow
  for (int j = 0; j < positions; ++j) {
    soft_[j] = received[j];
    magnitudes += std::fabs(received[j]);
  }
  RMCODES_EXPECTS(std::isfinite(magnitudes));
  WalshHadamardTransform(m, soft_.data());
  return Decide(soft_.data(), llr::TieToleranceOfSum(magnitudes));
}

}  // namespace rmcodes
