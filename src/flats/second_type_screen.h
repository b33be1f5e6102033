// SPDX-License-Identifier: MIT
#pragma once

#include "console/console.h"

namespace rmcodes {

// Reads m and a received word of 2^m characters and decodes it for RM(2,m) by the flat votes.
void DecodeSecondType(Console& console);

}  // namespace rmcodes
