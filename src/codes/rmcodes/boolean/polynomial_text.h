// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "rmcodes/base/export.h"
#include "rmcodes/base/text_fault.h"

namespace rmcodes {

// The strict reader of polynomials that the lab and the page's workbench share (the tool's
// screens keep their own, more lenient, reading).
// Checks a polynomial in v1..vm by its grammar: terms joined by "+", each "1", "0" or a
// product of variables "v1".."vm" (their numbers without a leading zero) written one after
// the other; blanks and tabs between tokens are passed over. On success `compact` is the text
// without them. Codes: "missing-before-plus", "missing-after-plus", "empty", "after-term"
// (detail: the character), "variable-after-constant", "variable-number", "leading-zero" and
// "not-a-variable" (detail: the variable), "no-place" (detail: the character).
RMCODES_API bool CheckPolynomial(std::string_view text, int m, std::string& compact,
                                 TextFault& fault);

}  // namespace rmcodes
