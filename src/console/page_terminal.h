#pragma once

#include <string_view>

namespace rmcodes {

// Where the console writes in the web page: the page's terminal, for ByteOutput's sink.
void WriteToPage(std::string_view bytes);

}  // namespace rmcodes
