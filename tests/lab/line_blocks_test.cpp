// SPDX-License-Identifier: MIT
#include "lab/line_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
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

// Reads the whole stream in blocks: the lines of text, each block's counted as CountLines does.
void ExpectEveryLine(std::istream& stream, const std::string& text, std::size_t blockBytes) {
  LineBlockReader reader(stream, blockBytes);
  std::vector<char> block(reader.BlockRoom());
  std::string joined;
  std::size_t lines = 0;
  for (std::size_t size = reader.Next(block.data()); size > 0; size = reader.Next(block.data())) {
    const std::string_view blockText(block.data(), size);
    lines += CountLines(blockText);
    joined += blockText;
    if (joined.back() != '\n') {
      joined += '\n';  // only the input's last line may end without one
      EXPECT_EQ(reader.Next(block.data()), 0U);
      break;
    }
  }
  EXPECT_FALSE(reader.Failed());
  const std::vector<std::string> expected = Lines(text);
  const std::string where =
      std::to_string(text.size()) + " bytes, blocks of " + std::to_string(blockBytes);
  EXPECT_EQ(Lines(joined), expected) << where;
  EXPECT_EQ(lines, expected.size()) << where;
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
      ExpectEveryLine(stream, texts[t], blockBytes);
    }
  }
}

// An input as a pipe gives it: at most `piece` bytes at a time, whatever the lines.
class PipeBuffer : public std::streambuf {
 public:
  PipeBuffer(std::string text, std::size_t piece) : text_(std::move(text)), piece_(piece) {}

 protected:
  int_type underflow() override {
    if (at_ == text_.size()) {
      return traits_type::eof();
    }
    const std::size_t size = std::min(piece_, text_.size() - at_);
    setg(text_.data() + at_, text_.data() + at_, text_.data() + at_ + size);
    at_ += size;
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::string text_;
  std::size_t piece_;
  std::size_t at_ = 0;
};

// An output that counts the flushes asked of it.
class FlushCounter : public std::streambuf {
 public:
  int flushes = 0;

 protected:
  int sync() override {
    ++flushes;
    return 0;
  }
};

// Lines of LLRs reach the reader in pieces cut at every place (pieces of 1 byte cut every line
// everywhere), and the blocks end anywhere in them: every line comes whole. The output tied to
// the input, as standard output is to standard input, is never flushed by the reading, which
// on another thread than its writer's would lose what the writer was putting into it.
TEST(LineBlocksTest, PiecesOfAPipeGiveEveryLineAndLeaveTheTiedOutputAlone) {
  std::mt19937 random(15);
  std::normal_distribution<double> llr(1.0, 1.0);
  std::string text;
  for (int line = 0; line < 40; ++line) {
    for (int p = 0; p < 32; ++p) {
      text += (p == 0 ? "" : " ") + std::to_string(llr(random));
    }
    text += line % 7 == 3 ? "\r\n" : "\n";
  }
  for (const std::size_t piece : {1, 2, 3, 5, 64, 290, 4096}) {
    for (const std::size_t blockBytes : {std::size_t{7}, std::size_t{100}, std::size_t{8192}}) {
      PipeBuffer pipe(text, piece);
      std::istream input(&pipe);
      FlushCounter counter;
      std::ostream output(&counter);
      input.tie(&output);
      ExpectEveryLine(input, text, blockBytes);
      EXPECT_EQ(counter.flushes, 0) << "pieces of " << piece << ", blocks of " << blockBytes;
    }
  }
}

}  // namespace
}  // namespace rmcodes
