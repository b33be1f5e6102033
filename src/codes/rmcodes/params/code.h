// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "rmcodes/base/export.h"

namespace rmcodes {

// The Reed-Muller code RM(r,m): the truth vectors of the Boolean polynomials of degree at most
// r in m variables, each a word of 2^m positions. Entry points take a Code rather than two
// loose integers, so that r and m cannot be swapped unseen.
struct Code {
  std::int32_t r = 0;
  std::int32_t m = 0;
  friend constexpr bool operator==(Code, Code) = default;
};

// The largest m of any code the library describes (the search's range); each decoder says its
// own smaller range.
inline constexpr std::int32_t kMaxVariables = 30;

// True when 0 <= r <= m <= kMaxVariables.
RMCODES_API bool IsCode(Code code);

// The parameters of RM(r,m): length n = 2^m, dimension k = sum of C(m, i) for i <= r, minimum
// distance d = 2^(m - r), and t = floor((d - 1) / 2) errors corrected.
struct CodeParameters {
  Code code;
  std::int64_t n = 0;
  std::int64_t k = 0;
  std::int64_t d = 0;
  std::int64_t t = 0;
};
// Expects IsCode(code).
RMCODES_API CodeParameters ParametersOf(Code code);

}  // namespace rmcodes
