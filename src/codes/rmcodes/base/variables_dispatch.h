// SPDX-License-Identifier: MIT
#pragma once

#include "rmcodes/base/clones.h"

namespace rmcodes {

// The one way from a number of variables known at run time to code built for it: calls
// body.template operator()<M>() for the M in First..Last that equals m, and otherwise() when
// none does. Each M gets its own copy of the body, whose loops of a fixed size the compiler
// unrolls; the chain of comparisons becomes a jump table or a few branches. Both lambdas must be
// inlined into the caller (mark them RMCODES_ALWAYS_INLINE): a lambda left out of line is
// built once, for the baseline, even inside a caller built for several instruction sets.
template <int First, int Last, typename Body, typename Otherwise>
[[gnu::always_inline]] inline void DispatchVariables(int m, Body&& body, Otherwise&& otherwise) {
  if constexpr (First > Last) {
    (void)m;
    (void)body;
    otherwise();
  } else {
    if (m == First) {
      body.template operator()<First>();
    } else {
      DispatchVariables<First + 1, Last>(m, body, otherwise);
    }
  }
}

}  // namespace rmcodes
