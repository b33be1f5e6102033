#include "sim/block_runner.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "codes/contract.h"
#include "flats/flat_decoder.h"
#include "sim/simulation_csv.h"

namespace rmcodes {

namespace {

double CodeRate(int r, int m) {
  const CodeShape shape = ShapeOf(r, m);
  return static_cast<double>(shape.k) / static_cast<double>(shape.n);
}

int Differences(const std::uint8_t* a, const std::uint8_t* b, int positions) {
  int count = 0;
  for (int j = 0; j < positions; ++j) {
    count += a[j] != b[j];
  }
  return count;
}

}  // namespace

std::string_view DecoderName(DecoderKind decoder) {
  switch (decoder) {
    case DecoderKind::Reed:
      return "reed";
    case DecoderKind::SecondType:
      return "second-type";
    case DecoderKind::Hadamard:
      return "hadamard";
  }
  return "";
}

bool DecoderFromName(std::string_view name, DecoderKind& decoder) {
  for (const DecoderKind kind :
       {DecoderKind::Reed, DecoderKind::SecondType, DecoderKind::Hadamard}) {
    if (name == DecoderName(kind)) {
      decoder = kind;
      return true;
    }
  }
  return false;
}

void DecoderCounts::Add(const DecoderCounts& other) {
  words += other.words;
  bitErrors += other.bitErrors;
  wordErrors += other.wordErrors;
  detectedFailures += other.detectedFailures;
  undetectedErrors += other.undetectedErrors;
  seconds += other.seconds;
}

BlockRunner::BlockRunner(const SimulationSetup& setup)
    : setup_(setup),
      positions_(1 << setup.m),
      encoder_(setup.r, setup.m),
      channel_(setup.channel, setup.parameter,
               setup.channel == ChannelKind::Awgn ? CodeRate(setup.r, setup.m) : 1.0) {
  RMCODES_EXPECTS(setup.decoderCount >= 1 && setup.decoderCount <= kMaxDecoders);
  bool soft = false;
  for (int i = 0; i < setup.decoderCount; ++i) {
    const DecoderKind decoder = setup.decoders[i];
    if (decoder == DecoderKind::SecondType) {
      RMCODES_EXPECTS(setup.r == 2 && setup.m <= FlatDecoder::kMaxVariables);
      // Taken once; a word only marks its pairs undecided again. Memory for it running out
      // when the run starts ends the program as a broken precondition would.
      RMCODES_EXPECTS(pairTable_.Create(positions_));
      secondTypeResult_.resize(positions_);
    }
    if (decoder == DecoderKind::Hadamard) {
      // HADAMARD: until HadamardDecoder is wired into Decode; then this becomes
      // RMCODES_EXPECTS(setup.r == 1 && setup.m <= HadamardDecoder::kMaxVariables).
      RMCODES_EXPECTS(decoder != DecoderKind::Hadamard);
      soft = setup.channel == ChannelKind::Awgn;
    }
  }
  sent_.resize(static_cast<std::size_t>(kBatchWords) * positions_);
  received_.resize(sent_.size());
  if (soft) {
    soft_.resize(sent_.size());
  }
}

bool BlockRunner::DecodeSecondType(const std::uint8_t* received) {
  for (int x = 0; x < positions_; ++x) {
    std::memset(pairTable_.Row(x), PairDecisionTable::kUndecided, positions_);
  }
  std::memcpy(secondTypeResult_.data(), received, positions_);
  // As the screen runs it: every vote on the word as received, the corrections to a copy.
  FlatDecoder decoder(setup_.m, received, pairTable_);
  for (int x = 0; x < positions_; ++x) {
    const std::int16_t error = decoder.DecidePosition(static_cast<std::int16_t>(x));
    if (error == FlatDecoder::kUndecided) {
      return false;
    }
    secondTypeResult_[x] ^= static_cast<std::uint8_t>(error);
  }
  return true;
}

// The one dispatch over the decoders.
bool BlockRunner::Decode(DecoderKind decoder, int word, const std::uint8_t** decoded) {
  const std::size_t offset = static_cast<std::size_t>(word) * positions_;
  const std::uint8_t* received = received_.data() + offset;
  switch (decoder) {
    case DecoderKind::Reed:
      if (!reed_.Decode(setup_.m, setup_.r, received)) {
        return false;
      }
      *decoded = reed_.Decoded();
      return true;
    case DecoderKind::SecondType:
      if (!DecodeSecondType(received)) {
        return false;
      }
      *decoded = secondTypeResult_.data();
      return true;
    case DecoderKind::Hadamard:
      // HADAMARD: to be wired to HadamardDecoder (a member hadamard_ in the header, beside
      // reed_; the constructor above keeps its check), soft on the AWGN, hard on the BSC:
      //   const bool ok = soft_.empty() ? hadamard_.DecodeHard(setup_.m, received)
      //                                 : hadamard_.DecodeSoft(setup_.m, soft_.data() + offset);
      //   if (ok) *decoded = hadamard_.Decoded();
      //   return ok;
      return false;
  }
  return false;
}

void BlockRunner::Run(std::uint64_t seed, std::uint64_t point, std::uint64_t block, int words,
                      DecoderCounts* counts) {
  RMCODES_EXPECTS(words >= 1 && words <= kBlockWords);
  Xoshiro256StarStar random(BlockSeed(seed, point, block));
  // A batch at a time, so that its words are still in the cache when decoded; the batches
  // draw the block's words in order, so their size changes no result.
  for (int first = 0; first < words; first += kBatchWords) {
    const int batch = std::min(kBatchWords, words - first);
    for (int w = 0; w < batch; ++w) {
      const std::size_t offset = static_cast<std::size_t>(w) * positions_;
      encoder_.Encode(random, sent_.data() + offset);
      channel_.Transmit(random, positions_, sent_.data() + offset, received_.data() + offset,
                        soft_.empty() ? nullptr : soft_.data() + offset);
    }
    for (int i = 0; i < setup_.decoderCount; ++i) {
      CountBatch(setup_.decoders[i], batch, counts[i]);
    }
  }
}

void BlockRunner::CountBatch(DecoderKind decoder, int batch, DecoderCounts& c) {
  const auto start = std::chrono::steady_clock::now();
  for (int w = 0; w < batch; ++w) {
    const std::size_t offset = static_cast<std::size_t>(w) * positions_;
    const std::uint8_t* sent = sent_.data() + offset;
    const std::uint8_t* decoded = nullptr;
    ++c.words;
    if (!Decode(decoder, w, &decoded)) {
      ++c.wordErrors;
      ++c.detectedFailures;
      c.bitErrors += Differences(received_.data() + offset, sent, positions_);
      continue;
    }
    const int differences = Differences(decoded, sent, positions_);
    if (differences != 0) {
      ++c.wordErrors;
      ++c.undetectedErrors;
      c.bitErrors += differences;
    }
  }
  c.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace rmcodes
