// SPDX-License-Identifier: MIT
#include "lab/algebra_options.h"

#include <iostream>

#include "rmcodes/algebra/code_matrices.h"

namespace rmcodes {

// Checks a code in two steps, first its arguments and then whether it has matrices, and turns the
// state of standard output into an exit status.
bool ResolveAlgebraCode(const CodeArguments& arguments, Code& code, std::string& fault) {
  int r = 0;
  int m = 0;
  if (!ResolveCodeArguments(arguments, r, m, fault)) {
    return false;
  }
  code = Code{r, m};
  if (!HasMatrices(code)) {
    fault = CodeName(code) +
            ": the codes' algebra takes 0 <= r <= m <= " + std::to_string(kMatrixMaxVariables);
    return false;
  }
  return true;
}

int OutputStatus() {
  // Flushed before the test, so that a failure to write buffered text counts.
  std::cout.flush();
  return std::cout ? kLabSuccess
                   : DataFault(InputFault{"standard output", 0, 0, "cannot be written"});
}

}  // namespace rmcodes
