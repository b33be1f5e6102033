// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "rmcodes/base/export.h"

namespace rmcodes {

// A monomial of m variables as the tool writes a term: its variables in increasing order
// ("v1v3"), "1" for the constant. The monomial is named by a position: bit m - i set for vi.
// m in 0..10, monomial below 2^m.
RMCODES_API std::string MonomialTerm(int m, unsigned monomial);

}  // namespace rmcodes
