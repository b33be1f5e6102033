// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

namespace rmcodes::testing {

// The three flat-vote levels exactly as they were first written: every flat enumerated with
// a marking array, each loop stopped once a count passes its threshold. Slow at m = 9 (seconds
// a word); kept as the reference the fast decoder must agree with.
class ReferenceFlatLevels {
 public:
  ReferenceFlatLevels(int m, const std::uint8_t* received);

  std::int32_t DecideTwoFlat(std::int32_t p1, std::int32_t p2, std::int32_t p3, std::int32_t p4);
  std::int32_t DecidePair(std::int32_t x, std::int32_t y);
  std::int16_t DecidePosition(std::int16_t x);

  std::uint8_t TableEntry(int x, int y) const { return table_[x][y]; }

  long twoFlatCalls = 0;
  long pairQueries = 0;
  long pairsFromTable = 0;

 private:
  int m_;
  int positions_;
  const std::uint8_t* received_;
  std::vector<std::vector<std::uint8_t>> table_;
};

struct ReferenceResult {
  bool decoded = false;  // false: a position was undecided
  std::vector<std::uint8_t> word;
};

// Decides every position of the word in turn and inverts those in error.
ReferenceResult ReferenceDecode(int m, const std::vector<std::uint8_t>& received);

// The same decoding from the levels' definitions, every voter of every level counted: a 2-flat
// F = x + V of the plane V = {0, d, e, d ^ e} is decided by the 3-flats F + (y + V) over the
// other cosets y + V of V, a pair {x, x ^ d} by the 2-flats x + V of the planes V that hold d,
// a position by its pairs. For m >= 3 every level has an odd number of voters, so each answer
// is a strict majority; for m <= 2 no 3-flat exists and the word is undecodable. Independent of
// the decoders' code, and fast enough for m = 9 (the parities of every plane's cosets counted
// once per word).
ReferenceResult ReferenceDecodeByCounting(int m, const std::vector<std::uint8_t>& received);

}  // namespace rmcodes::testing
