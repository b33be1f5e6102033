// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace rmcodes {

// Where the console writes in the web page: the page's terminal, for ByteOutput's sink.
void WriteToPage(std::string_view bytes);
// Shows a note of the console (a typed line cut at the cap) on the page's status line.
void ShowPageNote(std::string_view note);

}  // namespace rmcodes
