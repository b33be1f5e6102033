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

// Simulates blocks of random codewords sent over a channel and counts how each configured decoder
// fares on them. Run fills flat buffers with a batch of sent and received words, then passes that
// same batch to each decoder through CountBatch, so the decoders are compared on identical noise.
// The constructor sizes soft_ and llr_ only when a decoder needs them, and the later steps take
// their being empty as the sign to skip that path.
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

// The seconds are summed like the counts, so for blocks run side by side the total is decoding
// time, not elapsed time.
void DecoderCounts::Add(const DecoderCounts& other) {
  words += other.words;
  bitErrors += other.bitErrors;
  wordErrors += other.wordErrors;
  detectedFailures += other.detectedFailures;
  undetectedErrors += other.undetectedErrors;
  seconds += other.seconds;
}

// Builds the channel with the same arguments as the BlockRunner constructor, so the answer holds
// for the channel a run would use, but without setting up decoders or buffers.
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
  const bool awgn = setup.channel == ChannelKind::Awgn;
  bool reals = false;
  bool llrs = false;
  for (int i = 0; i < setup.decoderCount; ++i) {
    const DecoderKind decoder = setup.decoders[i];
    RMCODES_EXPECTS(DecoderRangeFault(decoder, setup.code).empty());
    decoders_[i].emplace(decoder, setup.code);
    // On the AWGN the Hadamard decoder weighs the received reals and the soft decoders their
    // LLRs; the others take hard decisions.
    reals = reals || (awgn && decoder == DecoderKind::Hadamard);
    llrs = llrs || (awgn && decoder != DecoderKind::Hadamard && TakesReals(decoder));
  }
  // The words of a batch lie end to end: word w starts at w * words_ here and at w * positions_ in
  // the real buffers. For m = 10, word 3 starts at machine word 48 and at real 3072.
  sent_.resize(static_cast<std::size_t>(kBatchWords) * words_);
  received_.resize(sent_.size());
  const std::size_t batchReals = static_cast<std::size_t>(kBatchWords) * positions_;
  if (reals) {
    soft_.resize(batchReals);
  }
  if (llrs) {
    llr_.resize(batchReals);
    llrScale_ = llr::LlrScale(channel_.Sigma());
  }
}

RMCODES_POPCNT_CLONES
void BlockRunner::CountBatch(int slot, int batch, DecoderCounts& c) {
  WordDecoder& decoder = *decoders_[slot];
  // The soft decoders take the LLRs 2 y / sigma^2 of the reals y; the Hadamard decoder, whose
  // choice no positive factor changes, the reals themselves; on the BSC both the hard
  // decisions.
  const DecoderKind kind = setup_.decoders[slot];
  const std::vector<double>& given = kind == DecoderKind::Hadamard ? soft_ : llr_;
  // llr_ is also the pick for hard-decision decoders and may be filled for another decoder's sake,
  // so TakesReals must be asked too. Off the AWGN both buffers are empty and soft is false.
  const bool soft = TakesReals(kind) && !given.empty();
  const double* reals = given.data();
  // One pair of clock readings spans the batch: encoding and transmission stay outside, while the
  // comparison with the sent words is included.
  const auto start = std::chrono::steady_clock::now();
  for (int w = 0; w < batch; ++w) {
    const std::size_t offset = static_cast<std::size_t>(w) * words_;
    const std::uint64_t* sent = sent_.data() + offset;
    const std::uint64_t* received = received_.data() + offset;
    ++c.words;
    const std::span<const double> word =
        soft ? std::span<const double>(reals + static_cast<std::size_t>(w) * positions_,
                                       static_cast<std::size_t>(positions_))
             : std::span<const double>();
    if (!decoder.DecodePacked(std::span(received, words_), word)) {
      ++c.wordErrors;
      ++c.detectedFailures;
      // A word given up counts as if passed on undecoded: with 5 channel errors it adds 5 bit
      // errors, one word error and one detected failure. Bit errors are counted over all codeword
      // positions, not over information bits.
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

// The generator is seeded from seed, point and block alone, so a block draws the same words
// whichever runner takes it and in whatever order. counts needs one entry per configured decoder;
// the results are added to what it holds.
void BlockRunner::Run(std::uint64_t seed, std::uint64_t point, std::uint64_t block, int words,
                      DecoderCounts* counts) {
  RMCODES_EXPECTS(words >= 1 && words <= kBlockWords);
  Xoshiro256StarStar random(BlockSeed(seed, point, block));
  // A batch at a time, so that its words are still in the cache when decoded; the batches
  // draw the block's words in order, so their size changes no result.
  for (int first = 0; first < words; first += kBatchWords) {
    // Looked at only between batches, so after an early return each decoder has counted the same
    // whole batches, and the words field tells how many were done.
    if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) {
      return;
    }
    const int batch = std::min(kBatchWords, words - first);
    for (int w = 0; w < batch; ++w) {
      const std::size_t offset = static_cast<std::size_t>(w) * words_;
      const auto wordSize = static_cast<std::size_t>(words_);
      const auto reals = static_cast<std::size_t>(w) * positions_;
      const auto positions = static_cast<std::size_t>(positions_);
      const std::span sent = std::span(sent_).subspan(offset, wordSize);
      const std::span received = std::span(received_).subspan(offset, wordSize);
      encoder_.EncodePacked(random, sent);
      if (!soft_.empty()) {
        channel_.TransmitPacked(random, positions_, sent, received,
                                std::span(soft_).subspan(reals, positions));
      } else if (!llr_.empty()) {
        // The LLRs straight from the channel's pass, the reals never stored.
        channel_.TransmitPackedLlrs(random, positions_, sent, received,
                                    std::span(llr_).subspan(reals, positions));
      } else {
        channel_.TransmitPacked(random, positions_, sent, received);
      }
    }
    // Both are needed when a Hadamard and a soft decoder share the run: the LLRs are then scaled
    // from the stored reals, so both see the same noise. With sigma = 0.5 the factor 2 / sigma^2
    // is 8, and y = -0.25 gives -2. This happens before CountBatch starts its clock, so no decoder
    // is charged for it.
    if (!soft_.empty() && !llr_.empty()) {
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
