// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "rmcodes/base/export.h"
#include "rmcodes/flats/lane_count.h"

namespace rmcodes {

// The second-type decoder of RM(2,m) for batches of words: the same answer as deciding every
// position in turn by the flat votes over a pair table, without the table. The pairs of sixteen
// directions at a time are decided by four Walsh-Hadamard transforms over the classes of
// positions modulo each direction, the transforms fused into few passes over memory, and each
// pair's decision is counted straight into its two positions. Every position then takes the
// majority of its 2^m - 1 pairs (an odd number of voters at every level for m >= 3, so no
// position is ever undecided there; for m <= 2 no 3-flat exists and every word is undecodable).
// All storage is in the object (about 51 KB): no allocation per word, and nothing shared, so
// two objects may decode at the same time on two threads.
class RMCODES_API SecondTypeDecoder {
 public:
  static constexpr int kMaxVariables = 9;
  static constexpr int kPositions = 1 << kMaxVariables;

  // Expects m in 0..9 and received with 2^m entries, each 0 or 1. Returns false when the word
  // is undecodable.
  bool Decode(int m, std::span<const std::uint8_t> received);
  // After a successful Decode: the corrected word, 2^m entries 0 or 1. A view of the decoder's
  // own storage: valid until its next decoding, and no longer than the decoder.
  std::span<const std::uint8_t> Decoded() const {
    return {decoded_.data(), static_cast<std::size_t>(1) << m_};
  }

 private:
  friend struct SecondTypePasses;

  static constexpr int kLanes = rmcodes::kLanes;  // the directions decided together
  static constexpr int kClasses = kPositions / 2;
  // One 16-bit value per direction of a group.
  using Row = VoteRow;

  // translates_[c][p] = received[p ^ c]: the partners of sixteen directions in a row.
  alignas(32) std::array<std::array<std::uint8_t, kPositions>, kLanes> translates_{};
  // Per class of the group being decided: the pair's sign, the halved first transform, and
  // the values being transformed.
  alignas(32) std::array<Row, kClasses> signs_{};
  alignas(32) std::array<Row, kClasses> halves_{};
  alignas(32) std::array<Row, kClasses> work_{};
  // The counts of pairs decided 1 through each position: the directions above the first
  // sixteen in lanes, added up at the end; the partners of a block of sixteen positions in
  // one row per block; and the first sixteen directions one position at a time.
  alignas(32) std::array<Row, kPositions> ownCounts_{};
  alignas(32) std::array<Row, kPositions / kLanes> partnerCounts_{};
  std::array<std::uint16_t, kPositions> firstCounts_{};
  std::array<std::uint8_t, kPositions> decoded_{};
  int m_ = 0;
};

}  // namespace rmcodes
