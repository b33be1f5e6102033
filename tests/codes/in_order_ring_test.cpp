// SPDX-License-Identifier: MIT
#include "rmcodes/base/in_order_ring.h"

#include <gtest/gtest.h>

#include <vector>

namespace rmcodes {
namespace {

// Pieces done out of order are taken in order, and a slot is offered again only once the piece
// before it in that slot has been taken.
TEST(InOrderRingTest, TakesInOrderAndBoundsTheRunAhead) {
  InOrderRing<int> ring(3);
  EXPECT_EQ(ring.RoomFrom(0), 3u);
  EXPECT_FALSE(ring.HasRoomFor(3));
  std::vector<int> taken;
  for (const std::uint64_t piece : {2u, 0u, 1u}) {
    ring.SlotOf(piece) = static_cast<int>(10 + piece);
    ring.MarkDone(piece);
    while (ring.NextDone()) {
      taken.push_back(ring.Next());
      ring.Release();
    }
    if (piece == 2) {
      EXPECT_TRUE(taken.empty()) << "piece 2 taken before 0";
    }
  }
  EXPECT_EQ(taken, (std::vector<int>{10, 11, 12}));
  EXPECT_EQ(ring.Taken(), 3u);
  EXPECT_EQ(ring.RoomFrom(4), 2u);
  EXPECT_FALSE(ring.HasRoomFor(6));
  EXPECT_FALSE(ring.NextDone());  // piece 3 reuses piece 0's slot, and is not done
}

}  // namespace
}  // namespace rmcodes
