// SPDX-License-Identifier: MIT
#include "params/parameter_text.h"

namespace rmcodes {

char ErrorNounEnding(std::int64_t x) {
  return x == 1 ? 'a' : 'i';
}

std::string ParameterLine(const CodeParameters& parameters, CorrectionPhrase phrase) {
  const CodeParameters& p = parameters;
  std::string line = "Kodut RM(" + std::to_string(p.code.r) + "," + std::to_string(p.code.m) +
                     ") e [" + std::to_string(p.n) + "," + std::to_string(p.k) + "," +
                     std::to_string(p.d) + "]-kod.";
  // With t = 0 the search phrase takes the other branch and gives "Popravia do 0 greshki."
  if (p.t == 0 && phrase == CorrectionPhrase::Listing) {
    line += "Ne popravia greshki.";
  } else {
    // The noun's stem is completed by its ending: t = 1 gives "greshka", t = 2 gives "greshki".
    line += "Popravia do " + std::to_string(p.t) + " greshk" + ErrorNounEnding(p.t) + ".";
  }
  return line;
}

}  // namespace rmcodes
