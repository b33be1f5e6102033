// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

#include "rmcodes/base/export.h"

#include "rmcodes/sim/block_runner.h"

namespace rmcodes {

// Which words a point of a run draws and when it stops, the same for the lab's threads and
// for the page's worker. A run of maxWords words (0: no limit) has blocks 0, 1, ... of
// kBlockWords words, the last one shorter when maxWords is not a multiple; shard K of N
// takes the blocks b with b mod N = K - 1, in order. The point stops after the first of its
// blocks, in that order, after which every decoder has made at least ceil(targetErrors / N)
// word errors (when targetErrors > 0), or when its blocks run out.
struct RMCODES_API PointPlan {
  std::uint64_t maxWords = 0;
  std::uint64_t targetErrors = 0;
  int shardIndex = 1;
  int shardCount = 1;
};

// The blocks shard K/N takes of a run of maxWords words; maxWords > 0; 1 <= K <= N.
RMCODES_API std::uint64_t ShardBlockCount(std::uint64_t maxWords, int shardIndex, int shardCount);
// The words in block `block` of a run of maxWords words (0: no limit), 0 past its end.
RMCODES_API int WordsInBlock(std::uint64_t maxWords, std::uint64_t block);
// The global number of the shard's i-th block.
inline std::uint64_t ShardBlock(const PointPlan& plan, std::uint64_t i) {
  return static_cast<std::uint64_t>(plan.shardIndex - 1) +
         i * static_cast<std::uint64_t>(plan.shardCount);
}
// True when counts (one per decoder, decoderCount of them) meet the shard's share of the
// target; never when targetErrors is 0.
RMCODES_API bool TargetReached(const PointPlan& plan, const DecoderCounts* counts,
                               int decoderCount);

// One point run block by block on the calling thread: the page's worker calls Step between
// its messages (progress, stop) and gets exactly the counts of the lab's threaded runner.
class RMCODES_API SerialPoint {
 public:
  // The setup as BlockRunner takes it; plan.maxWords > 0 or plan.targetErrors > 0;
  // 1 <= shardIndex <= shardCount.
  SerialPoint(const SimulationSetup& setup, std::uint64_t seed, std::uint64_t point,
              const PointPlan& plan);

  bool Done() const { return done_; }
  // Runs the next block and checks the stop rule; nothing once Done.
  void Step();
  // Per decoder, the setup's order.
  const DecoderCounts* Counts() const { return counts_.data(); }

 private:
  BlockRunner runner_;
  int decoderCount_;
  std::uint64_t seed_;
  std::uint64_t point_;
  PointPlan plan_;
  std::uint64_t blocks_;  // the shard's blocks, or no limit
  std::uint64_t next_ = 0;
  bool done_ = false;
  std::array<DecoderCounts, kMaxDecoders> counts_{};
};

}  // namespace rmcodes
