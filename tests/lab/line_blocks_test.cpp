// SPDX-License-Identifier: MIT
#include "lab/line_blocks.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace rmcodes {
namespace {

// The lines of a text as a reader of the blocks sees them, split the straightforward way: each
// cut to its first kKeptLineBytes; no line after a last '\n'.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) {
      end = text.size();
    }
    lines.push_back(text.substr(at, std::min(end - at, kKeptLineBytes)));
    at = end + 1;
  }
  return lines;
}

TEST(LineBlocksTest, BlocksHoldWholeLinesWhateverTheirSize) {
  const std::string word(64, '1');
  std::string many;
  for (int i = 0; i < 300; ++i) {
    many += word.substr(0, static_cast<std::size_t>(i % 70)) + (i % 3 == 0 ? "\r\n" : "\n");
  }
  const std::string longLine = std::string(kMaxLineBytes - 3, ' ') + "0110011";  // cut in the word
  const std::string huge(3 * kMaxLineBytes + 5, '1');
  const std::vector<std::string> texts = {
      "",
      "\n",
      "\n\n\n",
      "0",
      "01\n10",
      "01\n10\n",
      many,
      many + "0101",
      word + "\n" + longLine + "\n" + word + "\n",
      word + "\n" + huge + "\n" + word,
      huge,
      longLine,
      std::string(kMaxLineBytes, '1') + "\n" + std::string(kMaxLineBytes + 1, '0') + "\n",
      std::string(kKeptLineBytes + 1, '0') + "\n1",
      // A read that ends a line and holds far more than 64 KiB of the next: carried cut.
      "0\n" + std::string(std::size_t{3} << 19, '1') + "\n01",
  };
  for (const std::size_t blockBytes :
       {std::size_t{1}, std::size_t{7}, std::size_t{100}, kMaxLineBytes, std::size_t{1} << 20}) {
    for (std::size_t t = 0; t < texts.size(); ++t) {
      std::istringstream stream(texts[t]);
      LineBlockReader reader(stream, blockBytes);
      std::vector<char> block(reader.BlockRoom());
      std::string joined;
      std::size_t lines = 0;
      for (std::size_t size = reader.Next(block.data()); size > 0;
           size = reader.Next(block.data())) {
        const std::string_view text(block.data(), size);
        lines += CountLines(text);
        joined += text;
        if (joined.back() != '\n') {
          joined += '\n';  // only the input's last line may end without one
          EXPECT_EQ(reader.Next(block.data()), 0U);
          break;
        }
      }
      EXPECT_FALSE(reader.Failed());
      const std::vector<std::string> expected = Lines(texts[t]);
      EXPECT_EQ(Lines(joined), expected) << "text " << t << ", blocks of " << blockBytes;
      EXPECT_EQ(lines, expected.size()) << "text " << t << ", blocks of " << blockBytes;
    }
  }
}

}  // namespace
}  // namespace rmcodes
