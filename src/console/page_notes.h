#pragma once

#include <iosfwd>

namespace rmcodes {

// Where the console's notes go in the page, in place of standard error: what is written here
// is shown on the status line under the page's terminal when the program next waits for a key.
std::ostream& PageNotes();

}  // namespace rmcodes
