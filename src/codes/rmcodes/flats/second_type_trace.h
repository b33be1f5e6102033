// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "rmcodes/base/export.h"

namespace rmcodes {

// The second-type decoding of RM(2,m) of one word, level by level: every 2-flat decided by
// the 3-flats through it, every pair by the 2-flats through it, every position by the pairs
// through it, all on the word as received. decoded and word are those of the screen's loop of
// FlatDecoder and the pair table.
struct RMCODES_API SecondTypeTrace {
  // How many of a level's flats were decided each way.
  struct LevelCounts {
    long zero = 0;
    long one = 0;
    long undecided = 0;
  };

  // The pairs {x, y} through one position x, by their decision.
  struct PairVotes {
    int position = 0;
    int ones = 0;
    int zeros = 0;
    int undecided = 0;
  };

  int m = 0;
  LevelCounts twoFlats;
  LevelCounts pairs;
  LevelCounts positions;
  // The pair votes of each position the decoding corrected, in increasing order.
  std::vector<PairVotes> corrected;
  bool decoded = false;             // every position decided (the screen's "decoded")
  std::vector<std::uint8_t> word;  // the word the levels gave, when decoded
  // When decoded: whether that word is in RM(2,m). Beyond the radius the levels often agree on
  // a word whose polynomial has degree above 2: no codeword, and so not decoded after all.
  bool codeword = false;
};

// Expects m in 0..9 and received with 2^m entries, each 0 or 1. Empty when the pair table's
// memory cannot be had.
RMCODES_API std::optional<SecondTypeTrace> TraceSecondType(int m,
                                                           std::span<const std::uint8_t> received);

}  // namespace rmcodes
