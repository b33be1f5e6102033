// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

#include "rmcodes/base/export.h"

namespace rmcodes {

// floor((d - 1) / 2), the errors a code of minimum distance d corrects. Expects d >= 1.
RMCODES_API std::int32_t CorrectableErrors(std::int32_t d);

struct CodeEntry {
  std::int32_t r = 0;
  std::int32_t m = 0;
  std::int32_t k = 0;
  std::int32_t d = 0;
  std::int32_t t = 0;
};

// The codes RM(r,m), 0 <= r <= m <= 30, collected by a search. Places 0..count-1 hold the
// codes of the current search.
struct CodeList {
  static constexpr int kCapacity = 1000;
  std::array<CodeEntry, kCapacity> entries{};
  std::int32_t count = 0;
};

// Every code that corrects at least t errors, m ascending and r ascending within one m, then
// ordered by the errors it corrects with a stable exchange sort. Uses the binomial table.
RMCODES_API void SearchCodes(std::int32_t t, CodeList& list);

}  // namespace rmcodes
