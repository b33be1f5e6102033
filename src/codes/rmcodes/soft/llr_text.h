// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "rmcodes/base/export.h"
#include "rmcodes/base/text_fault.h"

namespace rmcodes {

// The strict reader of a word of LLRs, as the lab and the page's workbench take it (see
// rmcodes/words/word_text.h for words of bits). Reads a word of `positions` LLRs from a line: reals
// in decimal (or with an exponent, "1.5e-3"), separated by blanks or tabs, a CR at the end the rest
// of a CR LF line end. A token that is no real, a real that is not finite ("inf", "nan", or beyond
// the range of doubles), one beyond the LLRs' bound (|L| <= llr::kMaxLlrMagnitude, 1e300), a
// nonzero one nearer 0 than the least normal double (2.2e-308, where it would read as 0 or lose
// digits), or another number of reals is a fault (column and message set; a token is quoted
// with its unprintable bytes as \xHH). `into` holds room for positions reals. The fault's codes,
// for a program that words them itself, with their detail: "not-a-real", "not-finite",
// "beyond-bound", "nearer-0" (the token as shown), "too-many-reals" (positions) and
// "reals-count" (the number of reals read).
RMCODES_API bool ReadLlrs(std::string_view line, int positions, double* into, TextFault& fault);

}  // namespace rmcodes
