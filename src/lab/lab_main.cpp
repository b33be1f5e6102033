// SPDX-License-Identifier: MIT
// rmcodes-lab: the codes of rmcodes at work from the command line. Batch decoding, decoding
// traces, error-rate simulation and the merge of its shards, the Walsh spectrum, and the
// tables and conversions of the tool's screens. Exit status 0 on success, 1 on bad data
// (a word, a vector, a polynomial, a file), 2 on bad usage. Each subcommand's options and run
// live in its own <name>_command file; this file only adds them and runs the one parsed.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "lab/bound_command.h"
#include "lab/decode_command.h"
#include "lab/encode_command.h"
#include "lab/flats_command.h"
#include "lab/lab_status.h"
#include "lab/matrix_command.h"
#include "lab/merge_command.h"
#include "rmcodes/sim/run_identity.h"
#include "lab/simulate_command.h"
#include "lab/split_command.h"
#include "lab/table_commands.h"
#include "lab/trace_command.h"
#include "lab/walsh_command.h"
#include "lab/weights_command.h"

namespace {

using namespace rmcodes;

// A subcommand as parsed and the run it starts.
struct Subcommand {
  CLI::App* command = nullptr;
  std::function<int()> run;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "rmcodes-lab: batch decoding, decoding traces and error-rate simulation for "
      "Reed-Muller codes"};
  app.require_subcommand(0, 1);
  app.set_help_all_flag("--help-all", "Every subcommand's help");
  app.set_version_flag("--version", "rmcodes-lab " + std::string(DrawsVersion()),
                       "The version of rmcodes-lab");

  DecodeOptions decode;
  TraceOptions trace;
  SimulateOptions simulate;
  MergeOptions merge;
  WalshOptions walsh;
  ParamsOptions params;
  VectorOptions vector;
  AnfOptions anf;
  MatrixOptions matrix;
  EncodeOptions encode;
  WeightsOptions weights;
  FlatsOptions flats;
  SplitOptions split;
  BoundOptions bound;
  const std::vector<Subcommand> subcommands = {
      {AddDecodeCommand(app, decode), [&] { return RunDecodeCommand(decode); }},
      {AddTraceCommand(app, trace), [&] { return RunTraceCommand(trace); }},
      {AddSimulateCommand(app, simulate), [&] { return RunSimulateCommand(simulate); }},
      {AddMergeCommand(app, merge), [&] { return RunMergeCommand(merge); }},
      {AddWalshCommand(app, walsh), [&] { return RunWalshCommand(walsh); }},
      {AddParamsCommand(app, params), [&] { return RunParamsCommand(params); }},
      {AddVectorCommand(app, vector), [&] { return RunVectorCommand(vector); }},
      {AddAnfCommand(app, anf), [&] { return RunAnfCommand(anf); }},
      {AddMatrixCommand(app, matrix), [&] { return RunMatrixCommand(matrix); }},
      {AddEncodeCommand(app, encode), [&] { return RunEncodeCommand(encode); }},
      {AddWeightsCommand(app, weights), [&] { return RunWeightsCommand(weights); }},
      {AddFlatsCommand(app, flats), [&] { return RunFlatsCommand(flats); }},
      {AddSplitCommand(app, split), [&] { return RunSplitCommand(split); }},
      {AddBoundCommand(app, bound), [&] { return RunBoundCommand(bound); }},
  };

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // --help, --help-all and --version print to standard output: their text, too, must get
    // there.
    errno = 0;
    const int status = app.exit(error);
    return status == 0 ? FinishOutput(kLabSuccess) : kBadUsage;
  }
  if (app.get_subcommands().empty()) {
    std::cerr << app.help();
    return UsageFault(
        "a subcommand is needed: decode, trace, simulate, merge, walsh, params, "
        "vector, anf, matrix, encode, weights, flats, split or bound");
  }
  std::ios::sync_with_stdio(false);
  errno = 0;  // so that a failed write's reason is its own
  for (const Subcommand& subcommand : subcommands) {
    if (*subcommand.command) {
      return subcommand.run();
    }
  }
  return kBadUsage;
}
