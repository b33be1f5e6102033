// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <cstdlib>

// The one rule of the codes library for a violated precondition: every entry point checks
// what its header states, and a call outside it writes one line naming the condition and the
// place to standard error and aborts. A wrong call is a fault of the caller's program, not
// data to be reported, so it never returns with a partial result. The checks are always on:
// each is one comparison at the start of a call that does far more work.
#define RMCODES_EXPECTS(condition)                                   \
  do {                                                               \
    if (!(condition)) {                                              \
      ::rmcodes::contract::Violated(#condition, __FILE__, __LINE__); \
    }                                                                \
  } while (false)

namespace rmcodes {

// What every vote of the decoders answers when it cannot decide: the pair table, the flat
// levels and the traces all use this one value.
inline constexpr unsigned char kUndecided = 2;

namespace contract {

[[noreturn]] inline void Violated(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "rmcodes: precondition violated: %s (%s:%d)\n", condition, file, line);
  std::abort();
}

}  // namespace contract

}  // namespace rmcodes
