// SPDX-License-Identifier: MIT
#include "rmcodes/sim/point_runner.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

#include "rmcodes/base/in_order_ring.h"
#include "rmcodes/base/contract.h"

namespace rmcodes {

namespace {

using Clock = std::chrono::steady_clock;
using BlockCounts = std::array<DecoderCounts, kMaxDecoders>;

// Stands in for the shard's block count when maxWords is 0: the comparisons with shardBlocks then
// see blocks left for as long as a run can last, and only the error target or a cancel ends the
// point.
constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();
constexpr auto kProgressInterval = std::chrono::milliseconds(100);
// Nothing notifies the condition variable when the cancel flag is set, so the committing thread
// wakes at least this often to look at it, even while no block finishes.
constexpr auto kCancelPoll = std::chrono::milliseconds(5);

struct PointOutcome {
  std::vector<DecoderCounts> counts;
  bool cancelled = false;
};

// Runs one point. Workers claim blocks in ascending order, finish them in any order and park the
// counts in the ring; the calling thread takes them out in block order and adds them up. The
// outcome thus holds a gapless prefix of the shard's blocks, whatever the number of threads.
PointOutcome RunPoint(const SimulationOptions& options, int point, int threads) {
  SimulationSetup setup;
  setup.code = Code{options.r, options.m};
  setup.channel = options.channel;
  setup.parameter = options.parameters[point];
  setup.decoderCount = static_cast<int>(options.decoders.size());
  std::copy(options.decoders.begin(), options.decoders.end(), setup.decoders.begin());

  PointPlan plan;
  plan.maxWords = options.maxWords;
  plan.targetErrors = options.targetErrors;
  plan.shardIndex = options.shardIndex;
  plan.shardCount = options.shardCount;
  const std::uint64_t shardBlocks =
      options.maxWords > 0
          ? ShardBlockCount(options.maxWords, options.shardIndex, options.shardCount)
          : kNoLimit;

  // A worker claims a run of consecutive blocks at a time, as many as take it about a
  // millisecond (by its own last claim), so that the lock is taken a few thousand times a
  // second however fast a block is; fewer near the end, so that the threads end together.
  constexpr std::uint64_t kMaxClaim = 16;
  constexpr double kClaimSeconds = 1e-3;
  // Workers run ahead of the commit by at most the ring's size in blocks.
  InOrderRing<BlockCounts> ring(4 * kMaxClaim * static_cast<std::uint64_t>(threads));
  // Guards next, stop and the workers' use of the ring; blocks themselves run with it released.
  std::mutex mutex;
  std::condition_variable changed;
  std::uint64_t next = 0;
  bool stop = false;
  // Separate from stop because workers read it in the middle of a claim, without the mutex.
  std::atomic<bool> stopping{false};

  const auto work = [&] {
    BlockRunner runner(setup);
    runner.StopWhen(&stopping);  // Ctrl+C ends a run within a batch, not a whole block
    std::vector<BlockCounts> claimed(kMaxClaim);
    std::uint64_t claim = 1;
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return stop || next >= shardBlocks || ring.HasRoomFor(next); });
      if (stop || next >= shardBlocks) {
        return;
      }
      const std::uint64_t first = next;
      const std::uint64_t left = shardBlocks - first;
      // At most half an even share of what is left: with 100 blocks left and 8 threads, 100 / 16
      // gives 6, even if claim is 16. Below 16 blocks the division gives 0, hence the floor of 1.
      const std::uint64_t share = std::max<std::uint64_t>(1, left / (2 * threads));
      const std::uint64_t count = std::min({claim, share, left, ring.RoomFrom(first)});
      next += count;
      lock.unlock();
      const auto start = Clock::now();
      std::uint64_t done = 0;
      for (; done < count && !stopping.load(std::memory_order_relaxed); ++done) {
        // The buffer is reused from claim to claim and still holds older counts.
        claimed[done] = {};
        const std::uint64_t block = ShardBlock(plan, first + done);
        runner.Run(options.seed, static_cast<std::uint64_t>(point), block,
                   WordsInBlock(options.maxWords, block), claimed[done].data());
        if (stopping.load(std::memory_order_relaxed)) {
          break;  // the block may have been cut short: never committed
        }
      }
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      const double perBlock = seconds / static_cast<double>(std::max<std::uint64_t>(done, 1));
      // At 0.3 ms a block the next claim is 3 blocks; at 5 ms the quotient truncates to 0 and is
      // raised to 1. The 1e-9 floor avoids a division by zero when the clock has not advanced.
      claim = std::clamp<std::uint64_t>(
          static_cast<std::uint64_t>(kClaimSeconds / std::max(perBlock, 1e-9)), 1, kMaxClaim);
      lock.lock();
      // Only a set stopping flag leads here, and by then the commit loop has ended, so blocks of
      // this claim that did finish can be dropped too.
      if (done < count) {
        return;  // stopping: the blocks not run are never committed
      }
      for (std::uint64_t b = 0; b < count; ++b) {
        ring.SlotOf(first + b) = claimed[b];
        ring.MarkDone(first + b);
      }
      changed.notify_all();
    }
  };
  std::vector<std::thread> workers;
  workers.reserve(static_cast<std::size_t>(threads));
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back(work);
  }

  PointOutcome outcome;
  outcome.counts.resize(options.decoders.size());
  auto lastProgress = Clock::now();
  // With no block for this shard the loop is skipped and the counts stay 0.
  while (ring.Taken() < shardBlocks) {
    std::unique_lock lock(mutex);
    const bool ready = changed.wait_for(lock, kCancelPoll, [&] { return ring.NextDone(); });
    // Looked at before the block is taken, so a set flag leaves even a finished block uncommitted.
    if (options.cancel != nullptr && options.cancel->load()) {
      outcome.cancelled = true;
      break;
    }
    if (!ready) {
      continue;
    }
    // Taken out before the slot is handed back: a worker may fill it as soon as the lock goes.
    const BlockCounts counts = ring.Next();
    ring.Release();
    changed.notify_all();
    // The counts are a local copy and outcome belongs to this thread, so adding, the stop rule and
    // the progress callback need no lock and do not hold up the workers.
    lock.unlock();
    for (std::size_t d = 0; d < outcome.counts.size(); ++d) {
      outcome.counts[d].Add(counts[d]);
    }
    // Tested after each single block: blocks the workers finished beyond this one are discarded,
    // not counted.
    if (TargetReached(plan, outcome.counts.data(), setup.decoderCount)) {
      break;
    }
    if (options.progress && Clock::now() - lastProgress >= kProgressInterval) {
      lastProgress = Clock::now();
      options.progress({point, setup.parameter, &outcome.counts});
    }
  }
  stopping = true;
  {
    // Setting stop under the mutex keeps a worker from testing the old value and then sleeping
    // through the notification. The joins must precede the return, since the workers hold
    // references to this function's locals.
    std::lock_guard lock(mutex);
    stop = true;
  }
  changed.notify_all();
  for (auto& worker : workers) {
    worker.join();
  }
  return outcome;
}

}  // namespace

// Points run one after another, each with its own set of threads. A cancel ends the whole run: the
// current point's rows are emitted, and later points are not started.
bool RunSimulation(const SimulationOptions& options,
                   const std::function<void(const SimulationRow&)>& emit) {
  RMCODES_EXPECTS(!options.decoders.empty() &&
                  options.decoders.size() <= static_cast<std::size_t>(kMaxDecoders));
  RMCODES_EXPECTS(options.maxWords > 0 || options.targetErrors > 0);
  RMCODES_EXPECTS(options.shardCount >= 1 && options.shardIndex >= 1 &&
                  options.shardIndex <= options.shardCount);
  int threads = options.threads;
  if (threads <= 0) {
    // hardware_concurrency may return 0 when the number is unknown.
    threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  }
  for (int point = 0; point < static_cast<int>(options.parameters.size()); ++point) {
    const PointOutcome outcome = RunPoint(options, point, threads);
    for (std::size_t d = 0; d < options.decoders.size(); ++d) {
      if (outcome.cancelled && outcome.counts[d].words == 0) {
        continue;
      }
      SimulationRow row;
      row.code = Code{options.r, options.m};
      row.decoder = options.decoders[d];
      row.channel = options.channel;
      row.parameter = options.parameters[point];
      row.seed = options.seed;
      row.shardIndex = options.shardIndex;
      row.shardCount = options.shardCount;
      row.counts = outcome.counts[d];
      emit(row);
    }
    if (outcome.cancelled) {
      return false;
    }
  }
  return true;
}

}  // namespace rmcodes
