// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

#include "console/byte_read_result.h"

namespace rmcodes {

// Reads and writes of POSIX file descriptors, for the stream port.

// Writes all of bytes; false, with errno in error, when a write fails.
bool WriteBytes(int fd, std::string_view bytes, int& error);
// Reads at least one byte and at most size into `into`: Byte (got set), End or Error.
ByteReadResult ReadBytes(int fd, std::uint8_t* into, int size, int& got, int& error);

}  // namespace rmcodes
