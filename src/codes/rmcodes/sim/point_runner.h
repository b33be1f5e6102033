// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "rmcodes/base/export.h"
#include "rmcodes/sim/block_runner.h"
#include "rmcodes/sim/point_plan.h"
#include "rmcodes/sim/simulation_csv.h"

namespace rmcodes {

// What the progress callback sees, at most every tenth of a second while a point runs.
struct SimulationProgress {
  int point = 0;  // index into the run's parameters
  double parameter = 0;
  const std::vector<DecoderCounts>* counts = nullptr;  // per decoder, committed blocks so far
};

struct SimulationOptions {
  int r = 0;
  int m = 0;
  ChannelKind channel = ChannelKind::Bsc;
  std::vector<double> parameters;     // the points, in order
  std::vector<DecoderKind> decoders;  // 1..kMaxDecoders, all run on the same words
  std::uint64_t seed = 0;
  // A point ends after this many words of the whole run (0: no limit) ...
  std::uint64_t maxWords = 0;
  // ... or once every decoder has made this many word errors (0: no such rule), whichever
  // comes first; at least one of the two is set. A shard K/N takes ceil(targetErrors / N).
  std::uint64_t targetErrors = 0;
  int threads = 0;     // 0: every hardware thread
  int shardIndex = 1;  // K of K/N: the blocks b with b mod N = K - 1
  int shardCount = 1;
  // Set from a signal handler: the run ends at the next committed block.
  const std::atomic<bool>* cancel = nullptr;
  std::function<void(const SimulationProgress&)> progress;
};

// Runs every point in order and passes each point's rows to emit, one per decoder in the
// options' order, once the point has ended; the words and the stop are PointPlan's, as
// SerialPoint runs them. Blocks go to the worker threads as they free up
// and are committed in block order, and the stop rule is checked after each commit, so the
// rows are the same for every number of threads. A shard with no block of a point still has
// its rows (of 0 words), so that merge finds every shard. Returns false when cancelled: the
// rows of the blocks committed until then have been emitted (a point cut short before its
// first block has none).
RMCODES_API bool RunSimulation(const SimulationOptions& options,
                               const std::function<void(const SimulationRow&)>& emit);

}  // namespace rmcodes
