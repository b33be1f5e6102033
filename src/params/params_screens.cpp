// SPDX-License-Identifier: MIT
#include "params/params_screens.h"

#include <algorithm>
#include <limits>

#include "app/screen.h"
#include "console/answers.h"
#include "params/parameter_text.h"
#include "rmcodes/params/binomial_table.h"
#include "rmcodes/params/code_parameters.h"

namespace rmcodes {

void CodeParametersMenu(Console& console) {
  for (;;) {
    ResetBinomialTable();
    const auto choice = ShowMenu(console, {
                                              "      1 -- Parametri na kodovete na m promenlivi",
                                              "      2 -- Tarsene na kodove, popraviasti t greshki",
                                              "      3 -- Izhod",
                                          });
    // A missing answer leaves the submenu just as choice 3 does, so the loop cannot spin once the
    // input has ended.
    if (!choice || *choice == 3) {
      return;
    }
    if (*choice == 1) {
      ListCodeParameters(console);
    } else if (*choice == 2) {
      SearchCorrectingCodes(console);
    }
  }
}

void ListCodeParameters(Console& console) {
  OpenScreen(console);
  // A negative m is taken and lists nothing; the table has no row above 30.
  const NumberBounds bounds{{std::numeric_limits<std::int32_t>::min(), kBinomialLimit},
                            {0, kBinomialLimit}};
  const auto m = ReadNumberAnswer(console, "Vavedete broia na promenlivite m: ", bounds);
  if (!m) {
    return;
  }
  // k from the binomial table, which the listing fills as it goes.
  std::int64_t k = 0;
  // k is a running sum of C(m, 0) to C(m, r), so r has to rise from 0 without gaps. For m = 3 the
  // lines get k = 1, 4, 7, 8 and d = 8, 4, 2, 1.
  for (std::int32_t r = 0; r <= *m; ++r) {
    k += Binomial(*m, r);
    // The bound of 30 on m keeps this shift within 32 bits: the largest distance is 2^30, at r =
    // 0.
    const std::int32_t d = std::int32_t{1} << (*m - r);
    const CodeParameters code{Code{r, *m}, std::int64_t{1} << *m, k, d, CorrectableErrors(d)};
    console.WriteText(ParameterLine(code));
    console.WriteLineEnd();
  }
  PauseForKey(console);
}

// Without an answer the screen is left at once, with no search and no pause.
void SearchCorrectingCodes(Console& console) {
  CodeList list;
  OpenScreen(console);
  const auto t = ReadNumberAnswer(console, "Vavedete broia na greshkite za popraviane t: ");
  if (!t) {
    return;
  }
  console.WriteText("Purvite 10 koda na Rid-Maler, popraviashti do ");
  console.WriteInteger(*t);
  console.WriteText(" greshk");
  console.WriteChar(ErrorNounEnding(*t));
  console.WriteText(": ");
  console.WriteLineEnd();
  // Fills list, whose count then limits the loop below.
  SearchCodes(*t, list);
  // With fewer than ten codes the listing stops after the last one collected.
  for (std::int32_t i = 0; i < std::min<std::int32_t>(10, list.count); ++i) {
    const CodeEntry& code = list.entries[i];
    // Only r and m are taken from the entry; the rest of the line is worked out again from the
    // code. The Search phrase keeps the wording "Popravia do" even for t = 0.
    console.WriteText(ParameterLine(ParametersOf(Code{code.r, code.m}), CorrectionPhrase::Search));
    console.WriteLineEnd();
  }
  PauseForKey(console);
}

}  // namespace rmcodes
