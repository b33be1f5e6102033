// SPDX-License-Identifier: MIT
// The entry of the page: the page calls rmcodes_run for each run of the dialogue; it returns
// the exit status, 0 after choice 5.
#include <emscripten.h>

#include "app/main_menu.h"
#include "console/console.h"
#include "console/page_terminal.h"
#include "console/terminal.h"

extern "C" EMSCRIPTEN_KEEPALIVE int rmcodes_run() {
  rmcodes::Terminal terminal;
  rmcodes::Console console(terminal, rmcodes::ByteOutput(rmcodes::WriteToPage), {},
                           rmcodes::ShowPageNote);
  return rmcodes::RunMainLoop(console);
}
