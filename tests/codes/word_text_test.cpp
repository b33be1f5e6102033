// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "rmcodes/decoding/json_text.h"
#include "rmcodes/words/word_text.h"

namespace rmcodes {
namespace {

// What the lab's JSON lines and the page's answers quote: file names and messages as typed.
TEST(JsonTextTest, EscapesQuotesBackslashesAndControlCharactersOnly) {
  struct Case {
    std::string text;
    std::string json;
  };
  const std::vector<Case> cases = {
      {"", "\"\""},
      {"words.txt", "\"words.txt\""},
      {"a \"b\" c", "\"a \\\"b\\\" c\""},
      {"C:\\in", "\"C:\\\\in\""},
      {std::string("tab\there\nnul") + '\0' + "\x1f", "\"tab\\u0009here\\u000anul\\u0000\\u001f\""},
      {"\x7f \xc3\xa9", "\"\x7f \xc3\xa9\""},  // DEL and UTF-8 pass whole
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonString(c.text), c.json) << c.text;
  }
  std::string out = "[";
  AppendJsonString("x", out);
  EXPECT_EQ(out, "[\"x\"");
}

TEST(WordTextTest, OneDigitPerPositionAppended) {
  const std::vector<std::uint8_t> word = {0, 1, 1, 0, 1};
  EXPECT_EQ(Bits(word), "01101");
  EXPECT_EQ(Bits(std::vector<std::uint8_t>{}), "");
  std::string out = "word ";
  AppendBits(word, out);
  EXPECT_EQ(out, "word 01101");
}

}  // namespace
}  // namespace rmcodes
