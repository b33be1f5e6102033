// SPDX-License-Identifier: MIT
#pragma once

// Marks what the codes library exports. A shared build hides every other symbol, so only the
// entry points the headers document are part of its interface.
// RMCODES_LOCAL keeps a private member of an exported class, or a helper the library's own
// files share, out of the interface.
#if defined(__GNUC__) || defined(__clang__)
#define RMCODES_API __attribute__((visibility("default")))
#define RMCODES_LOCAL __attribute__((visibility("hidden")))
#else
#define RMCODES_API
#define RMCODES_LOCAL
#endif
