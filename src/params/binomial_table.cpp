/*
 * Computes binomial coefficients by Pascal's rule, storing each in one static table shared by all
 * callers. ResetBinomialTable must run before the first Binomial: static storage starts at 0,
 * which would pass for a finished entry, as only -1 means not worked out.
 */
#include "params/binomial_table.h"

#include <array>

namespace rmcodes {

namespace {

std::array<std::array<std::int32_t, kBinomialLimit + 1>, kBinomialLimit + 1> table;

bool InRange(std::int32_t value) {
  return value >= 0 && value <= kBinomialLimit;
}

}  // namespace

void ResetBinomialTable() {
  for (auto& row : table) {
    row.fill(-1);
  }
}

std::int32_t Binomial(std::int32_t n, std::int32_t k) {
  if (!InRange(k) || !InRange(n)) {
    return 0;
  }
  std::int32_t& entry = table[n][k];
  if (entry != -1) {
    return entry;
  }
  std::int32_t value = 0;
  if (k == 0 || n == k) {
    value = 1;
  } else if (n < k) {
    value = 0;
  } else {
    // C(4, 2) = C(3, 1) + C(3, 2) = 3 + 3 = 6. The largest entry, C(30, 15) = 155117520, fits in
    // 32 bits.
    value = Binomial(n - 1, k - 1);
    value += Binomial(n - 1, k);
  }
  entry = value;
  return entry;
}

std::int32_t BinomialEntry(std::int32_t n, std::int32_t k) {
  return InRange(n) && InRange(k) ? table[n][k] : -1;
}

}  // namespace rmcodes
