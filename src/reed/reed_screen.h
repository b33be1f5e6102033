// SPDX-License-Identifier: MIT
#pragma once

#include "console/console.h"

namespace rmcodes {

// Reads m, r and a received word of 2^m characters and decodes it for RM(r,m).
void DecodeReed(Console& console);

}  // namespace rmcodes
