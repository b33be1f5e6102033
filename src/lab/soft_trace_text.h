// SPDX-License-Identifier: MIT
#pragma once

#include <ostream>

#include "rmcodes/soft/soft_trace.h"

namespace rmcodes {

// A soft decoder's trace as text: the recursion's tree, one node a line indented by its depth
// (its code, the sum of its LLRs' magnitudes, its decision); the list's metrics and whether
// the result has the least; the result.
void WriteSoftTraceText(const SoftTrace& trace, std::ostream& out);

}  // namespace rmcodes
