// SPDX-License-Identifier: MIT
#include "rmcodes/sim/point_plan.h"

#include <algorithm>
#include <limits>

#include "rmcodes/base/contract.h"

namespace rmcodes {

// Splits one simulation point into blocks of words shared among shards, and runs one shard's
// blocks in sequence. The constructor fixes how many blocks the shard has; each Step then runs the
// next one and decides whether the point is done, by block count or by word errors.
std::uint64_t ShardBlockCount(std::uint64_t maxWords, int shardIndex, int shardCount) {
  RMCODES_EXPECTS(maxWords > 0 && shardIndex >= 1 && shardIndex <= shardCount);
  const std::uint64_t blocks = (maxWords + kBlockWords - 1) / kBlockWords;
  const auto first = static_cast<std::uint64_t>(shardIndex - 1);
  return blocks > first ? (blocks - first + shardCount - 1) / shardCount : 0;
}

int WordsInBlock(std::uint64_t maxWords, std::uint64_t block) {
  if (maxWords == 0) {
    return kBlockWords;
  }
  const std::uint64_t start = block * kBlockWords;
  // Tested before the subtraction, which is unsigned and would wrap for a block past the end.
  return start >= maxWords
             ? 0
             : static_cast<int>(std::min<std::uint64_t>(kBlockWords, maxWords - start));
}

bool TargetReached(const PointPlan& plan, const DecoderCounts* counts, int decoderCount) {
  if (plan.targetErrors == 0) {
    return false;
  }
  // Rounded up, so the shards' shares together cover the target: 100 errors over 3 shards gives 34
  // each.
  const std::uint64_t share = (plan.targetErrors + plan.shardCount - 1) / plan.shardCount;
  return std::all_of(counts, counts + decoderCount,
                     [share](const DecoderCounts& c) { return c.wordErrors >= share; });
}

SerialPoint::SerialPoint(const SimulationSetup& setup, std::uint64_t seed, std::uint64_t point,
                         const PointPlan& plan)
    : runner_(setup),
      decoderCount_(setup.decoderCount),
      seed_(seed),
      point_(point),
      plan_(plan),
      blocks_(plan.maxWords > 0 ? ShardBlockCount(plan.maxWords, plan.shardIndex, plan.shardCount)
                                : std::numeric_limits<std::uint64_t>::max()) {
  RMCODES_EXPECTS(plan.maxWords > 0 || plan.targetErrors > 0);
  RMCODES_EXPECTS(plan.shardIndex >= 1 && plan.shardIndex <= plan.shardCount);
  // With more shards than blocks, a late shard has nothing to run and starts out done.
  done_ = blocks_ == 0;
}

void SerialPoint::Step() {
  if (done_) {
    return;
  }
  const std::uint64_t block = ShardBlock(plan_, next_++);
  runner_.Run(seed_, point_, block, WordsInBlock(plan_.maxWords, block), counts_.data());
  // The target is checked only after a whole block, so errors may overshoot the share.
  done_ = next_ == blocks_ || TargetReached(plan_, counts_.data(), decoderCount_);
}

}  // namespace rmcodes
