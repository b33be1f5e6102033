// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "console/byte_read_result.h"

namespace rmcodes {

// The bytes of the stream port: from a C++ stream (tests, fuzzing) or from a file descriptor
// (the tool's standard input), with the cause kept when a read fails.
class ByteInput {
 public:
  // Implicit, so that a console is made from a pair of streams.
  ByteInput(std::istream& stream) : stream_(&stream) {}
  explicit ByteInput(int fd) : fd_(fd) {}

  // Byte, End or Error; once the input has ended, every read ends.
  ByteReadResult Read(std::uint8_t& byte);
  int Error() const { return error_; }

 private:
  std::istream* stream_ = nullptr;
  int fd_ = -1;
  std::array<std::uint8_t, 4096> chunk_{};
  int chunkSize_ = 0;
  int chunkPosition_ = 0;
  bool ended_ = false;
  int error_ = 0;
};

// Where the console writes: a C++ stream (tests, fuzzing), a file descriptor, or a sink
// function (the page's terminal); the writes to the last two are held until Flush, which the
// console calls before every wait for a key.
class ByteOutput {
 public:
  ByteOutput(std::ostream& stream) : stream_(&stream) {}
  explicit ByteOutput(int fd) : fd_(fd) {}
  explicit ByteOutput(void (*sink)(std::string_view)) : sink_(sink) {}

  void Write(std::string_view bytes);
  // False when a write failed, now or before; nothing is written after a failure.
  bool Flush();
  int Error() const { return error_; }

 private:
  std::ostream* stream_ = nullptr;
  int fd_ = -1;
  void (*sink_)(std::string_view) = nullptr;
  std::string held_;
  bool failed_ = false;
  int error_ = 0;
};

}  // namespace rmcodes
