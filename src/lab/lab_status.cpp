// SPDX-License-Identifier: MIT
#include "lab/lab_status.h"

#include <iostream>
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

int HardwareThreads() {
  const unsigned threads = std::thread::hardware_concurrency();
  return threads == 0 ? 1 : static_cast<int>(threads);
}

}  // namespace rmcodes
