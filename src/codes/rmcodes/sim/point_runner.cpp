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

#include "rmcodes/base/contract.h"

namespace rmcodes {

namespace {

using Clock = std::chrono::steady_clock;
using BlockCounts = std::array<DecoderCounts, kMaxDecoders>;

constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();
constexpr auto kProgressInterval = std::chrono::milliseconds(100);
constexpr auto kCancelPoll = std::chrono::milliseconds(5);

struct PointOutcome {
  std::vector<DecoderCounts> counts;
  bool cancelled = false;
};

PointOutcome RunPoint(const SimulationOptions& options, int point, int threads) {
  SimulationSetup setup;
  setup.r = options.r;
  setup.m = options.m;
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
  // Workers run ahead of the commit by at most `window` blocks: the slots of the ring.
  const std::uint64_t window = 4 * kMaxClaim * static_cast<std::uint64_t>(threads);
  struct Slot {
    bool ready = false;
    BlockCounts counts{};
  };
  std::vector<Slot> slots(window);
  std::mutex mutex;
  std::condition_variable changed;
  std::uint64_t next = 0;
  std::uint64_t committed = 0;
  bool stop = false;
  std::atomic<bool> stopping{false};

  const auto work = [&] {
    BlockRunner runner(setup);
    runner.StopWhen(&stopping);  // Ctrl+C ends a run within a batch, not a whole block
    std::vector<BlockCounts> claimed(kMaxClaim);
    std::uint64_t claim = 1;
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return stop || next >= shardBlocks || next < committed + window; });
      if (stop || next >= shardBlocks) {
        return;
      }
      const std::uint64_t first = next;
      const std::uint64_t left = shardBlocks - first;
      const std::uint64_t share = std::max<std::uint64_t>(1, left / (2 * threads));
      const std::uint64_t count = std::min({claim, share, left, committed + window - first});
      next += count;
      lock.unlock();
      const auto start = Clock::now();
      std::uint64_t done = 0;
      for (; done < count && !stopping.load(std::memory_order_relaxed); ++done) {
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
      claim = std::clamp<std::uint64_t>(
          static_cast<std::uint64_t>(kClaimSeconds / std::max(perBlock, 1e-9)), 1, kMaxClaim);
      lock.lock();
      if (done < count) {
        return;  // stopping: the blocks not run are never committed
      }
      for (std::uint64_t b = 0; b < count; ++b) {
        slots[(first + b) % window] = {true, claimed[b]};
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
  while (committed < shardBlocks) {
    std::unique_lock lock(mutex);
    const bool ready =
        changed.wait_for(lock, kCancelPoll, [&] { return slots[committed % window].ready; });
    if (options.cancel != nullptr && options.cancel->load()) {
      outcome.cancelled = true;
      break;
    }
    if (!ready) {
      continue;
    }
    // Taken out before the slot is handed back: a worker may fill it as soon as the lock goes.
    Slot& slot = slots[committed % window];
    const BlockCounts counts = slot.counts;
    slot.ready = false;
    ++committed;
    changed.notify_all();
    lock.unlock();
    for (std::size_t d = 0; d < outcome.counts.size(); ++d) {
      outcome.counts[d].Add(counts[d]);
    }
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

bool RunSimulation(const SimulationOptions& options,
                   const std::function<void(const SimulationRow&)>& emit) {
  RMCODES_EXPECTS(!options.decoders.empty() &&
                  options.decoders.size() <= static_cast<std::size_t>(kMaxDecoders));
  RMCODES_EXPECTS(options.maxWords > 0 || options.targetErrors > 0);
  RMCODES_EXPECTS(options.shardCount >= 1 && options.shardIndex >= 1 &&
                  options.shardIndex <= options.shardCount);
  int threads = options.threads;
  if (threads <= 0) {
    threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  }
  for (int point = 0; point < static_cast<int>(options.parameters.size()); ++point) {
    const PointOutcome outcome = RunPoint(options, point, threads);
    for (std::size_t d = 0; d < options.decoders.size(); ++d) {
      if (outcome.cancelled && outcome.counts[d].words == 0) {
        continue;
      }
      SimulationRow row;
      row.r = options.r;
      row.m = options.m;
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
