// SPDX-License-Identifier: MIT
// The whole dialogue, from the main menu, on one input through the stream port: the pause
// reads nothing, and the end of the input ends the run as it does in the tool.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "app/main_menu.h"
#include "console/console.h"

namespace {

// Output that is counted but not kept: the fuzzer looks for faults, not for text.
class DiscardingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
  DiscardingBuffer discarded;
  std::ostream output(&discarded);
  rmcodes::Console console(input, output, true);
  rmcodes::RunMainLoop(console);
  return 0;
}
