// SPDX-License-Identifier: MIT
#include "lab/bound_command.h"

#include <cstdio>
#include <iostream>
#include <vector>

#include "lab/algebra_options.h"
#include "lab/weights_command.h"
#include "rmcodes/algebra/union_bound.h"
#include "rmcodes/sim/run_identity.h"
#include "rmcodes/sim/simulation_csv.h"

namespace rmcodes {

// Declares the bound subcommand's options and runs it. A run settles the code, the channel's
// parameter list and the weight method in that order, returning a fault's status at the first that
// fails. It then computes the weight distribution once and prints one CSV row for each parameter
// from it.
CLI::App* AddBoundCommand(CLI::App& app, BoundOptions& options) {
  CLI::App* command = app.add_subcommand(
      "bound", "The union bound on ML decoding's word error rate, as simulation CSV rows");
  AddCodeOptions(*command, options.code);
  command->add_option("--channel", options.channel, "bsc or awgn")
      ->required()
      ->check(CLI::IsMember({"bsc", "awgn"}));
  command->add_option("--p", options.p, "bsc: crossover probabilities, a list or start:step:stop");
  command->add_option("--ebn0", options.ebn0, "awgn: Eb/N0 in dB, a list or start:step:stop");
  command->add_option("--method", options.method, "The weight distribution's method (auto)");
  // The range applies to a value given on the command line: a typed 0 is refused, while the
  // default 0 stays.
  command->add_option("--threads", options.threads, "Threads (default: one per core)")
      ->check(CLI::Range(1, 4096));
  return command;
}

int RunBoundCommand(const BoundOptions& options) {
  Code code;
  std::string fault;
  if (!ResolveAlgebraCode(options.code, code, fault)) {
    return UsageFault(fault);
  }
  const bool bsc = options.channel == "bsc";
  const std::string& list = bsc ? options.p : options.ebn0;
  const std::string option = bsc ? "--p" : "--ebn0";
  // Exactly the channel's own list must be given: bsc with --p 0.1 passes, but bsc with --ebn0,
  // with both or with neither is a usage fault.
  if (list.empty() || !(bsc ? options.ebn0 : options.p).empty()) {
    return UsageFault("--channel " + options.channel + " takes " + option + " and only it");
  }
  std::vector<double> parameters;
  if (!ParseValueList(list, parameters, fault)) {
    return UsageFault(option + ": " + fault);
  }
  for (const double value : parameters) {
    if (bsc && (value < 0 || value > 1)) {
      return UsageFault("--p: " + ShortestDecimal(value) + " is not a probability");
    }
  }
  WeightMethod method;
  int status = 0;
  // The status tells a bad request from a failure of the data, and so which kind of fault is
  // reported.
  if (!ResolveWeightMethod(code, options.method, method, fault, status)) {
    return status == kBadUsage ? UsageFault(fault) : DataFault(InputFault{"", 0, 0, fault});
  }
  double seconds = 0;
  const WeightDistribution distribution =
      WeightsWithProgress(code, method, options.threads, seconds);
  // The run's columns of simulate follow: no stop rule (0), the points' identity, the version.
  const RunIdentity run{0, 0, PointListIdentity(parameters), std::string(DrawsVersion())};
  // The header comes after the checks above, so that a refused run prints no CSV from here.
  std::cout << RunCsvHeader() << "\n";
  for (const double value : parameters) {
    const double bound = bsc ? BscUnionBound(code, distribution.counts, value)
                             : AwgnUnionBound(code, distribution.counts, value);
    std::cout << BoundCsvRow(code, bsc ? ChannelKind::Bsc : ChannelKind::Awgn, value, bound, run)
              << "\n";
  }
  // A stream that fails stays failed, so one test here covers the rows written in the loop.
  return OutputStatus();
}

}  // namespace rmcodes
