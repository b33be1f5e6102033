// SPDX-License-Identifier: MIT
#include "rmcodes/params/code.h"

#include "rmcodes/base/contract.h"

namespace rmcodes {

bool IsCode(Code code) { return 0 <= code.r && code.r <= code.m && code.m <= kMaxVariables; }

CodeParameters ParametersOf(Code code) {
  RMCODES_EXPECTS(IsCode(code));
  CodeParameters p;
  p.code = code;
  p.n = std::int64_t{1} << code.m;
  // C(m, i + 1) = C(m, i) (m - i) / (i + 1), exact at every step.
  std::int64_t binomial = 1;
  for (int i = 0; i <= code.r; ++i) {
    p.k += binomial;
    binomial = binomial * (code.m - i) / (i + 1);
  }
  p.d = std::int64_t{1} << (code.m - code.r);
  p.t = (p.d - 1) / 2;
  return p;
}

}  // namespace rmcodes
