#include "hadamard/hadamard_decoder.h"

#include <cmath>
#include <cstdlib>

#include "codes/contract.h"
#include "hadamard/hadamard_transform.h"

namespace rmcodes {

namespace {

double Magnitude(std::int32_t value) {
  return std::abs(value);
}
double Magnitude(double value) {
  return std::fabs(value);
}

}  // namespace

template <typename Value>
bool HadamardDecoder::Decide(const Value* spectrum) {
  const int positions = 1 << m_;
  // Strict comparisons keep the first place of each magnitude.
  int largest = 0;
  int second = -1;
  for (int u = 1; u < positions; ++u) {
    const auto magnitude = Magnitude(spectrum[u]);
    if (magnitude > Magnitude(spectrum[largest])) {
      second = largest;
      largest = u;
    } else if (second < 0 || magnitude > Magnitude(spectrum[second])) {
      second = u;
    }
  }
  peaks_.largest = {static_cast<double>(spectrum[largest]), largest};
  peaks_.second =
      second < 0 ? HadamardPeak{} : HadamardPeak{static_cast<double>(spectrum[second]), second};
  const double top = Magnitude(spectrum[largest]);
  peaks_.tied = top == 0 || (second >= 0 && Magnitude(spectrum[second]) == top);
  if (peaks_.tied) {
    return false;
  }
  function_.constant = spectrum[largest] < 0 ? 1 : 0;
  function_.linear = static_cast<unsigned>(largest);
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
    hard_[j] = 1 - 2 * static_cast<std::int32_t>(received[j] & 1u);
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
