// SPDX-License-Identifier: MIT
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "rmcodes/base/export.h"
#include "rmcodes/base/text_fault.h"
#include "rmcodes/sim/run_identity.h"
#include "rmcodes/sim/simulation_csv.h"

namespace rmcodes {

struct ShardInput {
  std::string name;  // for messages: the file's name
  std::istream* stream = nullptr;
};

// Where a merge fault lies: the file, its line (0 when about the inputs as a whole) and
// column (1-based, 0 when not about one field), and the message.
using MergeError = TextFault;

// Sums the rows of the shards 1/N .. N/N of one run into the rows of the whole run (shard
// 1/1), in the order the rows first appear. Rows belong together when r, m, decoder,
// channel, param and seed are equal; every such row must come from each of the N shards
// exactly once, with one N for all, and every row must have the same run columns (stop rules,
// point list, version), which come back in run. A row with more bit errors than words times n
// or than word errors times n, a row of more words than max_words (when not 0), shards whose
// words sum above it, and counts whose sums would overflow 64 bits, are refused. The counts
// are summed, the rates and the interval worked out again from the sums, and the time per word
// is the mean over all the words. Each input starts with the header line, which may come again
// further on (shard files written one after the other); blank lines are skipped. Returns false
// and fills error at the first fault.
RMCODES_API bool MergeShards(const std::vector<ShardInput>& inputs,
                             std::vector<SimulationRow>& rows, RunIdentity& run, MergeError& error);

}  // namespace rmcodes
