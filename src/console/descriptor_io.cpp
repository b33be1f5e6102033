// SPDX-License-Identifier: MIT
#include "console/descriptor_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace rmcodes {

namespace {

// A descriptor left non-blocking (by the program at the other end, or by one run before on
// the same terminal) says EAGAIN when it is not ready; the wait for it is ours.
bool AwaitReady(int fd, short events, int& error) {
  pollfd watched = {fd, events, 0};
  while (poll(&watched, 1, -1) < 0) {
    if (errno != EINTR) {
      error = errno;
      return false;
    }
  }
  return true;
}

bool NotReady(int error) {
  return error == EAGAIN || error == EWOULDBLOCK;
}

}  // namespace

bool WriteBytes(int fd, std::string_view bytes, int& error) {
  while (!bytes.empty()) {
    const ssize_t put = write(fd, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) {
        continue;
      }
      if (NotReady(errno)) {
        if (!AwaitReady(fd, POLLOUT, error)) {
          return false;
        }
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
    if (errno == EINTR) {
      continue;
    }
    if (NotReady(errno)) {
      if (!AwaitReady(fd, POLLIN, error)) {
        return ByteReadResult::Error;
      }
      continue;
    }
    error = errno;
    return ByteReadResult::Error;
  }
}

}  // namespace rmcodes
