// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "rmcodes/base/export.h"
#include "rmcodes/flats/lane_count.h"
#include "rmcodes/flats/pair_decision_table.h"

namespace rmcodes {

// Decides the pairs of sixteen directions at once for the flat-vote levels of RM(2,m),
// 3 <= m <= 9: every pair {p, p ^ d} of the directions d = 16 g ... 16 g + 15 of a group g,
// by majority over the 2-flats through it, each of those decided by majority over the
// 3-flats through it, all on the word as received. The decisions go into the pair table,
// at [p][p ^ d] and at [p ^ d][p].
class RMCODES_API DirectionVotes {
 public:
  static constexpr int kMaxVariables = 9;
  static constexpr int kPositions = 1 << kMaxVariables;
  static constexpr int kLanes = rmcodes::kLanes;  // the directions of a group
  static constexpr int kClasses = kPositions / 2;
  // One value per class and direction of a group, [class][lane], in 16-bit lanes that wrap.
  using Lanes = std::array<std::array<std::uint16_t, kLanes>, kClasses>;

  // Expects m in 0..9 and received with 2^m entries, each 0 or 1, that outlive this object.
  // The object holds about 36 KB of working rows.
  DirectionVotes(int m, std::span<const std::uint8_t> received);

  void Decide(int group, PairDecisionTable& table);
  // True once every group of directions has been decided.
  bool AllDecided() const { return decidedGroups_ == groups_; }

 private:
  // signs_ and spectrum_ for the first group, and the highest bit of each of its directions.
  RMCODES_LOCAL void SetFirstGroupSigns(std::array<int, kLanes>& tops);

  int positions_;
  int classes_;
  int groups_;
  int decidedGroups_ = 0;
  const std::uint8_t* received_;
  // translates_[c][p] = received[p ^ c]: the partners of sixteen directions in a row.
  std::array<std::array<std::uint8_t, kPositions>, kLanes> translates_{};
  Lanes signs_{};
  Lanes spectrum_{};
  Lanes work_{};
  std::array<std::array<std::uint8_t, kLanes>, kClasses> decisions_{};
};

}  // namespace rmcodes
