// SPDX-License-Identifier: MIT
#include "console/byte_io.h"

#include <istream>
#include <ostream>

#include "console/descriptor_io.h"

namespace rmcodes {

// Carries bytes between the console and a stream, a descriptor or a sink. Descriptor input is
// fetched in chunks and handed out singly, while output for a descriptor or sink gathers in held_
// until Flush. An end or a failure is remembered, and later calls return early.
ByteReadResult ByteInput::Read(std::uint8_t& byte) {
  if (ended_) {
    return error_ != 0 ? ByteReadResult::Error : ByteReadResult::End;
  }
  if (stream_ != nullptr) {
    // Kept as an int so that byte 0xFF, read as 255, differs from eof.
    const int c = stream_->get();
    if (c == std::char_traits<char>::eof()) {
      ended_ = true;
      return ByteReadResult::End;
    }
    byte = static_cast<std::uint8_t>(c);
    return ByteReadResult::Byte;
  }
  if (chunkPosition_ == chunkSize_) {
    const ByteReadResult got =
        ReadBytes(fd_, chunk_.data(), static_cast<int>(chunk_.size()), chunkSize_, error_);
    chunkPosition_ = 0;
    if (got != ByteReadResult::Byte) {
      ended_ = true;
      return got;
    }
  }
  byte = chunk_[chunkPosition_++];
  return ByteReadResult::Byte;
}

void ByteOutput::Write(std::string_view bytes) {
  if (failed_) {
    return;
  }
  if (stream_ != nullptr) {
    stream_->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));  // it buffers
  } else {
    held_.append(bytes);
  }
}

bool ByteOutput::Flush() {
  if (failed_) {
    return false;
  }
  if (stream_ != nullptr) {
    stream_->flush();
    // The stream's error state lasts, so this also catches a failure of an earlier Write.
    failed_ = !stream_->good();
  } else if (!held_.empty()) {
    if (sink_ != nullptr) {
      sink_(held_);
    } else {
      failed_ = !WriteBytes(fd_, held_, error_);
    }
    // Emptied after a failed write too; failed_ rules out a retry.
    held_.clear();
  }
  return !failed_;
}

}  // namespace rmcodes
