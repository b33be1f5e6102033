// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "rmcodes/sim/shard_merge.h"
#include "rmcodes/sim/point_runner.h"

namespace rmcodes {
namespace {

// Runs short simulations in-process and checks that their counts depend only on the options and
// seed, not on threads, stepping or sharding. Rows go from RunSimulation's callback into a vector
// and become CSV text, which is either compared without its time column or fed back through string
// streams to MergeShards. The runner tests cover block splitting, stop rules, a theoretical error
// bound and cancelling; the merge tests cover whole-run equality and the place and wording of each
// fault. The tests share no state, and their fixed seeds are what make exact comparison possible.
SimulationOptions RmTwoSix() {
  SimulationOptions options;
  options.r = 2;
  options.m = 6;
  options.channel = ChannelKind::Bsc;
  options.parameters = {0.02, 0.06, 0.1};
  options.decoders = {DecoderKind::Reed, DecoderKind::SecondType};
  options.seed = 2026;
  return options;
}

// Collects the rows in the order RunSimulation delivers them, an order that tests indexing by
// point and decoder rely on. The push_back takes no lock, so the callback must not be entered by
// two threads at once. completed receives the run's return value, which is false after a cancel.
std::vector<SimulationRow> Simulate(const SimulationOptions& options, bool* completed = nullptr) {
  std::vector<SimulationRow> rows;
  const bool done = RunSimulation(options, [&](const SimulationRow& row) { rows.push_back(row); });
  if (completed != nullptr) {
    *completed = done;
  }
  return rows;
}

// The CSV lines without the time column, which alone may differ between equal runs.
std::string Untimed(const std::vector<SimulationRow>& rows) {
  std::string text;
  for (const SimulationRow& row : rows) {
    const std::string line = SimulationCsvRow(row);
    // Cuts at the last comma, so the time must stay the last column of SimulationCsvRow; a column
    // added after it would leave the time in the compared text.
    text += line.substr(0, line.rfind(',')) + "\n";
  }
  return text;
}

// The lab's CSV of the rows, as simulate writes it, with the run's columns of one run.
std::string Csv(const std::vector<SimulationRow>& rows) {
  std::string text = RunCsvHeader() + "\n";
  for (const SimulationRow& row : rows) {
    // RunColumnsText brings its own leading comma. Every shard gets the same identity, or the
    // merge would refuse them as parts of different runs. The two zeros stand for unset stop
    // rules, so the merge does not hold the word counts against a limit.
    text += SimulationCsvRow(row) + RunColumnsText(RunIdentity{0, 0, "1:0", "test"}) + "\n";
  }
  return text;
}

TEST(PointRunnerTest, ShardBlocksTakeEveryBlockOnce) {
  // 10 blocks and 17 words: blocks 0..10, the last of 17 words.
  const std::uint64_t words = 10 * kBlockWords + 17;
  EXPECT_EQ(WordsInBlock(words, 9), kBlockWords);
  EXPECT_EQ(WordsInBlock(words, 10), 17);
  EXPECT_EQ(WordsInBlock(words, 11), 0);
  // With 12 and 20 shards there are more shards than the 11 blocks, so some must report a count of
  // 0. Shard indices start at 1.
  for (const int n : {1, 2, 3, 11, 12, 20}) {
    std::uint64_t total = 0;
    for (int k = 1; k <= n; ++k) {
      total += ShardBlockCount(words, k, n);
    }
    EXPECT_EQ(total, 11u) << n;
  }
}

TEST(PointRunnerTest, RowsDoNotDependOnTheNumberOfThreads) {
  for (const bool byTarget : {false, true}) {
    SimulationOptions options = RmTwoSix();
    if (byTarget) {
      options.targetErrors = 30;
      // The target rule gets a cap as well, which bounds the points where errors are rare, such as
      // p = 0.02.
      options.maxWords = 200 * kBlockWords;
    } else {
      options.maxWords = 7 * kBlockWords + 100;
    }
    options.threads = 1;
    const auto one = Simulate(options);
    options.threads = 8;
    const auto eight = Simulate(options);
    // Three parameters times two decoders give six rows.
    ASSERT_EQ(one.size(), 6u);
    EXPECT_EQ(Untimed(one), Untimed(eight)) << "target " << byTarget;
    for (const SimulationRow& row : one) {
      const DecoderCounts& c = row.counts;
      // A word error is either a detected failure or an undetected wrong word, so the two must add
      // up exactly, whichever rule stopped the run.
      EXPECT_EQ(c.wordErrors, c.detectedFailures + c.undetectedErrors);
      // Only a run without a target has a word count known in advance; a target may end a point
      // before the cap.
      if (!byTarget) {
        EXPECT_EQ(c.words, options.maxWords);
      }
    }
  }
}

// A point stops at the first block, in block order, after which every decoder has made the
// target's word errors: the run one block shorter has a decoder below the target.
TEST(PointRunnerTest, TargetStopsAtTheFirstBlockWhereEveryDecoderReachedIt) {
  SimulationOptions options = RmTwoSix();
  options.parameters = {0.06};
  options.targetErrors = 25;
  options.threads = 6;
  const auto rows = Simulate(options);
  ASSERT_EQ(rows.size(), 2u);
  const std::uint64_t words = rows[0].counts.words;
  EXPECT_EQ(rows[1].counts.words, words);
  // The stop rule is applied between blocks, so a target run ends on a whole number of blocks.
  EXPECT_EQ(words % kBlockWords, 0u);
  EXPECT_GE(rows[0].counts.wordErrors, 25u);
  EXPECT_GE(rows[1].counts.wordErrors, 25u);
  // A target of 0 switches that rule off, leaving maxWords alone to end the run exactly one block
  // earlier. With the seed unchanged, the shorter run repeats the longer one's blocks except the
  // last.
  options.targetErrors = 0;
  options.maxWords = words - kBlockWords;
  const auto shorter = Simulate(options);
  EXPECT_TRUE(shorter[0].counts.wordErrors < 25 || shorter[1].counts.wordErrors < 25);
  // The decoders differ, so one of them went past the target.
  EXPECT_NE(rows[0].counts.wordErrors, rows[1].counts.wordErrors);
}

// The page's worker runs points with SerialPoint, block by block on one thread: its counts
// are the threaded runner's, for word counts and targets, whole runs and shards.
TEST(PointRunnerTest, SerialPointGivesTheThreadedCounts) {
  // A 0 in maxWords or targetErrors leaves that stop rule out. The last case sets both, so the two
  // runners must also agree when a cap and a target apply together.
  struct Case {
    std::uint64_t maxWords;
    std::uint64_t targetErrors;
    int shardIndex;
    int shardCount;
  };
  const Case cases[] = {{5 * kBlockWords + 3, 0, 1, 1},
                        {5 * kBlockWords + 3, 0, 2, 3},
                        {0, 30, 1, 1},
                        {0, 30, 3, 4},
                        {40 * kBlockWords, 1000000, 1, 1}};
  for (const Case& c : cases) {
    SimulationOptions options = RmTwoSix();
    options.parameters = {0.06, 0.1};  // where 30 word errors come within a few blocks
    options.maxWords = c.maxWords;
    options.targetErrors = c.targetErrors;
    options.shardIndex = c.shardIndex;
    options.shardCount = c.shardCount;
    options.threads = 5;
    const auto rows = Simulate(options);
    ASSERT_EQ(rows.size(), options.parameters.size() * options.decoders.size());
    for (std::size_t point = 0; point < options.parameters.size(); ++point) {
      SimulationSetup setup;
      setup.code = Code{options.r, options.m};
      setup.channel = options.channel;
      setup.parameter = options.parameters[point];
      setup.decoders = {options.decoders[0], options.decoders[1]};
      setup.decoderCount = 2;
      // The point's index goes in beside the seed, so it must be the parameter's position in the
      // threaded run's list. Passing 0 for each point would not describe the same run.
      SerialPoint serial(setup, options.seed, point,
                         {c.maxWords, c.targetErrors, c.shardIndex, c.shardCount});
      while (!serial.Done()) {
        serial.Step();
      }
      for (int d = 0; d < 2; ++d) {
        // Rows come point by point with the decoders inside each point, so point 1 with decoder 0
        // is rows[2].
        SimulationRow row = rows[point * 2 + d];
        // The text is taken before the counts are replaced. Everything else in the row stays the
        // threaded run's, so a difference can only come from the counts.
        const std::string threaded = Untimed({row});
        row.counts = serial.Counts()[d];
        EXPECT_EQ(Untimed({row}), threaded) << "point " << point << " decoder " << d;
      }
    }
  }
}

TEST(PointRunnerTest, CleanChannelGivesNoError) {
  SimulationOptions options = RmTwoSix();
  options.parameters = {0.0};
  options.maxWords = 3 * kBlockWords;
  options.threads = 3;
  for (const SimulationRow& row : Simulate(options)) {
    EXPECT_EQ(row.counts.words, options.maxWords);
    EXPECT_EQ(row.counts.wordErrors, 0u);
    EXPECT_EQ(row.counts.bitErrors, 0u);
  }
}

// Over a BSC the Reed decoder decodes every word with at most t errors right, so its word
// error rate is at most P(more than t errors); the Wilson interval's low end stays below it.
TEST(PointRunnerTest, ReedWordErrorRateIsBoundedByTheChanceOfMoreThanTErrors) {
  struct Case {
    int r;
    int m;
    double p;
  };
  for (const Case c : {Case{1, 5, 0.15}, Case{2, 6, 0.08}, Case{3, 7, 0.05}}) {
    // Built without RmTwoSix, so the channel is the default of SimulationOptions. The bound below
    // assumes bits flipped independently with probability p.
    SimulationOptions options;
    options.r = c.r;
    options.m = c.m;
    options.parameters = {c.p};
    options.decoders = {DecoderKind::Reed};
    options.seed = 5;
    options.maxWords = 40 * kBlockWords;
    options.threads = 4;
    const auto rows = Simulate(options);
    ASSERT_EQ(rows.size(), 1u);
    const CodeParameters shape = ParametersOf(Code{c.r, c.m});
    double atMostT = 0;
    for (int e = 0; e <= shape.t; ++e) {
      // Adds the binomial probability of exactly e errors, computed through logarithms so that
      // large factorials never appear. For RM(1,5) at p = 0.15, e = 0 gives 0.85^32, about 0.0055.
      // p must lie strictly between 0 and 1, since log(0) would spoil the sum.
      atMostT += std::exp(std::lgamma(shape.n + 1.0) - std::lgamma(e + 1.0) -
                          std::lgamma(shape.n - e + 1.0) + e * std::log(c.p) +
                          (shape.n - e) * std::log1p(-c.p));
    }
    const double bound = 1 - atMostT;
    const DecoderCounts& counts = rows[0].counts;
    const Interval interval = WilsonInterval(counts.wordErrors, counts.words);
    EXPECT_LE(interval.low, bound) << "RM(" << c.r << "," << c.m << ")";
    // Not a bound met by a rate of 0: the words beyond the radius are many.
    EXPECT_GT(bound, 0.05);
    EXPECT_GT(counts.wordErrors, 0u);
  }
}

TEST(PointRunnerTest, CancelEndsTheRunWithTheBlocksCommittedSoFar) {
  SimulationOptions options = RmTwoSix();
  options.parameters = {0.0, 0.01};
  options.targetErrors = 1;  // never reached at p = 0
  options.threads = 4;
  // Set inside the progress callback while worker threads run, hence atomic. The options hold only
  // its address, so it must outlive the run.
  std::atomic<bool> cancel{false};
  options.cancel = &cancel;
  int progressCalls = 0;
  options.progress = [&](const SimulationProgress& progress) {
    ++progressCalls;
    // The first point cannot end by itself, because a noiseless channel never yields the one error
    // asked for. Progress on point 1 would mean the stop rule had fired wrongly.
    EXPECT_EQ(progress.point, 0);
    EXPECT_EQ(progress.counts->size(), 2u);
    if ((*progress.counts)[0].words >= 8 * kBlockWords) {
      cancel = true;
    }
  };
  bool completed = true;
  const auto rows = Simulate(options, &completed);
  EXPECT_FALSE(completed);
  EXPECT_GT(progressCalls, 0);
  ASSERT_EQ(rows.size(), 2u);  // the first point only
  for (const SimulationRow& row : rows) {
    // A cancelled point still delivers its rows. Blocks may be committed after the flag is set, so
    // the count is at least 8 blocks rather than exactly 8, but never a partial block.
    EXPECT_GE(row.counts.words, 8u * kBlockWords);
    EXPECT_EQ(row.counts.words % kBlockWords, 0u);
    EXPECT_EQ(row.counts.wordErrors, 0u);
  }
}

// Runs every shard, writes each to its own in-memory CSV and merges them. The options are a copy
// because the shard fields are overwritten, so whatever shard the caller had set is ignored. The
// caller must check merged before using the rows.
std::vector<SimulationRow> SimulateShardsAndMerge(SimulationOptions options, int shards,
                                                  MergeError& error, bool& merged) {
  // Sized once and never grown, since inputs keeps pointers to these streams.
  std::vector<std::stringstream> files(shards);
  std::vector<ShardInput> inputs;
  // Fed in reverse order: the merge must not depend on it.
  for (int k = shards; k >= 1; --k) {
    options.shardIndex = k;
    options.shardCount = shards;
    files[k - 1] << Csv(Simulate(options));
  }
  for (int k = shards; k >= 1; --k) {
    inputs.push_back({"shard" + std::to_string(k) + ".csv", &files[k - 1]});
  }
  std::vector<SimulationRow> rows;
  RunIdentity run;
  merged = MergeShards(inputs, rows, run, error);
  return rows;
}

TEST(MergeTest, MergedShardsOfAWordCountRunAreTheWholeRun) {
  SimulationOptions options = RmTwoSix();
  options.maxWords = 10 * kBlockWords + 17;
  options.threads = 3;
  const std::string whole = Untimed(Simulate(options));
  // The run has 11 blocks, so with 15 shards at least four are empty. They must still write their
  // rows, because the merge treats an absent shard as a fault.
  for (const int shards : {1, 3, 4, 15}) {  // 15: shards with no block
    MergeError error;
    bool merged = false;
    const auto rows = SimulateShardsAndMerge(options, shards, error, merged);
    ASSERT_TRUE(merged) << error.file << ":" << error.line << ": " << error.message;
    EXPECT_EQ(Untimed(rows), whole) << shards << " shards";
  }
}

TEST(MergeTest, ShardsOfATargetRunEachStopAtTheirShare) {
  SimulationOptions options = RmTwoSix();
  options.parameters = {0.06};
  options.targetErrors = 40;
  options.threads = 4;
  options.shardIndex = 2;
  options.shardCount = 4;
  for (const SimulationRow& row : Simulate(options)) {
    // A target of 40 over 4 shards is a share of 10 each, which is why the merged rows below reach
    // at least 40.
    EXPECT_GE(row.counts.wordErrors, 10u);
    EXPECT_EQ(row.shardIndex, 2);
  }
  MergeError error;
  bool merged = false;
  const auto rows = SimulateShardsAndMerge(options, 4, error, merged);
  ASSERT_TRUE(merged) << error.message;
  for (const SimulationRow& row : rows) {
    EXPECT_GE(row.counts.wordErrors, 40u);
    EXPECT_EQ(row.shardCount, 1);
  }
}

TEST(MergeTest, FaultyInputsAreNamedWithTheirPlace) {
  const std::string header = RunCsvHeader() + "\n";
  // The run's columns: the stop rules, the point list's identity, the version.
  const std::string run = ",200,0,1:ab,0.3.0\n";
  const std::string row1 =
      "2,5,32,16,8,3,reed,bsc,0.05,7,1/2,100,30,3,2,1,0.009375,0.03,0.0102,0.0845,1.000" + run;
  const std::string row2 =
      "2,5,32,16,8,3,reed,bsc,0.05,7,2/2,100,32,4,2,2,0.01,0.04,0.0157,0.0984,3.000" + run;
  // The second shard's row without the run's columns, so that a case can append differing ones.
  const std::string row2Of =
      "2,5,32,16,8,3,reed,bsc,0.05,7,2/2,100,32,4,2,2,0.01,0.04,0.0157,0.0984,3.000";
  struct Case {
    std::string first;
    std::string second;
    std::string file;
    int line;
    int column;
    std::string message;
  };
  // A missing shard has no line of its own and is reported at the row of a shard that is present.
  // Faults of a sum appear at the row that tips it: 150 + 51 = 201 is blamed on b.csv. Order
  // matters too: 3201 bit errors also exceed 3 x 32, yet the message expected is the one for words
  // x n. The overflow case has max_words 0, so the limit on words does not catch it first.
  const std::vector<Case> cases = {
      {header + row1, header + row1, "b.csv", 2, 0,
       "shard 1/2 of RM(2,5) reed bsc param 0.05 seed 7 appears twice"},
      {header + row1, header, "a.csv", 2, 0,
       "shard 2/2 of RM(2,5) reed bsc param 0.05 seed 7 is missing"},
      {row1, header + row2, "a.csv", 1, 1, "expected the header line of simulate's CSV"},
      {header + "2,5,32,16,8,3,reed,bsc,0.05,7,1/2,1x0,30,3,2,1,0,0,0,0,1" + run, header + row2,
       "a.csv", 2, 35, "bad words '1x0'"},
      {header + "2,5,32,16,8,3,reed,bsc,0.05,7,1/2,100,30,3,2,1,0,0,0,0" + run, header + row2,
       "a.csv", 2, 0, "expected 25 columns, found 24"},
      {header + "2,5,32,16,4,3,reed,bsc,0.05,7,1/2,100,30,3,2,1,0,0,0,0,1" + run, header + row2,
       "a.csv", 2, 5, "n, k, d, t do not belong to RM(2,5)"},
      {header + "2,5,32,16,8,3,hard,bsc,0.05,7,1/2,100,30,3,2,1,0,0,0,0,1" + run, header + row2,
       "a.csv", 2, 15, "unknown decoder 'hard'"},
      {header + "2,5,32,16,8,3,reed,bsc,0.05,7,3/2,100,30,3,2,1,0,0,0,0,1" + run, header + row2,
       "a.csv", 2, 31, "bad shard '3/2', expected K/N"},
      // Counts that cannot be: each names the one that is wrong.
      {header + "2,5,32,16,8,3,reed,bsc,0.05,7,1/2,100,30,3,1,1,0,0,0,0,1" + run, header + row2,
       "a.csv", 2, 42, "word_errors 3 is not detected_failures + undetected_errors = 1 + 1"},
      {header + "2,5,32,16,8,3,reed,bsc,0.05,7,1/2,2,30,3,2,1,0,0,0,0,1" + run, header + row2,
       "a.csv", 2, 40, "word_errors 3 exceeds words 2"},
      {header + "2,5,32,16,8,3,reed,bsc,0.05,7,1/2,100,5,0,0,0,0,0,0,0,1" + run, header + row2,
       "a.csv", 2, 39,
       "bit_errors 5 exceeds word_errors x n = 0 x 32: only a word in error has bit errors"},
      {header + "2,5,32,16,8,3,reed,bsc,0.05,7,1/2,201,30,3,2,1,0,0,0,0,1" + run, header + row2,
       "a.csv", 2, 35, "words 201 exceeds max_words 200"},
      {header + "2,5,32,16,8,3,reed,bsc,0.05,7,1/2,150,30,3,2,1,0,0,0,0,1" + run,
       header + "2,5,32,16,8,3,reed,bsc,0.05,7,2/2,51,30,3,2,1,0,0,0,0,1" + run, "b.csv", 2, 0,
       "the words of RM(2,5) reed bsc param 0.05 seed 7 sum to 201 with the shards before, above "
       "max_words 200"},
      {header + row1, header + "2,5,32,16,8,3,reed,bsc,0.05,7,2/3,100,32,4,2,2,0,0,0,0,3" + run,
       "b.csv", 2, 0, "shard of 3 parts among shards of 2"},
      // More bit errors than the 100 words of 32 positions hold.
      {header + "2,5,32,16,8,3,reed,bsc,0.05,7,1/2,100,3201,3,2,1,0,0,0,0,1" + run, header + row2,
       "a.csv", 2, 39, "bit_errors 3201 exceeds words x n = 100 x 32"},
      // Counts that pass 2^64 - 1 when summed.
      {header + "2,5,32,16,8,3,reed,bsc,0.05,7,1/2,18446744073709551615,0,0,0,0,0,0,0,0,1" +
           ",0,5,1:ab,0.3.0\n",
       header + "2,5,32,16,8,3,reed,bsc,0.05,7,2/2,1,0,0,0,0,0,0,0,0,1" + ",0,5,1:ab,0.3.0\n",
       "b.csv", 2, 0,
       "the counts of RM(2,5) reed bsc param 0.05 seed 7 pass 2^64 - 1 when summed with the "
       "shards before"},
      // Shards of different runs: another stop rule, another version.
      {header + row1, header + row2Of + ",300,0,1:ab,0.3.0\n", "b.csv", 2, 78,
       "max_words 300 differs from 200 of a.csv:2: shards of different runs"},
      {header + row1, header + row2Of + ",200,0,1:ab,0.2.9\n", "b.csv", 2, 89,
       "version 0.2.9 differs from 0.3.0 of a.csv:2: shards of different runs"},
  };
  for (const Case& c : cases) {
    // Fresh streams for each case, since a merge consumes what it reads.
    std::stringstream a(c.first);
    std::stringstream b(c.second);
    std::vector<SimulationRow> rows;
    RunIdentity runOf;
    MergeError error;
    EXPECT_FALSE(MergeShards({{"a.csv", &a}, {"b.csv", &b}}, rows, runOf, error)) << c.message;
    EXPECT_EQ(error.file, c.file) << c.message;
    EXPECT_EQ(error.line, c.line) << c.message;
    EXPECT_EQ(error.column, c.column) << c.message;
    EXPECT_EQ(error.message, c.message);
  }
  // And the two good shards merge: sums, rates again, the time weighted by the words.
  std::stringstream a(header + row1);
  // Blank lines before the header and after the last row must be skipped without a fault.
  std::stringstream b("\n" + header + row2 + "\n");
  std::vector<SimulationRow> rows;
  RunIdentity runOf;
  MergeError error;
  ASSERT_TRUE(MergeShards({{"a.csv", &a}, {"b.csv", &b}}, rows, runOf, error)) << error.message;
  EXPECT_EQ(RunColumnsText(runOf) + "\n", run);
  ASSERT_EQ(rows.size(), 1u);
  // Traced from the two rows: 100 + 100 words, 30 + 32 = 62 bit errors and 3 + 4 = 7 word errors.
  // The rates follow as 62 / (200 x 32) = 0.0096875 and 7 / 200 = 0.035, and the time as (100 x 1
  // + 100 x 3) / 200 = 2. The shard column becomes 1/1, like that of an unsharded run.
  EXPECT_EQ(SimulationCsvRow(rows[0]),
            "2,5,32,16,8,3,reed,bsc,0.05,7,1/1,200,62,7,4,3,0.0096875,0.035,0.0170555,0.0704706,"
            "2.000");
}

}  // namespace
}  // namespace rmcodes
