// SPDX-License-Identifier: MIT
// A block of words takes no memory from the heap once its runner is made: this program's
// allocator counts every allocation, whichever form of new takes it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "rmcodes/sim/block_runner.h"

namespace {

long allocations = 0;

void* Allocate(std::size_t size) {
  ++allocations;
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  return block;
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}

namespace rmcodes {
namespace {

TEST(BlockAllocationTest, BlocksTakeNoHeapMemory) {
  struct Case {
    int r;
    int m;
    ChannelKind channel;
    double parameter;
    int decoders;
  };
  const Case cases[] = {{2, 9, ChannelKind::Bsc, 0.05, 2},
                        {2, 6, ChannelKind::Awgn, 2.0, 2},
                        {4, 10, ChannelKind::Bsc, 0.03, 1},
                        {1, 10, ChannelKind::Awgn, 1.0, 1}};
  for (const Case& c : cases) {
    SimulationSetup setup;
    setup.code = Code{c.r, c.m};
    setup.channel = c.channel;
    setup.parameter = c.parameter;
    setup.decoders = {DecoderKind::Reed, DecoderKind::SecondType};
    setup.decoderCount = c.decoders;
    BlockRunner runner(setup);
    DecoderCounts counts[2];
    runner.Run(1, 0, 0, 8, counts);  // the normal sampler's tables, made on first use
    const long before = allocations;
    ASSERT_GT(before, 0);  // the runner's own buffers were counted
    for (int block = 1; block <= 3; ++block) {
      runner.Run(1, 0, block, c.m == 9 ? 16 : kBlockWords, counts);
    }
    EXPECT_EQ(allocations, before) << "RM(" << c.r << "," << c.m << ")";
    EXPECT_GT(counts[0].words, 0u);
  }
}

}  // namespace
}  // namespace rmcodes
