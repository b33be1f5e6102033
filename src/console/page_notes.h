#pragma once

#include <string_view>

namespace rmcodes {

// The console's notes in the page, in place of standard error: shown on the status line under
// the page's terminal (the page draws it when the program next waits for a key).
void ShowPageNote(std::string_view note);

}  // namespace rmcodes
