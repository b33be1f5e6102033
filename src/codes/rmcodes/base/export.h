// SPDX-License-Identifier: MIT
#pragma once

// Marks what the codes library exports. A shared build hides every other symbol, so only the
// entry points the headers document are part of its interface.
#if defined(__GNUC__) || defined(__clang__)
#define RMCODES_API __attribute__((visibility("default")))
#else
#define RMCODES_API
#endif
