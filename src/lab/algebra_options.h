// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "rmcodes/algebra/algebra_text.h"
#include "lab/input_text.h"
#include "lab/lab_options.h"
#include "lab/lab_status.h"
#include "rmcodes/params/code.h"

namespace rmcodes {

// What the subcommands of the codes' algebra (matrix, encode, weights, flats, split, bound)
// share: the code they take and the status of their output (their texts: algebra_text.h).

// The code of the arguments, 0 <= r <= m <= 10; false with a usage fault's message.
bool ResolveAlgebraCode(const CodeArguments& arguments, Code& code, std::string& fault);

// The status after writing standard output: 0, or a data fault when it could not be written.
int OutputStatus();

}  // namespace rmcodes
