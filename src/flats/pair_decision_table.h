#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace rmcodes {

// The decisions of the pairs voted on in one decoding run: entry [x][y] is 0 or 1, or 2
// while the pair {x, y} is undecided. Each row is a block of its own taken from the heap, and
// every row is given back when the table goes.
class PairDecisionTable {
 public:
  static constexpr int kRows = 512;
  static constexpr std::uint8_t kUndecided = 2;

  // Takes rows 0..positions-1 with their columns 0..positions-1 undecided. Returns false,
  // holding no row, when the memory cannot be had.
  bool Create(int positions);
  void Release();

  std::uint8_t Get(int x, int y) const { return rows_[x][y]; }
  const std::uint8_t* Row(int x) const { return rows_[x].get(); }
  std::uint8_t* Row(int x) { return rows_[x].get(); }
  void Set(int x, int y, std::uint8_t decision) { rows_[x][y] = decision; }

 private:
  std::array<std::unique_ptr<std::uint8_t[]>, kRows> rows_;
};

}  // namespace rmcodes
