// SPDX-License-Identifier: MIT
#include "simulation_rows.h"

#include <pybind11/stl.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "rmcodes/base/text_fault.h"
#include "rmcodes/decoding/word_decoder.h"
#include "rmcodes/params/code.h"
#include "rmcodes/sim/decoder_list.h"
#include "rmcodes/sim/parameter_list.h"
#include "rmcodes/sim/point_runner.h"
#include "rmcodes/sim/run_identity.h"
#include "rmcodes/sim/shard_merge.h"
#include "rmcodes/sim/simulation_csv.h"

namespace rmcodes::python {

namespace py = pybind11;

namespace {

// The lab's bound on counts, so that no sum of them overflows.
constexpr std::uint64_t kMaxCount = 999'999'999'999'999'999ULL;

// The sign is tested before the cast, because a negative number cast to an unsigned type would
// turn into a huge count. Name is only the label in the error, so the same check serves both
// arguments and CSV columns.
std::uint64_t CheckedCount(std::int64_t value, const char* name) {
  if (value < 0 || static_cast<std::uint64_t>(value) > kMaxCount) {
    throw py::value_error(std::string(name) + ": " + std::to_string(value) +
                          " is not a whole number from 0 to 10^18 - 1");
  }
  return static_cast<std::uint64_t>(value);
}

std::string CodeText(int r, int m) {
  return "RM(" + std::to_string(r) + "," + std::to_string(m) + ")";
}

// Takes the channel's points as the lab's text form or as any Python iterable of numbers, then
// puts both through the same checks. The order of the points is kept, and the result has between 1
// and kMaxPoints finite values.
std::vector<double> Points(const py::handle& points, ChannelKind channel) {
  const char* option = channel == ChannelKind::Bsc ? "points (p)" : "points (Eb/N0)";
  std::vector<double> values;
  // Text is tested first because a str is iterable too: the other branch would walk through its
  // characters and refuse the first one as not a number.
  if (py::isinstance<py::str>(points)) {
    const std::string text = points.cast<std::string>();
    ParameterListError error;
    if (!ParseParameterList(text, values, error)) {
      throw py::value_error(std::string(option) + ": '" + text + "', column " +
                            std::to_string(error.column) + ": " + error.message);
    }
  } else {
    for (const py::handle point : points) {
      // Tests for Python's own number types. A numpy float64 passes, being a subclass of float,
      // while a numpy float32 or int64 raises TypeError. A bool passes as an int, so True counts
      // as 1.0.
      if (!py::isinstance<py::float_>(point) && !py::isinstance<py::int_>(point)) {
        throw py::type_error(std::string(option) + ": " + std::string(py::repr(point)) +
                             " is not a number");
      }
      values.push_back(point.cast<double>());
    }
  }
  if (values.empty()) {
    throw py::value_error(std::string(option) + ": no point given");
  }
  if (static_cast<int>(values.size()) > kMaxPoints) {
    throw py::value_error(std::string(option) + ": more than " + std::to_string(kMaxPoints) +
                          " points");
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double value = values[i];
    // The test for finite comes first because nan compares false with both bounds and would slip
    // past them. For the BSC, 0 and 1 themselves are allowed; for the other channel any finite
    // number is, negative ones included.
    if (!std::isfinite(value) || (channel == ChannelKind::Bsc && (value < 0 || value > 1))) {
      throw py::value_error(
          std::string(option) + ": point " + std::to_string(i) + ", " + ShortestDecimal(value) +
          (channel == ChannelKind::Bsc ? " is not a probability" : " is not a finite number"));
    }
  }
  return values;
}

// The rows as the lab writes them: the library's columns, then the run's.
std::vector<std::string> Lines(const std::vector<SimulationRow>& rows, const RunIdentity& run) {
  // The run's columns are the same for every row, so their text is made once. It is appended below
  // with no separator of its own.
  const std::string runColumns = RunColumnsText(run);
  std::vector<std::string> lines;
  lines.reserve(rows.size());
  for (const SimulationRow& row : rows) {
    lines.push_back(SimulationCsvRow(row) + runColumns);
  }
  return lines;
}

// Fills a SimulationOptions from checked arguments, runs it without the interpreter's lock and
// returns the rows as CSV lines without the header. Each check throws before the run begins, so a
// bad argument costs no simulation time.
std::vector<std::string> Simulate(int r, int m, const std::vector<std::string>& decoders,
                                  const std::string& channel, const py::handle& points,
                                  std::int64_t seed, std::int64_t maxWords,
                                  std::int64_t targetErrors, std::pair<int, int> shard,
                                  std::optional<int> threads) {
  SimulationOptions options;
  options.r = r;
  options.m = m;
  if (!IsCode(Code{r, m})) {
    throw py::value_error(CodeText(r, m) + " is no code: 0 <= r <= m <= 30");
  }
  // The names go to the lab's reader as its comma-separated list; a name holding a comma
  // would be read as two, so it is refused as the name it is.
  std::string names;
  for (const std::string& name : decoders) {
    if (name.find(',') != std::string::npos) {
      throw py::value_error("decoder: '" + ShownText(name) + "' is none of " + kDecoderNames);
    }
    // Puts a comma before each name except the first: "reed" and "list:4" become "reed,list:4".
    names += (names.empty() ? "" : ",") + name;
  }
  TextFault fault;
  // An empty list skips the reader, so that the check below can report it in words that fit the
  // Python argument.
  if (!decoders.empty() && !ReadDecoderList(names, Code{r, m}, options.decoders, fault)) {
    // The lab's messages name its option, --decoder; here the argument is decoder.
    const std::string message = fault.message.starts_with("--") ? fault.message.substr(2)
                                                                 : fault.message;
    throw py::value_error(message);
  }
  if (decoders.empty()) {
    throw py::value_error("decoder: no decoder named");
  }
  if (!ChannelFromName(channel, options.channel)) {
    throw py::value_error("channel: '" + channel + "' is neither bsc nor awgn");
  }
  options.parameters = Points(points, options.channel);
  options.seed = CheckedCount(seed, "seed");
  options.maxWords = CheckedCount(maxWords, "max_words");
  options.targetErrors = CheckedCount(targetErrors, "target_errors");
  // Either count may be 0 by itself, but not both.
  if (options.maxWords == 0 && options.targetErrors == 0) {
    throw py::value_error("simulate needs max_words, target_errors or both");
  }
  // K counts from 1: (1, 4) to (4, 4) are the four shards of a run, while (0, 4) and (5, 4) are
  // refused.
  if (shard.second < 1 || shard.first < 1 || shard.first > shard.second) {
    throw py::value_error("shard: (" + std::to_string(shard.first) + ", " +
                          std::to_string(shard.second) + ") is not (K, N) with 1 <= K <= N");
  }
  options.shardIndex = shard.first;
  options.shardCount = shard.second;
  if (threads && (*threads < 1 || *threads > 4096)) {
    throw py::value_error("threads: " + std::to_string(*threads) + " is not in 1..4096");
  }
  // 0 stands for no number given. The range check above refuses a 0 from the caller, so the two
  // cannot be confused.
  options.threads = threads.value_or(0);

  // Ctrl+C: checked with the progress, every tenth of a second, on the calling thread.
  std::atomic<bool> cancel{false};
  bool interrupted = false;
  options.cancel = &cancel;
  options.progress = [&](const SimulationProgress&) {
    // RunSimulation is called with the lock released, so the callback must take it back before
    // calling into Python. It gives the lock up again on return.
    py::gil_scoped_acquire held;
    // A result other than 0 means that a signal handler raised, for example KeyboardInterrupt.
    // That exception stays pending in the interpreter; the callback only notes it and asks the run
    // to stop, and does not throw through the library.
    if (PyErr_CheckSignals() != 0) {
      interrupted = true;
      cancel.store(true);
    }
  };
  std::vector<SimulationRow> rows;
  {
    py::gil_scoped_release released;
    // The row callback runs without the interpreter's lock, so it stores plain C++ rows. They
    // become Python strings only after the function returns.
    RunSimulation(options, [&](const SimulationRow& row) { rows.push_back(row); });
  }
  // Tested after the lock is held again. error_already_set picks up the pending exception and
  // raises it in the caller, and the rows finished so far are dropped.
  if (interrupted) {
    throw py::error_already_set();
  }
  // The run's identity is built from the checked options, not from the raw arguments, so points
  // given as text or as a list count as the same when their values agree.
  return Lines(rows, RunIdentity{options.maxWords, options.targetErrors,
                                 PointListIdentity(options.parameters), std::string(DrawsVersion())});
}

// Reads one named column of a row dict as the type asked for. A missing column and a value that
// does not convert both become a ValueError with the row's index, counted from 0 as in the
// caller's list, and the column's name.
template <typename Value>
Value Column(const py::dict& row, const char* name, std::size_t index) {
  if (!row.contains(name)) {
    throw py::value_error("row " + std::to_string(index) + ": no column '" + name + "'");
  }
  try {
    return row[name].cast<Value>();
  } catch (const py::cast_error&) {
    throw py::value_error("row " + std::to_string(index) + ", column " + name + ": " +
                          std::string(py::repr(row[name])) + " is not of its type");
  }
}

// A text column of the run: no separator or line end, which would shift the CSV's columns.
std::string RunText(const py::dict& row, const char* name, std::size_t index) {
  std::string text = Column<std::string>(row, name, index);
  if (text.empty() || text.find_first_of(",\r\n") != std::string::npos) {
    throw py::value_error("row " + std::to_string(index) + ": bad " + name + " '" + text + "'");
  }
  return text;
}

// Turns one dict back into a SimulationRow, checking each column, and writes the run's columns
// into run. It does the reverse of Lines, but on a dict with the CSV's column names, not on a line
// of text.
SimulationRow RowOf(const py::handle& item, std::size_t index, RunIdentity& run) {
  if (!py::isinstance<py::dict>(item)) {
    throw py::type_error("row " + std::to_string(index) + ": expected a dict of the CSV's columns");
  }
  const auto row = py::reinterpret_borrow<py::dict>(item);
  // Builds the exception and leaves the throw to the caller, which keeps each throw visible where
  // the check is made.
  const auto fail = [&](const std::string& message) {
    return py::value_error("row " + std::to_string(index) + ": " + message);
  };
  SimulationRow out;
  out.code.r = Column<int>(row, "r", index);
  out.code.m = Column<int>(row, "m", index);
  if (!IsCode(out.code)) {
    throw fail(CodeText(out.code.r, out.code.m) + " is no code");
  }
  const std::string decoder = Column<std::string>(row, "decoder", index);
  if (!DecoderFromName(decoder, out.decoder)) {
    throw fail("unknown decoder '" + decoder + "'");
  }
  const std::string channel = Column<std::string>(row, "channel", index);
  if (!ChannelFromName(channel, out.channel)) {
    throw fail("unknown channel '" + channel + "'");
  }
  out.parameter = Column<double>(row, "param", index);
  if (!std::isfinite(out.parameter)) {
    throw fail("bad param " + std::to_string(out.parameter));
  }
  out.seed = CheckedCount(Column<std::int64_t>(row, "seed", index), "seed");
  const std::string shard = Column<std::string>(row, "shard", index);
  char slash = 0;
  int used = 0;
  // %n is not counted among the 3 conversions; it stores how many characters were read, and that
  // must be the whole text. "2/4" gives 2, '/', 4 and used = 3. "2/4x" also stops at 3 but has 4
  // characters, so it is refused, as are "2:4", "0/4" and "5/4".
  if (std::sscanf(shard.c_str(), "%d%c%d%n", &out.shardIndex, &slash, &out.shardCount, &used) !=
          3 ||
      slash != '/' || used != static_cast<int>(shard.size()) || out.shardIndex < 1 ||
      out.shardIndex > out.shardCount) {
    throw fail("bad shard '" + shard + "', expected K/N");
  }
  DecoderCounts& c = out.counts;
  c.words = CheckedCount(Column<std::int64_t>(row, "words", index), "words");
  c.bitErrors = CheckedCount(Column<std::int64_t>(row, "bit_errors", index), "bit_errors");
  c.wordErrors = CheckedCount(Column<std::int64_t>(row, "word_errors", index), "word_errors");
  c.detectedFailures =
      CheckedCount(Column<std::int64_t>(row, "detected_failures", index), "detected_failures");
  c.undetectedErrors =
      CheckedCount(Column<std::int64_t>(row, "undetected_errors", index), "undetected_errors");
  // Every wrong word is either detected or undetected, so the two must sum to word_errors: 3 + 2 =
  // 5. A word has at most n wrong bits, so 100 words of length 8 allow 800. That product is taken
  // in double because words times n can pass 64 bits.
  if (c.detectedFailures + c.undetectedErrors != c.wordErrors || c.wordErrors > c.words ||
      static_cast<double>(c.bitErrors) >
          static_cast<double>(c.words) * static_cast<double>(ParametersOf(out.code).n)) {
    throw fail("the counts do not add up");
  }
  const double perWord = Column<double>(row, "us_per_word", index);
  if (!std::isfinite(perWord) || perWord < 0) {
    throw fail("bad us_per_word");
  }
  // The CSV gives microseconds per word, while the row holds the total in seconds: 2.5 over
  // 4,000,000 words gives 10 seconds.
  c.seconds = perWord * static_cast<double>(c.words) / 1e6;
  run.maxWords = CheckedCount(Column<std::int64_t>(row, "max_words", index), "max_words");
  run.targetErrors =
      CheckedCount(Column<std::int64_t>(row, "target_errors", index), "target_errors");
  run.points = RunText(row, "points", index);
  run.version = RunText(row, "version", index);
  return out;
}

// Writes the rows as one CSV text, each line ended by a line feed, after checking each through
// RowOf. No rows give the header alone. Merge uses the same text as input for the library.
std::string CsvText(const py::iterable& rows) {
  std::string text = RunCsvHeader();
  text += '\n';
  std::size_t index = 0;
  for (const py::handle item : rows) {
    // A fresh identity for each item: every line carries the run columns of its own dict, so rows
    // of different runs keep their differences in the text.
    RunIdentity run;
    const SimulationRow row = RowOf(item, index++, run);
    text += SimulationCsvRow(row) + RunColumnsText(run);
    text += '\n';
  }
  return text;
}

// Takes any number of row lists, one for each shard file, and merges them by the library's own CSV
// reader: each list becomes text, each text a stream, and MergeShards reads the streams.
std::vector<std::string> Merge(const py::args& rowLists) {
  std::vector<std::string> texts;
  for (const py::handle rows : rowLists) {
    texts.push_back(CsvText(rows.cast<py::iterable>()));
  }
  std::vector<std::istringstream> streams;
  streams.reserve(texts.size());
  std::vector<ShardInput> inputs;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    streams.emplace_back(texts[i]);
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The addresses are taken in a second loop, once streams has its final size. A vector that
    // grows may move its elements, which would leave earlier pointers dangling. The name counts
    // lists from 0, like the caller's arguments.
    inputs.push_back(ShardInput{"row list " + std::to_string(i), &streams[i]});
  }
  if (inputs.empty()) {
    throw py::value_error("merge: no row list given");
  }
  std::vector<SimulationRow> rows;
  RunIdentity run;
  MergeError error;
  if (!MergeShards(inputs, rows, run, error)) {
    // Line 1 is the header; line l holds row l - 2 of its list.
    throw py::value_error(error.file +
                          (error.line > 1 ? ", row " + std::to_string(error.line - 2) : "") + ": " +
                          error.message);
  }
  return Lines(rows, run);
}

}  // namespace

// Adds the simulation functions to the module that the caller is setting up. _simulate and _merge
// return lists of lines without the header, which _csv_header gives separately, while _to_csv
// returns one text with the header included.
void AddSimulation(py::module_& module) {
  module.def("_simulate", &Simulate, py::arg("r"), py::arg("m"), py::arg("decoders"),
             py::arg("channel"), py::arg("points"), py::arg("seed"), py::arg("max_words"),
             py::arg("target_errors"), py::arg("shard"), py::arg("threads"),
             "The CSV lines of a simulation, without the header.");
  module.def("_csv_header", &RunCsvHeader);
  module.def("_to_csv", &CsvText, py::arg("rows"), "The CSV text of rows, header first.");
  module.def("_merge", &Merge, "The CSV lines of the merged shards, without the header.");
}

}  // namespace rmcodes::python
