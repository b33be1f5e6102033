#include "console/descriptor_io.h"

#include <unistd.h>

#include <cerrno>

namespace rmcodes {

bool WriteBytes(int fd, std::string_view bytes, int& error) {
  while (!bytes.empty()) {
    const ssize_t put = write(fd, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) {
        continue;
      }
      error = errno;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

ByteReadResult ReadBytes(int fd, std::uint8_t* into, int size, int& got, int& error) {
  for (;;) {
    const ssize_t read_ = read(fd, into, static_cast<std::size_t>(size));
    if (read_ > 0) {
      got = static_cast<int>(read_);
      return ByteReadResult::Byte;
    }
    if (read_ == 0) {
      return ByteReadResult::End;
    }
    if (errno != EINTR) {
      error = errno;
      return ByteReadResult::Error;
    }
  }
}

}  // namespace rmcodes
