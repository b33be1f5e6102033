// SPDX-License-Identifier: MIT
#pragma once

// Run-time clones: on x86-64 a function marked with one of these is built twice, for the named
// instruction set and for the baseline, and the copy for the processor at hand is chosen when
// the program starts (by a resolver the dynamic linker runs before any constructor). A build
// configured with RMCODES_CLONES=OFF defines RMCODES_NO_CLONES and builds each function once,
// for the baseline: the resolvers run before a sanitizer's run time is ready, so a
// ThreadSanitizer build needs them gone.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(RMCODES_NO_CLONES)
// Vectors of 32 bytes: the flat votes' rows of sixteen 16-bit lanes, the word packing, the
// Möbius transform of sixteen machine words.
#define RMCODES_AVX2_CLONES __attribute__((target_clones("avx2", "default")))
// Bit counts: one POPCNT instruction where the baseline needs a dozen.
#define RMCODES_POPCNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define RMCODES_AVX2_CLONES
#define RMCODES_POPCNT_CLONES
#endif

// A function or lambda inlined into every caller even where the compiler would not: a lambda or
// a helper is otherwise a function of its own, built for the baseline, and only code inlined
// into a clone is built for the clone's instructions. (Written before `inline` on a function,
// after the parameter list of a lambda.)
#define RMCODES_ALWAYS_INLINE __attribute__((always_inline))
