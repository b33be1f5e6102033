// SPDX-License-Identifier: MIT
#include "rmcodes/sim/decoder_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rmcodes {
namespace {

// Feeds typed decoder lists to ReadDecoderList, each with the code it is meant for, since that
// code decides whether a name is accepted: ml reads for RM(2,6) and is refused for RM(3,6). An
// accepted list is compared by its names in typed order, a refused one by fault code, column and
// message.
TEST(DecoderListTest, NamesInTheirOrderOrTheFaultAtItsColumn) {
  struct Case {
    std::string text;
    Code code;
    std::vector<std::string> names;  // read, in order, when code is empty
    std::string_view code_{};        // the fault's code
    // Counted from 1 at the start of the offending name, or 0 when the list is empty: in
    // list:8,recursive,list:8 the repeat follows 7 + 10 characters, so it is at 18.
    int column = 0;
    std::string message{};
  };
  const std::vector<Case> cases = {
      {"reed, second-type ,ensemble:8/list:4",
       {2, 5},
       {"reed", "second-type", "ensemble:8/list:4"}},
      {"ml", {2, 6}, {"ml"}},
      {"", {2, 5}, {}, "no-decoder", 0, "--decoder: no decoder named"},
      {"reed,,ml", {2, 5}, {}, "not-a-decoder", 6, ""},
      {"reed,fast\r", {2, 5}, {}, "not-a-decoder", 6, "--decoder: 'fast\\x0d' is none of"},
      {"reed,hadamard", {2, 5}, {}, "decoder-codes", 6, "RM(2,5): hadamard decodes RM(1,m)"},
      {"ml", {3, 6}, {}, "ml-cosets", 1, "RM(3,6): "},
      {"list:8,recursive,list:8",
       {2, 5},
       {},
       "decoder-twice",
       18,
       "--decoder: list:8 is named twice"},
      {"reed,second-type,soft-reed,recursive,list:2,list:4,list:8",
       {2, 5},
       {},
       "too-many-decoders",
       52,
       "--decoder: at most 6 decoders"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<DecoderKind> decoders;
    TextFault fault;
    const bool read = ReadDecoderList(c.text, c.code, decoders, fault);
    EXPECT_EQ(read, c.code_.empty());
    if (read) {
      std::vector<std::string> names;
      for (const DecoderKind kind : decoders) {
        names.emplace_back(DecoderName(kind));
      }
      EXPECT_EQ(names, c.names);
    } else {
      EXPECT_EQ(fault.code, c.code_);
      EXPECT_EQ(fault.column, c.column);
      // Only the opening is compared, so an empty expected message, as for reed,,ml, checks
      // nothing here.
      EXPECT_EQ(fault.message.substr(0, c.message.size()), c.message);
    }
  }
}

}  // namespace
}  // namespace rmcodes
