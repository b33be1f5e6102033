// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <istream>
#include <string_view>
#include <vector>

namespace rmcodes {

// The longest line a word may take: 64 KiB, 64 bytes for each bit of the longest word (1024
// positions), room for any grouping of its bits with blanks. A longer line is an error, never
// cut; a block's memory stays bounded whatever the input.
constexpr std::size_t kMaxLineBytes = std::size_t{1} << 16;
// Of a longer line a block keeps this much, so that its reader sees that it is too long.
constexpr std::size_t kKeptLineBytes = kMaxLineBytes + 1;

// Reads one input in blocks of whole lines, of about blockBytes each, so that the lines
// can be split, and the words decoded, by whichever thread takes the block. The start of a line
// that a read leaves unfinished is carried to the front of the next block. A line longer than
// kMaxLineBytes comes cut after its first kKeptLineBytes (the rest passed over, so that no
// line grows the memory); whoever reads a block refuses such a line.
//
// The reader takes the stream's buffer through an untied stream of its own: reading on one
// thread must never flush an output stream tied to the input (standard output is tied to
// standard input) while another thread writes into it, which loses what that thread wrote.
class LineBlockReader {
 public:
  // A block holds a carried line and blockBytes (at least 1) read after it.
  LineBlockReader(std::istream& stream, std::size_t blockBytes);

  // The room a block needs.
  std::size_t BlockRoom() const { return kKeptLineBytes + blockBytes_; }

  // Puts the next lines into block (BlockRoom() bytes): each ended by '\n', except the last
  // line of the input when it has no line end. Returns their size, at least one line's; 0 at
  // the end of the input, or when it cannot be read (then Failed()).
  std::size_t Next(char* block);
  bool Failed() const { return failed_; }

 private:
  std::istream input_;  // over the stream's buffer, with no tie
  std::size_t blockBytes_;
  std::vector<char> carried_;  // at most kKeptLineBytes
  bool passingOver_ = false;   // the carried line was longer: its rest is not kept
  bool ended_ = false;
  bool failed_ = false;
};

// The lines of a block, '\n' included: a last line without one counts too.
std::size_t CountLines(std::string_view block);

}  // namespace rmcodes
