// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "lab/input_text.h"

namespace rmcodes {

// The exit statuses of rmcodes-lab.
constexpr int kLabSuccess = 0;
constexpr int kBadData = 1;        // a word, a vector, a polynomial, a file, a failed write
constexpr int kBadUsage = 2;       // the command line
constexpr int kInterrupted = 130;  // as a shell reports a run ended by Ctrl+C

// Prints "rmcodes-lab: FILE:LINE:COLUMN: message" to standard error and returns kBadData.
int DataFault(const InputFault& fault);
// Prints "rmcodes-lab: message" to standard error and returns kBadUsage.
int UsageFault(const std::string& message);

// The threads a run takes when none are asked for: one per hardware thread.
int HardwareThreads();

}  // namespace rmcodes
