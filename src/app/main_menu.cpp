// SPDX-License-Identifier: MIT
#include "app/main_menu.h"

#include "app/screen.h"
#include "boolean/boolean_screens.h"
#include "flats/second_type_screen.h"
#include "params/params_screens.h"
#include "reed/reed_screen.h"

namespace rmcodes {

// Each pass hands the console to the one screen chosen, and the loop draws the menu again when
// that screen returns. Nothing is kept between passes except in the console, so choice 5 and the
// end of input both stop the loop through its state.
void MainMenu(Console& console) {
  const auto choice = ShowMenu(console, {
                                            "      1 -- Bulevi polinomi",
                                            "      2 -- Kodove na Rid-Maler (parametri)",
                                            "      3 -- Dekodirane na Rid",
                                            "      4 -- Dekodirane ot vtori tip",
                                            "      5 -- Izhod",
                                        });
  if (!choice) {
    return;
  }
  switch (*choice) {
    case 1:
      BooleanPolynomialsMenu(console);
      break;
    case 2:
      CodeParametersMenu(console);
      break;
    case 3:
      DecodeReed(console);
      break;
    case 4:
      DecodeSecondType(console);
      break;
    case 5:
      console.ExitWithStatus(0);
      break;
    // An unlisted 7, or the 0 that ShowMenu gives for 40000, does nothing here, so the loop shows
    // the menu again.
    default:
      break;
  }
}

int RunMainLoop(Console& console) {
  while (!console.Finished()) {
    MainMenu(console);
  }
  return console.ExitStatus();
}

}  // namespace rmcodes
