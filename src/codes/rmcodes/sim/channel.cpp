// SPDX-License-Identifier: MIT
#include "rmcodes/sim/channel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "rmcodes/base/clones.h"
#include "rmcodes/base/contract.h"
#include "rmcodes/base/variables_dispatch.h"
#include "rmcodes/sim/normal_sampler.h"
#include "rmcodes/words/packed_translate.h"
#include "rmcodes/words/packed_words.h"
#include "rmcodes/soft/llr.h"

namespace rmcodes {

namespace {

constexpr double kDraws = 0x1.0p53;  // the number of 53-bit draws

bool BitOf(const std::uint64_t* words, int j) {
  return ((words[j >> 6] >> (j & 63)) & 1) != 0;
}

constexpr int kMarkWords = 16;
constexpr int kGuideBits = 8;

// The number of errors of a word: the least k whose threshold is above a 53-bit draw, the
// search started where the guide puts the draw's top bits.
[[gnu::always_inline]] inline int DrawErrorCount(Xoshiro256StarStar& random,
                                                 const double* thresholds,
                                                 const std::uint16_t* guide) {
  const std::uint64_t u = random.Next() >> 11;
  const auto draw = static_cast<double>(u);
  int k = guide[u >> (53 - kGuideBits)];
  while (draw >= thresholds[k]) {
    ++k;
  }
  return k;
}

// One round of fields for a power of two n = 2^Bits: every field names a position, so the
// round takes `wanted` fields in order, whole outputs of 64 / Bits fields unrolled.
template <int Bits>
[[gnu::always_inline]] inline void MarkRoundOfPowerOfTwo(Xoshiro256StarStar& random, int wanted,
                                                         std::uint64_t* marks) {
  constexpr int kFields = 64 / Bits;
  constexpr std::uint64_t kField = (std::uint64_t{1} << Bits) - 1;
  const auto mark = [marks](std::uint64_t position) {
    marks[position >> 6] |= std::uint64_t{1} << (position & 63);
  };
  for (; wanted >= kFields; wanted -= kFields) {
    const std::uint64_t u = random.Next();
    for (int f = 0; f < kFields; ++f) {
      mark((u >> (Bits * f)) & kField);
    }
  }
  if (wanted > 0) {
    const std::uint64_t u = random.Next();
    for (int f = 0; f < wanted; ++f) {
      mark((u >> (Bits * f)) & kField);
    }
  }
}

// One round for any n: a field naming a position at or beyond n is passed over.
[[gnu::always_inline]] inline void MarkRound(Xoshiro256StarStar& random, int n, int wanted,
                                             std::uint64_t* marks) {
  const auto bits = static_cast<int>(std::bit_width(static_cast<unsigned>(n - 1)));
  const std::uint64_t field = (std::uint64_t{1} << bits) - 1;
  const int fields = 64 / bits;
  while (wanted > 0) {
    std::uint64_t u = random.Next();
    for (int f = 0; f < fields && wanted > 0; ++f, u >>= bits) {
      const auto position = static_cast<unsigned>(u & field);
      if (position < static_cast<unsigned>(n)) {
        marks[position >> 6] |= std::uint64_t{1} << (position & 63);
        --wanted;
      }
    }
  }
}

// Marks `count` distinct positions below n in marks (kMarkWords machine words, zero on entry),
// drawn as the channel's header describes: rounds marked without a test and then counted, a
// round able to reach the count but never to pass it.
[[gnu::always_inline]] inline void MarkDistinctPositions(Xoshiro256StarStar& random, int n,
                                                         int count, std::uint64_t* marks) {
  if (count == 0) {
    return;
  }
  if (n == 1) {
    marks[0] = 1;
    return;
  }
  // The generator's state in a local copy, which the stores to marks cannot alias.
  Xoshiro256StarStar local = random;
  int marked = 0;
  while (marked < count) {
    const int wanted = count - marked;
    // n = 2^m for a word of a code; any other n (a caller's own) takes the general round.
    const int m = std::has_single_bit(static_cast<unsigned>(n))
                      ? static_cast<int>(std::bit_width(static_cast<unsigned>(n))) - 1
                      : 0;
    DispatchVariables<7, 10>(
        m, [&]<int M>() RMCODES_ALWAYS_INLINE { MarkRoundOfPowerOfTwo<M>(local, wanted, marks); },
        [&]() RMCODES_ALWAYS_INLINE { MarkRound(local, n, wanted, marks); });
    marked = 0;
    for (int w = 0; w < kMarkWords; ++w) {
      marked += std::popcount(marks[w]);
    }
  }
  random = local;
}

// The positions in error of a word of n (or, for p above 1/2, those left as sent) into the
// kMarkWords words of marks. Built twice for the popcounts (a function called from other
// files cannot be, with every compiler).
RMCODES_POPCNT_CLONES
void DrawMarks(Xoshiro256StarStar& random, int n, const double* thresholds,
               const std::uint16_t* guide, std::uint64_t* marks) {
  // Zeroed by a few vector stores: a compiler's own clearing of so few bytes may take a string
  // instruction that costs more than the marking.
  using Quads = std::uint64_t __attribute__((vector_size(32)));
  for (int i = 0; i < kMarkWords; i += 4) {
    const Quads zero = {};
    std::memcpy(marks + i, &zero, sizeof zero);
  }
  MarkDistinctPositions(random, n, DrawErrorCount(random, thresholds, guide), marks);
}

}  // namespace

Channel::Channel(ChannelKind kind, double parameter, double rate) : kind_(kind) {
  if (kind == ChannelKind::Bsc) {
    RMCODES_EXPECTS(parameter >= 0 && parameter <= 1);
    p_ = parameter;
  } else {
    RMCODES_EXPECTS(std::isfinite(parameter) && rate > 0 && rate <= 1);
    sigma_ = llr::AwgnSigma(parameter, rate);
  }
}

void Channel::PrepareCounts(int positions) {
  const int n = positions;
  if (prepared_ == n) {
    return;
  }
  prepared_ = n;
  // The binomial chances relative to the most likely count, by their ratios outward from it,
  // so that none is lost below the range of doubles while it still counts.
  const double q = std::min(p_, 1.0 - p_);
  const double odds = q / (1.0 - q);
  const int mode = std::min(n, static_cast<int>(static_cast<double>(n + 1) * q));
  std::array<double, kMaxPositions + 1> weight{};
  weight[mode] = 1.0;
  for (int k = mode + 1; k <= n; ++k) {
    weight[k] = weight[k - 1] * (static_cast<double>(n - k + 1) / static_cast<double>(k)) * odds;
  }
  for (int k = mode - 1; k >= 0; --k) {
    weight[k] = weight[k + 1] * (static_cast<double>(k + 1) / static_cast<double>(n - k)) / odds;
  }
  double total = 0;
  for (int k = 0; k <= n; ++k) {
    total += weight[k];
  }
  double sum = 0;
  for (int k = 0; k <= n; ++k) {
    sum += weight[k];
    thresholds_[k] = sum / total * kDraws;
  }
  thresholds_[n] = kDraws;
  int k = 0;
  static_assert(std::tuple_size_v<decltype(guide_)> == (1 << kGuideBits) + 1);
  for (int g = 0; g <= (1 << kGuideBits); ++g) {
    const double start = static_cast<double>(g) * 0x1.0p45;
    while (k < n && thresholds_[k] <= start) {
      ++k;
    }
    guide_[g] = static_cast<std::uint16_t>(k);
  }
}

double Channel::ErrorCountThreshold(int positions, int k) {
  RMCODES_EXPECTS(kind_ == ChannelKind::Bsc && positions >= 1 && positions <= kMaxPositions &&
                  k >= 0 && k <= positions);
  PrepareCounts(positions);
  return thresholds_[k];
}

bool Channel::CanErr(int positions) {
  RMCODES_EXPECTS(positions >= 1 && positions <= kMaxPositions);
  if (kind_ == ChannelKind::Awgn) {
    return sigma_ * LargestNormal() >= 1;
  }
  // The draws are the whole numbers below 2^53. Up to p = 1/2 a count of 0 flips nothing; above
  // it the positions drawn are kept, so a count of all of them flips nothing.
  if (p_ <= 0.5) {
    return ErrorCountThreshold(positions, 0) <= kDraws - 1;
  }
  return ErrorCountThreshold(positions, positions - 1) > 0;
}

void Channel::TransmitPacked(Xoshiro256StarStar& random, int positions,
                             std::span<const std::uint64_t> sentWords,
                             std::span<std::uint64_t> hardWords, std::span<double> softReals) {
  RMCODES_EXPECTS(positions >= 1 && positions <= kMaxPositions);
  const int words = packed::WordsFor(positions);
  const auto wordCount = static_cast<std::size_t>(words);
  RMCODES_EXPECTS(sentWords.size() >= wordCount && hardWords.size() >= wordCount);
  RMCODES_EXPECTS(softReals.empty() || softReals.size() >= static_cast<std::size_t>(positions));
  const std::uint64_t* sent = sentWords.data();
  std::uint64_t* hard = hardWords.data();
  double* soft = softReals.empty() ? nullptr : softReals.data();
  const std::uint64_t last = packed::LastWordMask(positions);
  if (kind_ == ChannelKind::Bsc) {
    PrepareCounts(positions);
    static_assert(kMaxPositions / 64 == kMarkWords);
    alignas(32) std::uint64_t marks[kMarkWords];
    DrawMarks(random, positions, thresholds_.data(), guide_.data(), marks);
    const std::uint64_t flipped = p_ > 0.5 ? ~std::uint64_t{0} : 0;
    for (int w = 0; w < words; ++w) {
      hard[w] = sent[w] ^ marks[w] ^ flipped;
    }
    hard[words - 1] &= last;
    if (soft != nullptr) {
      for (int j = 0; j < positions; ++j) {
        soft[j] = BitOf(hard, j) ? -1.0 : 1.0;
      }
    }
    return;
  }
  // One pass on vectors: the noise, the received reals and their hard decisions.
  std::array<double, kMaxPositions> reals;
  AddBpskNoise(random, positions, sent, sigma_, 1.0, soft != nullptr ? soft : reals.data(), hard);
}

void Channel::TransmitPackedLlrs(Xoshiro256StarStar& random, int positions,
                                 std::span<const std::uint64_t> sent,
                                 std::span<std::uint64_t> hard, std::span<double> llrs) {
  RMCODES_EXPECTS(kind_ == ChannelKind::Awgn && positions >= 1 && positions <= kMaxPositions);
  const auto words = static_cast<std::size_t>(packed::WordsFor(positions));
  RMCODES_EXPECTS(sent.size() >= words && hard.size() >= words &&
                  llrs.size() >= static_cast<std::size_t>(positions));
  AddBpskNoise(random, positions, sent.data(), sigma_, llr::LlrScale(sigma_), llrs.data(),
               hard.data());
}

void Channel::Transmit(Xoshiro256StarStar& random, int positions,
                       std::span<const std::uint8_t> sent, std::span<std::uint8_t> hard,
                       std::span<double> soft) {
  RMCODES_EXPECTS(positions >= 1 && positions <= kMaxPositions);
  RMCODES_EXPECTS(sent.size() >= static_cast<std::size_t>(positions) &&
                  hard.size() >= static_cast<std::size_t>(positions));
  std::array<std::uint64_t, kMaxPositions / 64> sentBits{};
  std::array<std::uint64_t, kMaxPositions / 64> hardBits{};
  const int words = packed::WordsFor(positions);
  const auto count = static_cast<std::size_t>(positions);
  packed::PackPositions(sent.first(count), std::span(sentBits.data(), words));
  TransmitPacked(random, positions, sentBits, hardBits, soft);
  packed::UnpackPositions(std::span(hardBits.data(), words), hard.first(count));
}

}  // namespace rmcodes
