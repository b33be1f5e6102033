// SPDX-License-Identifier: MIT
#pragma once

#include "console/console.h"

namespace rmcodes {

// The code-parameters submenu; returns on its choice 3. The binomial table is emptied each
// time the submenu is drawn.
void CodeParametersMenu(Console& console);
// n, k, d and t of RM(r,m) for r = 0..m.
void ListCodeParameters(Console& console);
// The first ten codes that correct at least t errors.
void SearchCorrectingCodes(Console& console);

}  // namespace rmcodes
