// SPDX-License-Identifier: MIT
#include "rmcodes/boolean/monomial_term.h"

#include "rmcodes/base/contract.h"

namespace rmcodes {

// Scans the position from its highest bit down, which gives the variables in increasing order: for
// m = 3, position 5 (binary 101) becomes "v1v3".
std::string MonomialTerm(int m, unsigned monomial) {
  RMCODES_EXPECTS(m >= 0 && m <= 10 && monomial < (1u << m));
  if (monomial == 0) {
    return "1";
  }
  std::string term;
  for (int i = 1; i <= m; ++i) {
    if ((monomial >> (m - i)) & 1u) {
      term += 'v';
      term += std::to_string(i);
    }
  }
  return term;
}

}  // namespace rmcodes
