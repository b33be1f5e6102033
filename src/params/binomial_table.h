#pragma once

#include <cstdint>

namespace rmcodes {

// The memoised binomial coefficients C(n, k), 0 <= n, k <= 30, kept for the whole run. An
// entry is -1 until it has been worked out; no coefficient in range equals -1.
inline constexpr int kBinomialLimit = 30;

void ResetBinomialTable();
// C(n, k), and 0 when k > n. Arguments outside 0..30 touch no entry and give 0.
std::int32_t Binomial(std::int32_t n, std::int32_t k);
// The stored entry, -1 while not worked out; for looking into the table.
std::int32_t BinomialEntry(std::int32_t n, std::int32_t k);

}  // namespace rmcodes
