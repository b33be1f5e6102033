// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "rmcodes/params/code.h"

namespace rmcodes {

// "a" for the singular greshka (x = 1), "i" for the plural greshki.
char ErrorNounEnding(std::int64_t x);

// The line of one code RM(r,m) = [n,k,d] that corrects t errors, without its line end. The
// listing says "Ne popravia greshki." for t = 0; the search always says "Popravia do t ...".
enum class CorrectionPhrase { Listing, Search };
std::string ParameterLine(const CodeParameters& parameters,
                          CorrectionPhrase phrase = CorrectionPhrase::Listing);

}  // namespace rmcodes
