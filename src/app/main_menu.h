// SPDX-License-Identifier: MIT
#pragma once

#include "console/console.h"

namespace rmcodes {

// One pass of the main menu: draw it, read a choice, carry it out.
void MainMenu(Console& console);

// The main loop: the main menu again and again until the console has finished. Returns the
// exit status: 0 after the user's choice to leave, 1 when input ended.
int RunMainLoop(Console& console);

}  // namespace rmcodes
