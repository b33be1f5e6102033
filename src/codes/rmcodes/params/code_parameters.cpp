// SPDX-License-Identifier: MIT
#include "rmcodes/params/code_parameters.h"

#include <utility>

#include "rmcodes/base/contract.h"
#include "rmcodes/params/binomial_table.h"

namespace rmcodes {

// Collects the Reed-Muller codes up to m = 30 that correct at least t errors: SearchCodes fills
// the caller's list from the start, then sorts it in place by errors corrected. With t at 0 or
// below, all 496 codes pass, still under kCapacity.
std::int32_t CorrectableErrors(std::int32_t d) {
  RMCODES_EXPECTS(d >= 1);
  return d % 2 != 0 ? (d - 1) / 2 : (d - 2) / 2;
}

void SearchCodes(std::int32_t t, CodeList& list) {
  list.count = 0;
  for (std::int32_t m = 0; m <= kBinomialLimit; ++m) {
    std::int32_t k = 0;
    for (std::int32_t r = 0; r <= m; ++r) {
      // k carries over from r - 1, so each r costs one coefficient. At r = m it is 2^m, at most
      // 2^30.
      k += Binomial(m, r);
      const std::int32_t d = std::int32_t{1} << (m - r);
      const std::int32_t c = CorrectableErrors(d);
      if (t <= c && list.count < CodeList::kCapacity) {
        list.entries[list.count++] = CodeEntry{r, m, k, d, c};
      }
    }
  }
  // count full passes, as the listing has always been sorted; equal t never move.
  for (std::int32_t pass = 0; pass < list.count; ++pass) {
    for (std::int32_t j = 0; j + 1 < list.count; ++j) {
      if (list.entries[j].t > list.entries[j + 1].t) {
        std::swap(list.entries[j], list.entries[j + 1]);
      }
    }
  }
}

}  // namespace rmcodes
