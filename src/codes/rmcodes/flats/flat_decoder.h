// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "rmcodes/base/export.h"
#include "rmcodes/flats/direction_votes.h"
#include "rmcodes/flats/pair_decision_table.h"

namespace rmcodes {

// The three majority levels of the second-type decoder of RM(2,m), m <= 9, over the flats of
// the space of positions (two positions add by exclusive or). For every codeword the sum over
// a 3-flat is 0, so the received word's parity there is the parity of the errors on it:
// 3-flats decide 2-flats, 2-flats decide pairs, pairs decide positions. Each level answers 0,
// 1, or 2 when undecided. Every vote is taken on the word as received.
//
// For m >= 3 every level has an odd number of voters, so its answer is the plain majority of
// all of them, and the levels are counted in bulk:
// - the 3-flats through a 2-flat F are F joined with each other coset C of F's plane, with
//   parity par(F) + par(C); so F's vote follows from par(F) and how many cosets of the plane
//   have odd parity, counted once for the whole plane;
// - the 2-flats through a pair {x, x+d} are x + V for the planes V that hold d. The pairs of
//   one direction d are decided together, by Walsh-Hadamard transforms over the classes of
//   positions modulo d, sixteen directions at a time (DirectionVotes).
// For m <= 2 the innermost level reached has no flat to count, and every answer is 2.
class RMCODES_API FlatDecoder {
 public:
  static constexpr int kMaxVariables = 9;
  static constexpr int kPositions = 1 << kMaxVariables;
  static constexpr std::int32_t kUndecided = rmcodes::kUndecided;

  // Expects m in 0..9 (the storage holds no more), received with 2^m entries, each 0 or 1, that
  // outlive the decoder, and table created for 2^m positions, all undecided. The object holds
  // about 36 KB (the word packed and DirectionVotes' working rows): make it once per word,
  // not once per position.
  FlatDecoder(int m, std::span<const std::uint8_t> received, PairDecisionTable& table);

  // The parity of the errors on the 2-flat {p1, p2, p3, p4 = p1 ^ p2 ^ p3}. Expects four
  // distinct positions below 2^m with p4 = p1 ^ p2 ^ p3.
  std::int32_t DecideTwoFlat(std::int32_t p1, std::int32_t p2, std::int32_t p3, std::int32_t p4);
  // The parity of the errors on the pair {x, y}; the table holds it once decided. Expects
  // x, y below 2^m.
  std::int32_t DecidePair(std::int32_t x, std::int32_t y);
  // 1 when position x is in error, 0 when it is right. Expects x below 2^m.
  std::int16_t DecidePosition(std::int16_t x);

  // The whole word, as the second-type screen decodes it: positions 0, 1, ..., 2^m - 1 decided
  // in turn, and decoded (2^m entries) the received word with those in error inverted. False
  // at the first undecided position, the positions from it on left as received: the word is
  // undecodable and decoded holds no codeword.
  bool DecideWord(std::span<std::uint8_t> decoded);

 private:
  static constexpr int kWords = kPositions / 64;
  using Packed = std::array<std::uint64_t, kWords>;

  // sum = from ^ (from translated by offset): bit p is the parity on {p, p ^ offset}.
  RMCODES_LOCAL void AddTranslate(const Packed& from, int offset, Packed& sum) const;
  // The coset parities of the plane {0, a, b, a ^ b}: bit p is the parity on p's coset.
  RMCODES_LOCAL void CosetParities(int a, int b, Packed& parities) const;

  int m_;
  int positions_;
  int words_;
  const std::uint8_t* received_;
  PairDecisionTable& table_;
  Packed packed_{};
  DirectionVotes directions_;
};

}  // namespace rmcodes
