// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rmcodes/base/export.h"
#include "rmcodes/base/text_fault.h"

namespace rmcodes {

// A fault of a list: the column (1-based, in the text given) and the message; file and line
// are left to the caller, who knows where the list came from. Codes: "range-parts",
// "not-a-number" (detail: the text that is not), "range-digits", "range-order",
// "too-many-points" (detail: the most points), "repeated-point" (detail: the point),
// "below-doubles" (detail: the number's text).
using ParameterListError = TextFault;

// The points of a simulation from their text: a comma-separated list of items, each a decimal
// number of at most 17 digits ("0.005", "-1.5", "6", with an exponent of up to three digits:
// "1e-100"; none nonzero below the least double) or a range start:step:stop (step > 0,
// start <= stop) that stands for start, start + step, ... up to stop. A range is stepped in
// exact decimal arithmetic, so 0.005:0.005:0.05 gives 0.015, never 0.015000000000000002, and
// the CSV's param column shows the numbers as typed. At most kMaxPoints points; false with
// error set at the first fault.
inline constexpr int kMaxPoints = 10000;
RMCODES_API bool ParseParameterList(std::string_view text, std::vector<double>& values,
                                    ParameterListError& error);

}  // namespace rmcodes
