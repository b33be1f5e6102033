// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "rmcodes/base/export.h"

#include "rmcodes/decoding/word_decoder.h"
#include "rmcodes/sim/channel.h"
#include "rmcodes/sim/rm_encoder.h"

namespace rmcodes {

// What one decoder did on a run of words. A word error is a word decoded to anything but the
// codeword sent: a detected failure (undecodable) or an undetected error (decoded to another
// word). Bit errors are the positions where the result differs from the codeword sent; the
// result of an undecodable word is the received word (its hard decisions), what a receiver
// holds when the decoder gives up.
struct RMCODES_API DecoderCounts {
  std::uint64_t words = 0;
  std::uint64_t bitErrors = 0;
  std::uint64_t wordErrors = 0;
  std::uint64_t detectedFailures = 0;
  std::uint64_t undetectedErrors = 0;
  double seconds = 0;  // the decoder's own time, decoding and comparing

  void Add(const DecoderCounts& other);
};

// The words of a point are drawn in blocks of this many (the last block of a run that ends at
// a word count may be shorter); block b of point j draws from its own generator, seeded by
// BlockSeed(seed, j, b).
inline constexpr int kBlockWords = 256;
inline constexpr int kMaxDecoders = 6;

struct RMCODES_API SimulationSetup {
  Code code;
  ChannelKind channel = ChannelKind::Bsc;
  double parameter = 0;  // p, or Eb/N0 in dB
  std::array<DecoderKind, kMaxDecoders> decoders{};
  int decoderCount = 0;
};

// Whether a word of the setup's point can arrive with an error at all (Channel::CanErr): when
// not, no decoder ever errs there and a point ended only by a target of errors never ends.
RMCODES_API bool PointCanErr(const SimulationSetup& setup);

// Runs blocks of one point: every word is a random codeword of the code sent over the channel,
// and every chosen decoder decodes the same received words. All memory is taken when the
// runner is made; a word takes none. Hard decisions go to reed and second-type, and on the
// AWGN channel the reals of the same noise to the Hadamard decoder and their LLRs to the soft
// decoders (on the BSC these take the hard decisions as +-1). No thread, clock aside no system
// call: the page's worker runs the same code and draws the same words. The object holds its
// decoders by name (each about 65 KB, and a list decoder's lists besides): make it once per
// thread and point, not once per block.
class RMCODES_API BlockRunner {
 public:
  // 1 <= decoderCount <= kMaxDecoders; each decoder able to decode the code
  // (DecoderRangeFault empty); the
  // channel's parameter within Channel's range.
  explicit BlockRunner(const SimulationSetup& setup);

  // Draws the first `words` words (1..kBlockWords) of block `block` of point `point` and adds
  // decoder i's counts to counts[i].
  void Run(std::uint64_t seed, std::uint64_t point, std::uint64_t block, int words,
           DecoderCounts* counts);

  // When set, Run checks the flag between batches of its block and, once it is set, returns
  // at once with the block cut short: the caller then drops the block's counts. A block of
  // the slowest decoder (the second type at m = 9) takes tens of milliseconds; a batch, a few.
  void StopWhen(const std::atomic<bool>* stop) { stop_ = stop; }

 private:
  // Decodes the batch's words with the decoder of the slot and adds its counts and time.
  void CountBatch(int slot, int batch, DecoderCounts& counts);

  // The words drawn ahead of decoding; a block is drawn in batches of this many.
  static constexpr int kBatchWords = 16;

  SimulationSetup setup_;
  const std::atomic<bool>* stop_ = nullptr;
  int positions_;
  int words_;  // machine words of a word's bits
  RmEncoder encoder_;
  Channel channel_;
  // kBatchWords words as bits, 64 positions to a machine word, as the encoder and the channel
  // give them and the decoders take them: the batch never meets a byte per position.
  std::vector<std::uint64_t> sent_;
  std::vector<std::uint64_t> received_;  // their hard decisions
  std::vector<double> soft_;             // their reals, when the Hadamard decoder needs them
  std::vector<double> llr_;              // their LLRs, for the soft decoders but Hadamard's
  double llrScale_ = 0;
  std::array<std::optional<WordDecoder>, kMaxDecoders> decoders_;
};

}  // namespace rmcodes
