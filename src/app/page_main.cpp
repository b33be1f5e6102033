// SPDX-License-Identifier: MIT
// The entry of the page: the page calls rmcodes_run for each run of the dialogue; it returns
// the exit status, 0 after choice 5.
#include <emscripten.h>

#include <string>
#include <string_view>

#include "app/main_menu.h"
#include "console/console.h"
#include "console/line_buffer.h"
#include "console/page_terminal.h"
#include "console/terminal.h"

namespace {

// The console's one note, that a typed line was longer than a line holds, in the page's
// language for its status line. (Its text for standard error names the line by its number
// in the run, which a page that shows the line itself does not need.)
void ShowCutNote(std::string_view) {
  rmcodes::ShowPageNote("Redat ima poveche ot " + std::to_string(rmcodes::kMaxLineCharacters) +
                        " znaka; ostanalata mu chast ne e prieta.");
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int rmcodes_run() {
  rmcodes::Terminal terminal;
  rmcodes::Console console(terminal, rmcodes::ByteOutput(rmcodes::WriteToPage), {}, ShowCutNote);
  return rmcodes::RunMainLoop(console);
}
