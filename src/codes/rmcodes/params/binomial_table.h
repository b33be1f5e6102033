// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "rmcodes/base/export.h"

namespace rmcodes {

// The memoised binomial coefficients C(n, k), 0 <= n, k <= 30, kept for the whole run. An
// entry reads -1 until it has been worked out (also before the first reset); no coefficient in
// range equals -1. Safe to use from several threads at once.
inline constexpr int kBinomialLimit = 30;

// Every entry back to not worked out; no preconditions.
RMCODES_API void ResetBinomialTable();
// C(n, k), and 0 when k > n. Arguments outside 0..30 touch no entry and give 0.
RMCODES_API std::int32_t Binomial(std::int32_t n, std::int32_t k);
// The stored entry, -1 while not worked out; for looking into the table.
RMCODES_API std::int32_t BinomialEntry(std::int32_t n, std::int32_t k);

}  // namespace rmcodes
