// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "rmcodes/base/contract.h"
#include "rmcodes/base/export.h"

namespace rmcodes {

// The decisions of the pairs voted on in one decoding run: entry [x][y] is 0 or 1, or 2
// while the pair {x, y} is undecided. Each row is a block of its own taken from the heap, and
// every row is given back when the table goes.
class RMCODES_API PairDecisionTable {
 public:
  static constexpr int kRows = 512;
  static constexpr std::uint8_t kUndecided = rmcodes::kUndecided;

  // Takes rows 0..positions-1 with their columns 0..positions-1 undecided. Returns false,
  // holding no row, when the memory cannot be had. Expects positions in 0..512.
  bool Create(int positions);
  void Release();

  // Each expects a row taken by Create, and a column below the positions it was created for.
  std::uint8_t Get(int x, int y) const { return Row(x)[y]; }
  const std::uint8_t* Row(int x) const {
    RMCODES_EXPECTS(x >= 0 && x < kRows && rows_[static_cast<std::size_t>(x)] != nullptr);
    return rows_[static_cast<std::size_t>(x)].get();
  }
  std::uint8_t* Row(int x) {
    RMCODES_EXPECTS(x >= 0 && x < kRows && rows_[static_cast<std::size_t>(x)] != nullptr);
    return rows_[static_cast<std::size_t>(x)].get();
  }
  void Set(int x, int y, std::uint8_t decision) { Row(x)[y] = decision; }

 private:
  std::array<std::unique_ptr<std::uint8_t[]>, kRows> rows_;
};

}  // namespace rmcodes
