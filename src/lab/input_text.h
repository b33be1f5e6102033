// SPDX-License-Identifier: MIT
#pragma once

// The lab reads its words, vectors and polynomials with the library's strict readers, and
// names their fault as its own input's.
#include "rmcodes/base/text_fault.h"
#include "rmcodes/boolean/polynomial_text.h"
#include "rmcodes/words/word_text.h"

namespace rmcodes {

using InputFault = TextFault;

}  // namespace rmcodes
