// SPDX-License-Identifier: MIT
// The pair table's rows are the only memory the tool takes from the heap while decoding; this
// program's allocator refuses them on request, to show that running out is reported and that
// nothing taken before the refusal is kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "dialogue.h"
#include "rmcodes/flats/pair_decision_table.h"

namespace {

// Counts down the nothrow array allocations the table makes; at zero they fail. Every array
// held is counted, whichever form of new[] took it.
int allocationsLeft = -1;
int arraysHeld = 0;

}  // namespace

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (allocationsLeft == 0) {
    return nullptr;
  }
  if (allocationsLeft > 0) {
    --allocationsLeft;
  }
  ++arraysHeld;
  return std::malloc(size);
}

void* operator new[](std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  ++arraysHeld;
  return block;
}

void operator delete[](void* block) noexcept {
  if (block != nullptr) {
    --arraysHeld;
  }
  std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept {
  operator delete[](block);
}

namespace rmcodes::testing {
namespace {

TEST(PairTableMemoryTest, RefusedRowGivesBackTheRowsTakenBefore) {
  const int before = arraysHeld;
  allocationsLeft = 100;
  {
    PairDecisionTable table;
    EXPECT_FALSE(table.Create(512));
    EXPECT_EQ(arraysHeld, before);
    allocationsLeft = -1;
    EXPECT_TRUE(table.Create(512));
    EXPECT_EQ(arraysHeld, before + 512);
  }
  EXPECT_EQ(arraysHeld, before);
}

TEST(PairTableMemoryTest, ScreenReportsMissingMemoryAndReturnsToTheMenu) {
  const int before = arraysHeld;
  allocationsLeft = 3;
  const DialogueRun run = RunDialogue("4\n4\n0000000000000000\n5\n");
  allocationsLeft = -1;
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(arraysHeld, before);
  const auto screens = Screens(run.output);
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_NE(screens[1].find("dekodirane: 0000000000000000\nNiama dostatachno pamet!\n"
                            "Natisnete klavish..."),
            std::string::npos)
      << screens[1];
}

}  // namespace
}  // namespace rmcodes::testing
