// SPDX-License-Identifier: MIT
#include "rmcodes/base/version.h"

namespace rmcodes {

std::string_view Version() {
  return RMCODES_VERSION_STRING;
}

}  // namespace rmcodes
