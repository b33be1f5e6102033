#include "sim/channel.h"

#include <cmath>

#include "codes/contract.h"

namespace rmcodes {

Channel::Channel(ChannelKind kind, double parameter, double rate) : kind_(kind) {
  if (kind == ChannelKind::Bsc) {
    RMCODES_EXPECTS(parameter >= 0 && parameter <= 1);
    // Exact: a product with a power of two; p = 1 gives 2^32, above every 32-bit value.
    threshold_ = static_cast<std::uint64_t>(parameter * 0x1.0p32);
  } else {
    RMCODES_EXPECTS(std::isfinite(parameter) && rate > 0 && rate <= 1);
    const double ebn0 = std::pow(10.0, parameter / 10.0);
    sigma_ = std::sqrt(1.0 / (2.0 * rate * ebn0));
  }
}

void Channel::Transmit(Xoshiro256StarStar& random, int positions, const std::uint8_t* sent,
                       std::uint8_t* hard, double* soft) {
  RMCODES_EXPECTS(positions >= 1);
  if (kind_ == ChannelKind::Bsc) {
    for (int j = 0; j < positions; j += 2) {
      const std::uint64_t u = random.Next();
      hard[j] = sent[j] ^ static_cast<std::uint8_t>((u & 0xffffffffULL) < threshold_);
      if (j + 1 < positions) {
        hard[j + 1] = sent[j + 1] ^ static_cast<std::uint8_t>((u >> 32) < threshold_);
      }
    }
    if (soft != nullptr) {
      for (int j = 0; j < positions; ++j) {
        soft[j] = hard[j] != 0 ? -1.0 : 1.0;
      }
    }
    return;
  }
  for (int j = 0; j < positions; j += 2) {
    double u = 0;
    double v = 0;
    double s = 0;
    do {
      u = 2.0 * random.NextUnit() - 1.0;
      v = 2.0 * random.NextUnit() - 1.0;
      s = u * u + v * v;
    } while (s >= 1.0 || s == 0.0);
    const double factor = sigma_ * std::sqrt(-2.0 * std::log(s) / s);
    const double y0 = (sent[j] != 0 ? -1.0 : 1.0) + u * factor;
    hard[j] = static_cast<std::uint8_t>(y0 < 0);
    if (soft != nullptr) {
      soft[j] = y0;
    }
    if (j + 1 < positions) {
      const double y1 = (sent[j + 1] != 0 ? -1.0 : 1.0) + v * factor;
      hard[j + 1] = static_cast<std::uint8_t>(y1 < 0);
      if (soft != nullptr) {
        soft[j + 1] = y1;
      }
    }
  }
}

}  // namespace rmcodes
