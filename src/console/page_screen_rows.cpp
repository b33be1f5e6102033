// SPDX-License-Identifier: MIT
// The web page's terminal does not tell its height: a redraw there keeps to the console's
// own bound.
#include "console/terminal_port.h"

namespace rmcodes {

int ScreenRows() {
  return 0;
}

}  // namespace rmcodes
