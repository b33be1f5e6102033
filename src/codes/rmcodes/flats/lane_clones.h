// SPDX-License-Identifier: MIT
#pragma once

// The flat votes work on rows of sixteen 16-bit lanes or 32 bytes, one AVX2 register: on
// x86-64 the functions marked with this are built twice, for AVX2 and for the baseline, and
// the copy for the processor at hand is chosen when the program starts.
#if defined(__x86_64__) && defined(__GNUC__)
#define RMCODES_LANE_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define RMCODES_LANE_CLONES
#endif
