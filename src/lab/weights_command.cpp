// SPDX-License-Identifier: MIT
#include "lab/weights_command.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>

#include "lab/algebra_options.h"

namespace rmcodes {

namespace {

// Fixed at three decimals, so 0.0474 becomes "0.047"; snprintf keeps within the buffer whatever
// the value.
std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

}  // namespace

// The status tells two failures apart. With "auto" the code itself is out of reach, which is
// kBadData; an unknown name, or a named method that does not reach the code, is a wrong option,
// which is kBadUsage. fault and status are written only on failure, and the caller uses the status
// to decide what else to print.
bool ResolveWeightMethod(Code code, const std::string& name, WeightMethod& method,
                         std::string& fault, int& status) {
  if (name == "auto") {
    if (!ChooseWeightMethod(code, method)) {
      fault = CodeName(code) + ": no method here reaches its weight distribution (" +
              NoWeightMethodReach(code) + ")";
      status = kBadData;
      return false;
    }
    return true;
  }
  // The name has to be turned into a method first, since the question of reach below is asked
  // about that method.
  if (!WeightMethodFromName(name, method)) {
    fault = "--method: '" + name +
            "' is none of auto, closed-form, dual-closed-form, split, dual-split, "
            "enumeration, dual-enumeration";
    status = kBadUsage;
    return false;
  }
  // An empty text means that the method reaches the code; otherwise the text is the reason, and it
  // goes into the message.
  const std::string reach = WeightMethodReach(code, method);
  if (!reach.empty()) {
    fault = "--method " + name + " cannot reach " + CodeName(code) + ": " + reach;
    status = kBadUsage;
    return false;
  }
  return true;
}

WeightDistribution WeightsWithProgress(Code code, WeightMethod method, int threads,
                                       double& seconds) {
  // Zero, the default of the option, stands for the machine's own thread count.
  if (threads <= 0) {
    threads = HardwareThreads();
  }
  // Left empty when standard error is not a terminal, so that no control sequences end up in a log
  // or a pipe.
  EnumerationProgress progress;
  const bool shown = isatty(STDERR_FILENO) != 0;
  const auto start = std::chrono::steady_clock::now();
  if (shown) {
    // The callback holds references to locals of this function, so it may be called only while the
    // computation below is running.
    progress = [&](std::uint64_t done, std::uint64_t total) {
      const double elapsed =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      char line[128];
      // The carriage return goes back to the start of the line and \x1b[K clears what follows the
      // new text, so a shorter line leaves no remains of a longer one. With 1 of 4 words done it
      // shows 25.0 %.
      std::snprintf(line, sizeof line, "\r%s %s: %.1f %% of %llu words, %.0f s\x1b[K",
                    CodeName(code).c_str(), std::string(WeightMethodName(method)).c_str(),
                    100.0 * static_cast<double>(done) / static_cast<double>(total),
                    static_cast<unsigned long long>(total), elapsed);
      std::cerr << line << std::flush;
    };
  }
  WeightDistribution distribution = ComputeWeightDistribution(code, method, threads, progress);
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The progress line is wiped so that whatever is written next starts on an empty line.
  if (shown && progress) {
    std::cerr << "\r\x1b[K" << std::flush;
  }
  return distribution;
}

// A typed thread count must lie in 1..4096, so 0 can come only from the default. The method's name
// is not checked here but in ResolveWeightMethod.
CLI::App* AddWeightsCommand(CLI::App& app, WeightsOptions& options) {
  CLI::App* command = app.add_subcommand(
      "weights", "The exact weight distribution of RM(r,m), or why it is out of reach");
  AddCodeOptions(*command, options.code);
  command->add_option(
      "--method", options.method,
      "auto (default), closed-form, dual-closed-form, enumeration, split, dual-split or "
      "dual-enumeration");
  command->add_option("--format", options.format, "text, csv or json")
      ->check(CLI::IsMember({"text", "csv", "json"}));
  command->add_option("--threads", options.threads, "Threads (default: one per core)")
      ->check(CLI::Range(1, 4096));
  return command;
}

int RunWeightsCommand(const WeightsOptions& options) {
  Code code;
  std::string fault;
  if (!ResolveAlgebraCode(options.code, code, fault)) {
    return UsageFault(fault);
  }
  const CodeParameters parameters = ParametersOf(code);
  // Worked out before a method is chosen, because it is reported even when the whole distribution
  // is out of reach.
  const std::string minimum = MinimumWeightCount(code).ToString();
  WeightMethod method;
  int status = 0;
  if (!ResolveWeightMethod(code, options.method, method, fault, status)) {
    // A wrong option ends here with its message alone; only a code out of reach goes on to the
    // partial answer below.
    if (status == kBadUsage) {
      return UsageFault(fault);
    }
    // Out of reach: said so, and the number of minimum-weight codewords still given.
    if (options.format == "text") {
      std::cout << CodeName(code) << ": n " << parameters.n << ", k " << parameters.k << ", d "
                << parameters.d << "\nweight distribution: out of reach\nA_" << parameters.d
                << " = " << minimum << " (the minimum-weight codewords, the " << code.m - code.r
                << "-flats)\n";
    } else if (options.format == "json") {
      std::cout << WeightsJson(code, nullptr, 0, NoWeightMethodReach(code)) << "\n";
    }
    // Flushed so that the partial answer is out before the fault is reported. For csv nothing was
    // written, and A_d appears in the fault's message only.
    std::cout.flush();
    return DataFault(
        InputFault{"", 0, 0, fault + "; A_" + std::to_string(parameters.d) + " = " + minimum});
  }
  double seconds = 0;
  const WeightDistribution distribution =
      WeightsWithProgress(code, method, options.threads, seconds);
  const std::string methodName(WeightMethodName(method));
  if (options.format == "csv") {
    std::cout << "weight,count\n";
    // The index is the weight, and weights that no codeword has are skipped. RM(1,3) gives the
    // rows 0,1 then 4,14 then 8,1.
    for (std::size_t w = 0; w < distribution.counts.size(); ++w) {
      if (!distribution.counts[w].IsZero()) {
        std::cout << w << "," << distribution.counts[w].ToString() << "\n";
      }
    }
    // The rows are the data alone; how they were found goes beside them.
    std::cerr << "rmcodes-lab: " << CodeName(code) << " by " << methodName << " in "
              << Seconds(seconds) << " s\n";
  } else if (options.format == "json") {
    std::cout << WeightsJson(code, &distribution, seconds, "") << "\n";
  } else {
    std::cout << CodeName(code) << ": n " << parameters.n << ", k " << parameters.k << ", d "
              << parameters.d << "\nmethod: " << methodName << " (" << Seconds(seconds)
              << " s)\nweight  count\n";
    for (std::size_t w = 0; w < distribution.counts.size(); ++w) {
      if (!distribution.counts[w].IsZero()) {
        std::string weight = std::to_string(w);
        // Padded to the six letters of the heading "weight" so that the counts line up; taking the
        // larger size keeps a longer number from being cut.
        weight.resize(std::max<std::size_t>(weight.size(), 6), ' ');
        std::cout << weight << "  " << distribution.counts[w].ToString() << "\n";
      }
    }
  }
  return OutputStatus();
}

}  // namespace rmcodes
