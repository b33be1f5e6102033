// SPDX-License-Identifier: MIT
#include "lab/line_blocks.h"

#include <string.h>  // memrchr

#include <algorithm>
#include <cstring>

namespace rmcodes {

namespace {

// Reads of more than 128 KiB at a time copied out of the page cache five times slower than
// smaller ones on the machine measured; 64 KiB ran as fast as any.
constexpr std::size_t kReadPiece = std::size_t{1} << 16;

}  // namespace

LineBlockReader::LineBlockReader(std::istream& stream, std::size_t blockBytes)
    : input_(stream.rdbuf()), blockBytes_(std::max<std::size_t>(blockBytes, 1)) {
  carried_.reserve(kKeptLineBytes);
}

std::size_t LineBlockReader::Next(char* block) {
  if (ended_ || failed_) {
    return 0;
  }
  std::size_t have = carried_.size();
  if (have > 0) {
    std::memcpy(block, carried_.data(), have);
  }
  carried_.clear();
  for (;;) {
    char* fresh = block + have;
    std::size_t got = 0;
    bool last = false;
    while (got < blockBytes_ && !last) {
      const std::size_t piece = std::min(blockBytes_ - got, kReadPiece);
      input_.read(fresh + got, static_cast<std::streamsize>(piece));
      if (input_.bad()) {
        failed_ = true;
        return 0;
      }
      const auto gotten = static_cast<std::size_t>(input_.gcount());
      got += gotten;
      // The buffer reads on through the system's short reads (a pipe gives what has come) and
      // stops short only at the end of the stream; a failed read has set badbit above.
      last = gotten < piece;
    }
    if (passingOver_) {
      const void* end = std::memchr(fresh, '\n', got);
      const std::size_t dropped = end == nullptr ? got : static_cast<const char*>(end) - fresh;
      std::memmove(fresh, fresh + dropped, got - dropped);
      got -= dropped;
      passingOver_ = end == nullptr;
    }
    if (last) {
      ended_ = true;
      return have + got;
    }
    const void* lastEnd = memrchr(fresh, '\n', got);
    if (lastEnd != nullptr) {
      const std::size_t size =
          static_cast<std::size_t>(static_cast<const char*>(lastEnd) - block) + 1;
      const std::size_t rest = have + got - size;
      carried_.assign(block + size, block + size + std::min(rest, kKeptLineBytes));
      passingOver_ = rest > kKeptLineBytes;
      return size;
    }
    // No line ends in this read: the line goes on, kept in place up to its first
    // kKeptLineBytes, which show it too long.
    have += got;
    if (have > kKeptLineBytes) {
      have = kKeptLineBytes;
      passingOver_ = true;
    }
  }
}

std::size_t CountLines(std::string_view block) {
  std::size_t lines = 0;
  const char* at = block.data();
  const char* const end = at + block.size();
  while (at < end) {
    const void* lineEnd = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
    ++lines;
    if (lineEnd == nullptr) {
      break;
    }
    at = static_cast<const char*>(lineEnd) + 1;
  }
  return lines;
}

}  // namespace rmcodes
