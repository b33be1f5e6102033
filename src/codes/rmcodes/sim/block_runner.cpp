// SPDX-License-Identifier: MIT
#include "rmcodes/sim/block_runner.h"

#include <algorithm>
#include <bit>
#include <chrono>

#include "rmcodes/words/packed_words.h"
#include "rmcodes/base/clones.h"
#include "rmcodes/base/contract.h"
#include "rmcodes/words/packed_translate.h"
#include "rmcodes/flats/flat_decoder.h"
#include "rmcodes/params/code.h"
#include "rmcodes/soft/llr.h"

namespace rmcodes {

namespace {

double CodeRate(Code code) {
  const CodeParameters parameters = ParametersOf(code);
  return static_cast<double>(parameters.k) / static_cast<double>(parameters.n);
}

// Both words keep the bits past their last position 0.
[[gnu::always_inline]] inline int Differences(const std::uint64_t* a, const std::uint64_t* b,
                                              int words) {
  int count = 0;
  for (int w = 0; w < words; ++w) {
    count += std::popcount(a[w] ^ b[w]);
  }
  return count;
}

}  // namespace

void DecoderCounts::Add(const DecoderCounts& other) {
  words += other.words;
  bitErrors += other.bitErrors;
  wordErrors += other.wordErrors;
  detectedFailures += other.detectedFailures;
  undetectedErrors += other.undetectedErrors;
  seconds += other.seconds;
}

bool PointCanErr(const SimulationSetup& setup) {
  Channel channel(setup.channel, setup.parameter,
                  setup.channel == ChannelKind::Awgn ? CodeRate(setup.code) : 1.0);
  return channel.CanErr(1 << setup.code.m);
}

BlockRunner::BlockRunner(const SimulationSetup& setup)
    : setup_(setup),
      positions_(1 << setup.code.m),
      words_(packed::WordsFor(1 << setup.code.m)),
      encoder_(setup.code),
      channel_(setup.channel, setup.parameter,
               setup.channel == ChannelKind::Awgn ? CodeRate(setup.code) : 1.0) {
  RMCODES_EXPECTS(setup.decoderCount >= 1 && setup.decoderCount <= kMaxDecoders);
  bool soft = false;
  bool llrs = false;
  for (int i = 0; i < setup.decoderCount; ++i) {
    const DecoderKind decoder = setup.decoders[i];
    RMCODES_EXPECTS(DecoderRangeFault(decoder, setup.code).empty());
    decoders_[i].emplace(decoder, setup.code);
    // The Hadamard and the soft decoders weigh the received reals; the others take hard
    // decisions.
    soft = soft || (TakesReals(decoder) && setup.channel == ChannelKind::Awgn);
    llrs = llrs || (decoder != DecoderKind::Hadamard && TakesReals(decoder));
  }
  sent_.resize(static_cast<std::size_t>(kBatchWords) * words_);
  received_.resize(sent_.size());
  if (soft) {
    soft_.resize(static_cast<std::size_t>(kBatchWords) * positions_);
    if (llrs) {
      llr_.resize(soft_.size());
      llrScale_ = llr::LlrScale(channel_.Sigma());
    }
  }
}

RMCODES_POPCNT_CLONES
void BlockRunner::CountBatch(int slot, int batch, DecoderCounts& c) {
  WordDecoder& decoder = *decoders_[slot];
  const bool soft = TakesReals(setup_.decoders[slot]) && !soft_.empty();
  // The soft decoders take the LLRs 2 y / sigma^2 of the reals y; the Hadamard decoder, whose
  // choice no positive factor changes, the reals themselves.
  const double* reals = setup_.decoders[slot] == DecoderKind::Hadamard || llr_.empty()
                            ? soft_.data()
                            : llr_.data();
  const auto start = std::chrono::steady_clock::now();
  for (int w = 0; w < batch; ++w) {
    const std::size_t offset = static_cast<std::size_t>(w) * words_;
    const std::uint64_t* sent = sent_.data() + offset;
    const std::uint64_t* received = received_.data() + offset;
    ++c.words;
    const std::span<const double> given =
        soft ? std::span<const double>(reals + static_cast<std::size_t>(w) * positions_,
                                       static_cast<std::size_t>(positions_))
             : std::span<const double>();
    if (!decoder.DecodePacked(std::span(received, words_), given)) {
      ++c.wordErrors;
      ++c.detectedFailures;
      c.bitErrors += Differences(received, sent, words_);
      continue;
    }
    const int differences = Differences(decoder.DecodedPacked().data(), sent, words_);
    if (differences != 0) {
      ++c.wordErrors;
      ++c.undetectedErrors;
      c.bitErrors += differences;
    }
  }
  c.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BlockRunner::Run(std::uint64_t seed, std::uint64_t point, std::uint64_t block, int words,
                      DecoderCounts* counts) {
  RMCODES_EXPECTS(words >= 1 && words <= kBlockWords);
  Xoshiro256StarStar random(BlockSeed(seed, point, block));
  // A batch at a time, so that its words are still in the cache when decoded; the batches
  // draw the block's words in order, so their size changes no result.
  for (int first = 0; first < words; first += kBatchWords) {
    if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) {
      return;
    }
    const int batch = std::min(kBatchWords, words - first);
    for (int w = 0; w < batch; ++w) {
      const std::size_t offset = static_cast<std::size_t>(w) * words_;
      encoder_.EncodePacked(random, std::span(sent_.data() + offset, words_));
      const std::size_t words = static_cast<std::size_t>(words_);
      channel_.TransmitPacked(
          random, positions_, std::span(sent_).subspan(offset, words),
          std::span(received_).subspan(offset, words),
          soft_.empty() ? std::span<double>{}
                        : std::span(soft_).subspan(static_cast<std::size_t>(w) * positions_,
                                                   static_cast<std::size_t>(positions_)));
    }
    if (!llr_.empty()) {
      const std::size_t reals = static_cast<std::size_t>(batch) * positions_;
      for (std::size_t j = 0; j < reals; ++j) {
        llr_[j] = llrScale_ * soft_[j];
      }
    }
    for (int i = 0; i < setup_.decoderCount; ++i) {
      CountBatch(i, batch, counts[i]);
    }
  }
}

}  // namespace rmcodes
