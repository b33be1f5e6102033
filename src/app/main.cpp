#include <unistd.h>

#include <iostream>

#include "app/main_menu.h"
#include "console/console.h"
#include "console/terminal.h"

int main() {
  const bool outputIsTerminal = isatty(STDOUT_FILENO) != 0;
  int status = 0;
  bool inputEnded = false;
  if (isatty(STDIN_FILENO) != 0) {
    rmcodes::Terminal terminal;
    rmcodes::Console console(terminal, std::cout);
    status = rmcodes::RunMainLoop(console);
    inputEnded = console.InputEnded();
    std::cout.flush();
  } else {
    rmcodes::Console console(std::cin, std::cout, !outputIsTerminal);
    status = rmcodes::RunMainLoop(console);
    inputEnded = console.InputEnded();
    std::cout.flush();
  }
  if (inputEnded) {
    std::cerr << "rmcodes: end of input before the dialogue was finished\n";
  }
  return status;
}
