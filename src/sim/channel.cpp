/*
 * Passes words of bits through a noisy channel: the constructor turns the setting into integer
 * thresholds or a noise deviation once, and Transmit then only compares or scales random draws.
 * Both kinds advance the caller's generator, so repeating a result needs the same words sent in
 * the same order.
 */
#include "sim/channel.h"

#include <cmath>

#include "codes/contract.h"
#include "sim/normal_sampler.h"

namespace rmcodes {

Channel::Channel(ChannelKind kind, double parameter, double rate) : kind_(kind) {
  if (kind == ChannelKind::Bsc) {
    RMCODES_EXPECTS(parameter >= 0 && parameter <= 1);
    // Exact: a product with a power of two, then the cut to an integer.
    const auto threshold = static_cast<std::uint64_t>(parameter * 0x1.0p48);
    // For p = 0.5 the threshold is 2^47, which gives H = 32768 and L = 0.
    high_ = static_cast<std::uint32_t>(threshold >> 32);
    low_ = static_cast<std::uint32_t>(threshold & 0xffffffffULL);
  } else {
    RMCODES_EXPECTS(std::isfinite(parameter) && rate > 0 && rate <= 1);
    const double ebn0 = std::pow(10.0, parameter / 10.0);
    // At 0 dB and rate 0.5 this gives sigma = 1.
    sigma_ = std::sqrt(1.0 / (2.0 * rate * ebn0));
  }
}

void Channel::Transmit(Xoshiro256StarStar& random, int positions, const std::uint8_t* sent,
                       std::uint8_t* hard, double* soft) {
  RMCODES_EXPECTS(positions >= 1 && positions <= static_cast<int>(draws_.size()));
  if (kind_ == ChannelKind::Bsc) {
    // A word of 2 positions still uses one whole output and fills four draws.
    for (int j = 0; j < positions; j += 4) {
      const std::uint64_t u = random.Next();
      draws_[j] = static_cast<std::uint16_t>(u);
      draws_[j + 1] = static_cast<std::uint16_t>(u >> 16);
      draws_[j + 2] = static_cast<std::uint16_t>(u >> 32);
      draws_[j + 3] = static_cast<std::uint16_t>(u >> 48);
    }
    // In 16-bit lanes with the compiler's vectors; p = 1 (H = 65536) flips every position.
    const auto high = static_cast<std::uint16_t>(high_ > 0xffff ? 0xffff : high_);
    const std::uint8_t all = high_ > 0xffff ? 1 : 0;
    std::uint8_t ties = 0;
    for (int j = 0; j < positions; ++j) {
      hard[j] = sent[j] ^ (static_cast<std::uint8_t>(draws_[j] < high) | all);
      ties |= static_cast<std::uint8_t>(draws_[j] == high);
    }
    // With p = 1 a draw can equal the capped 65535, but its position is already flipped, and
    // entering here would use up extra outputs.
    if (ties != 0 && all == 0) {
      for (int j = 0; j < positions; ++j) {
        if (draws_[j] == high && static_cast<std::uint32_t>(random.Next() >> 32) < low_) {
          hard[j] ^= 1;
        }
      }
    }
    if (soft != nullptr) {
      for (int j = 0; j < positions; ++j) {
        soft[j] = hard[j] != 0 ? -1.0 : 1.0;
      }
    }
    return;
  }
  for (int j = 0; j < positions; ++j) {
    const double y = (sent[j] != 0 ? -1.0 : 1.0) + sigma_ * NextNormal(random);
    hard[j] = static_cast<std::uint8_t>(y < 0);
    if (soft != nullptr) {
      soft[j] = y;
    }
  }
}

}  // namespace rmcodes
