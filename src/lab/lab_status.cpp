// SPDX-License-Identifier: MIT
#include "lab/lab_status.h"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <system_error>
#include <thread>

namespace rmcodes {

int DataFault(const InputFault& fault) {
  std::cerr << "rmcodes-lab: " << FaultText(fault) << "\n";
  return kBadData;
}

int UsageFault(const std::string& message) {
  std::cerr << "rmcodes-lab: " << message << "\n";
  return kBadUsage;
}

InputFault OutputFault(int error) {
  // A stream that failed without the system's word (no errno) still failed.
  const std::string reason =
      error != 0 ? std::generic_category().message(error) : std::string("the write failed");
  return InputFault{"standard output", 0, 0, "cannot be written: " + reason};
}

bool OutputWritten() {
  // A write that failed before now left its errno; a failure of these flushes sets its own.
  const int before = errno;
  errno = 0;
  std::cout.flush();
  const bool flushed = std::fflush(stdout) == 0;
  if (std::cout && flushed && std::ferror(stdout) == 0) {
    errno = before;
    return true;
  }
  DataFault(OutputFault(errno != 0 ? errno : before));
  return false;
}

int FinishOutput(int status) {
  return OutputWritten() ? status : kBadData;
}

int HardwareThreads() {
  const unsigned threads = std::thread::hardware_concurrency();
  return threads == 0 ? 1 : static_cast<int>(threads);
}

}  // namespace rmcodes
