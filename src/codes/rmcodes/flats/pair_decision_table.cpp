// SPDX-License-Identifier: MIT
#include "rmcodes/flats/pair_decision_table.h"

#include <algorithm>
#include <new>

namespace rmcodes {

// Allocates the table row by row after dropping any earlier rows; a failed allocation releases
// those already taken, leaving none.
bool PairDecisionTable::Create(int positions) {
  RMCODES_EXPECTS(positions >= 0 && positions <= kRows);
  Release();
  for (int row = 0; row < positions; ++row) {
    rows_[row].reset(new (std::nothrow) std::uint8_t[kRows]);
    if (!rows_[row]) {
      Release();
      return false;
    }
    // Each row has kRows entries, but those from positions on stay uninitialised.
    std::fill_n(rows_[row].get(), positions, kUndecided);
  }
  return true;
}

void PairDecisionTable::Release() {
  for (auto& row : rows_) {
    row.reset();
  }
}

}  // namespace rmcodes
