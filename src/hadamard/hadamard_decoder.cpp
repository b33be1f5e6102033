#include "hadamard/hadamard_decoder.h"

#include <cmath>
#include <cstdlib>

#include "codes/contract.h"
#include "hadamard/hadamard_transform.h"

namespace rmcodes {

namespace {

std::int32_t Magnitude(std::int16_t value) {
  return std::abs(value);
}
double Magnitude(double value) {
  return std::fabs(value);
}

// The largest magnitude of the spectrum, skipping one place (-1 skips none); below every
// magnitude when nothing is left. Compared whole first and placed after, so that the loop
// has no branch.
template <typename Value>
auto LargestMagnitude(const Value* spectrum, int positions, int skipped) {
  decltype(Magnitude(Value{})) largest = -1;
  for (int u = 0; u < positions; ++u) {
    const auto magnitude = u == skipped ? -1 : Magnitude(spectrum[u]);
    largest = magnitude > largest ? magnitude : largest;
  }
  return largest;
}

template <typename Value, typename Magnitudes>
int FirstPlaceOf(const Value* spectrum, int positions, Magnitudes magnitude, int skipped) {
  for (int u = 0; u < positions; ++u) {
    if (u != skipped && Magnitude(spectrum[u]) == magnitude) {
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
bool HadamardDecoder::Decide(const Value* spectrum) {
  const int positions = 1 << m_;
  const auto top = LargestMagnitude(spectrum, positions, -1);
  const int largest = FirstPlaceOf(spectrum, positions, top, -1);
  const auto next = LargestMagnitude(spectrum, positions, largest);
  const int second = positions > 1 ? FirstPlaceOf(spectrum, positions, next, largest) : -1;
  peaks_.largest = {static_cast<double>(spectrum[largest]), largest};
  peaks_.second =
      second < 0 ? HadamardPeak{} : HadamardPeak{static_cast<double>(spectrum[second]), second};
  peaks_.tied = top == 0 || next == top;
  if (peaks_.tied) {
    return false;
  }
  function_ = PeakFunction(peaks_.largest);
  // The truth vector doubled bit by bit: the upper half of each step is the lower half plus
  // the coefficient of that bit's variable.
  decoded_[0] = function_.constant;
  for (int bit = 0; bit < m_; ++bit) {
    const int half = 1 << bit;
    const std::uint8_t coefficient = (function_.linear >> bit) & 1u;
    for (int j = 0; j < half; ++j) {
      decoded_[half + j] = decoded_[j] ^ coefficient;
    }
  }
  return true;
}

bool HadamardDecoder::DecodeHard(int m, const std::uint8_t* received) {
  RMCODES_EXPECTS(m >= 0 && m <= kMaxVariables);
  m_ = m;
  const int positions = 1 << m;
  for (int j = 0; j < positions; ++j) {
    hard_[j] = static_cast<std::int16_t>(1 - 2 * (received[j] & 1));
  }
  WalshHadamardTransform(m, hard_.data());
  return Decide(hard_.data());
}

bool HadamardDecoder::DecodeSoft(int m, const double* received) {
  RMCODES_EXPECTS(m >= 0 && m <= kMaxVariables);
  m_ = m;
  const int positions = 1 << m;
  bool finite = true;
  for (int j = 0; j < positions; ++j) {
    soft_[j] = received[j];
    finite &= std::isfinite(received[j]);
  }
  RMCODES_EXPECTS(finite);
  WalshHadamardTransform(m, soft_.data());
  return Decide(soft_.data());
}

}  // namespace rmcodes
