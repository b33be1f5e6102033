// SPDX-License-Identifier: MIT
#include "lab/merge_command.h"

#include <iostream>

#include "lab/input_files.h"
#include "lab/lab_status.h"
#include "rmcodes/sim/run_identity.h"
#include "rmcodes/sim/shard_merge.h"

namespace rmcodes {

// Registers the merge subcommand and runs it: the named files are opened, handed as named streams
// to one merge, and the summed rows are printed as CSV with the run's shared columns appended.
// Parsing fills the options object that registration binds by reference, so it must outlive the
// parse.
CLI::App* AddMergeCommand(CLI::App& app, MergeOptions& options) {
  CLI::App* merge = app.add_subcommand("merge", "Sum the CSV rows of the shards of one run");
  merge->add_option("files", options.files, "Shard CSV files (- or none: stdin)");
  return merge;
}

int RunMergeCommand(const MergeOptions& options) {
  OpenedInputs opened;
  InputFault inputFault;
  if (!OpenInputs(options.files, opened, inputFault)) {
    return DataFault(inputFault);
  }
  std::vector<ShardInput> shards;
  for (const NamedInput& input : opened.inputs) {
    shards.push_back(ShardInput{input.name, input.stream});
  }
  std::vector<SimulationRow> rows;
  RunIdentity run;
  MergeError error;
  // The outcome is only stored here, because a read failure found below takes precedence over the
  // merge error it may have caused.
  const bool merged = MergeShards(shards, rows, run, error);
  // A failed read of standard input looks to the merge like a shard that ends early.
  for (const NamedInput& input : opened.inputs) {
    if (StandardInputFailed(*input.stream)) {
      return DataFault(InputFault{input.name, 0, 0, "cannot be read"});
    }
  }
  if (!merged) {
    return DataFault(error);
  }
  // One text serves every row, since the merge yields a single run identity. Nothing is printed
  // before this point, so a refused merge leaves no partial CSV.
  const std::string runColumns = RunColumnsText(run);
  std::cout << RunCsvHeader() << "\n";
  for (const SimulationRow& row : rows) {
    std::cout << SimulationCsvRow(row) << runColumns << "\n";
  }
  return FinishOutput(kLabSuccess);
}

}  // namespace rmcodes
