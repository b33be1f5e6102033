// SPDX-License-Identifier: MIT
#include <unistd.h>

#include <string_view>

#include "app/main_menu.h"
#include "console/console.h"
#include "console/terminal.h"

namespace {

// Standard error through the same waiting writes as standard output: one left non-blocking
// and read late still gets every line. A failure there has nowhere to be told.
void SayOnStandardError(std::string_view line) {
  rmcodes::ByteOutput errors(STDERR_FILENO);
  errors.Write(line);
  errors.Flush();
}

// Runs the dialogue and says on standard error why it ended, when it was not choice 5.
int Run(rmcodes::Console& console, bool outputIsTerminal) {
  const int status = rmcodes::RunMainLoop(console);
  const bool inputEnded = console.InputEnded();
  const std::string& failure = console.Failure();
  if (!inputEnded && failure.empty()) {
    return status;
  }
  if (outputIsTerminal) {
    console.EndOutputLine();  // the message then starts on a line of its own
  }
  if (!failure.empty()) {
    SayOnStandardError("rmcodes: " + failure + "\n");
  } else {
    SayOnStandardError("rmcodes: end of input before the dialogue was finished\n");
  }
  return status;
}

}  // namespace

int main() {
  const bool outputIsTerminal = isatty(STDOUT_FILENO) != 0;
  if (isatty(STDIN_FILENO) != 0) {
    // Output sent elsewhere gets the transcript the piped mode writes; the screens still go
    // to the terminal the keys come from, which need not be the controlling one.
    const int screen = outputIsTerminal ? -1 : rmcodes::OpenTerminalOfKeys();
    rmcodes::Terminal terminal;
    if (screen >= 0) {
      rmcodes::Console console(terminal, rmcodes::ByteOutput(screen),
                               rmcodes::ByteOutput(STDOUT_FILENO));
      return Run(console, true);
    }
    rmcodes::Console console(terminal, rmcodes::ByteOutput(STDOUT_FILENO));
    return Run(console, outputIsTerminal);
  }
  rmcodes::Console console(rmcodes::ByteInput(STDIN_FILENO), rmcodes::ByteOutput(STDOUT_FILENO),
                           !outputIsTerminal, rmcodes::ByteOutput(STDERR_FILENO));
  return Run(console, outputIsTerminal);
}
