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

// "standard output: cannot be written: <reason>", the reason that of the system's error number
// a failed write left (errno).
InputFault OutputFault(int error);
// Flushes standard output, the stream and the C library's buffer under it, and tells whether
// every write to it went through; when not, prints the OutputFault and returns false. Every
// subcommand ends with it: a result that was not written is a failure.
bool OutputWritten();
// status when standard output took every write, else kBadData.
int FinishOutput(int status);

// The threads a run takes when none are asked for: one per hardware thread.
int HardwareThreads();

}  // namespace rmcodes
