// SPDX-License-Identifier: MIT
#include "rmcodes/params/binomial_table.h"

#include <array>
#include <atomic>

namespace rmcodes {

namespace {

// Each entry holds its coefficient plus one, so that the zero of static storage is the
// not-computed state before any reset. Two threads may fill the table at once: an entry is
// only ever stored with the one value it can have (or cleared by a reset), each access is a
// single relaxed atomic load or store, and a thread that finds an entry cleared works it out
// again. So a second caller never sees a wrong value, only a memo it has to refill.
std::array<std::array<std::atomic<std::int32_t>, kBinomialLimit + 1>, kBinomialLimit + 1> table;

bool InRange(std::int32_t value) {
  return value >= 0 && value <= kBinomialLimit;
}

}  // namespace

void ResetBinomialTable() {
  for (auto& row : table) {
    for (auto& entry : row) {
      entry.store(0, std::memory_order_relaxed);
    }
  }
}

std::int32_t Binomial(std::int32_t n, std::int32_t k) {
  if (!InRange(k) || !InRange(n)) {
    return 0;
  }
  std::atomic<std::int32_t>& entry = table[n][k];
  const std::int32_t stored = entry.load(std::memory_order_relaxed);
  if (stored != 0) {
    return stored - 1;
  }
  std::int32_t value = 0;
  if (k == 0 || n == k) {
    value = 1;
  } else if (n < k) {
    value = 0;
  } else {
    value = Binomial(n - 1, k - 1);
    value += Binomial(n - 1, k);
  }
  entry.store(value + 1, std::memory_order_relaxed);
  return value;
}

std::int32_t BinomialEntry(std::int32_t n, std::int32_t k) {
  return InRange(n) && InRange(k) ? table[n][k].load(std::memory_order_relaxed) - 1 : -1;
}

}  // namespace rmcodes
