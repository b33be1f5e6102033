// SPDX-License-Identifier: MIT
#include "rmcodes/sim/shard_merge.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace rmcodes {

namespace {

// The library's columns and then the run's.
constexpr int kRowColumns = 21;
// 25 fields to a row: indexes 0 to 20 are the library's, 21 to 24 the run's.
constexpr int kColumns = kRowColumns + kRunColumns;

// One cell of a row. The text is a view into the line being parsed, so it must not outlive that
// line; column is the 1-based place where it starts, for error messages.
struct Field {
  std::string_view text;
  int column = 0;
};

// Takes the text only as a whole: an empty cell, a leading space, a trailing letter as in "12x", a
// minus sign for an unsigned type and a value out of the type's range are all refused.
template <typename Number>
bool ReadNumber(std::string_view text, Number& value) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty();
}

// Doubles by the C library: the standard libraries of clang (libc++) and of the web page have
// no from_chars for floating point. The C locale is in force, so the decimal point is a point.
bool ReadNumber(std::string_view text, double& value) {
  // strtod needs a terminated string, while the view runs straight on into the rest of the line.
  const std::string copy(text);
  char* end = nullptr;
  value = std::strtod(copy.c_str(), &end);
  // strtod skips a leading space by itself, hence the test of the first character. The finite test
  // refuses "inf", "nan" and overflowing values such as 1e999; with no NaN as a parameter, the
  // ordering of RowKey stays valid.
  return !copy.empty() && copy.front() != ' ' && end == copy.c_str() + copy.size() &&
         std::isfinite(value);
}

// What the rows of one result share across shards; the shard is left out. The parameter is
// compared as a double, so "0.1" and "1e-1" give the same key.
struct RowKey {
  int r;
  int m;
  DecoderKind decoder;
  ChannelKind channel;
  double parameter;
  std::uint64_t seed;
  bool operator<(const RowKey& other) const {
    return std::tie(r, m, decoder, channel, parameter, seed) <
           std::tie(other.r, other.m, other.decoder, other.channel, other.parameter, other.seed);
  }
};

// The running sum for one key. The file and line let a shard missing at the end be reported at a
// row that does exist.
struct Merged {
  SimulationRow row;
  std::vector<bool> shards;  // seen, by K - 1
  std::string file;          // where the key was first seen
  int line = 0;
};

// Made anew for each line that is not blank. It keeps references to the file name and the error,
// so both must outlive it.
class Parser {
 public:
  Parser(const std::string& file, int line, MergeError& error)
      : file_(file), line_(line), error_(error) {}

  // Returns false so that a caller can report and leave in one statement. Column 0 is passed when
  // the message concerns the row as a whole.
  bool Fail(int column, std::string message) {
    error_ = {file_, line_, column, std::move(message)};
    return false;
  }

  // Fills row and its run's columns from the line; shardIndex/shardCount as written.
  bool ParseRow(std::string_view line, SimulationRow& row, RunIdentity& run) {
    std::vector<Field> fields;
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = line.find(',', start);
      // On the last field comma is npos, and substr cuts the oversized length to the rest of the
      // line. Quotes have no special meaning, and a trailing comma yields one more, empty field.
      fields.push_back({line.substr(start, comma - start), static_cast<int>(start) + 1});
      if (comma == std::string_view::npos) {
        break;
      }
      start = comma + 1;
    }
    // The fixed indexes below rely on this count.
    if (fields.size() != kColumns) {
      return Fail(0, "expected " + std::to_string(kColumns) + " columns, found " +
                         std::to_string(fields.size()));
    }
    // Generic over the target type, so each column is range-checked against the type of the
    // variable it fills.
    const auto integer = [&](int index, auto& value, const char* name) {
      if (!ReadNumber(fields[index].text, value)) {
        return Fail(fields[index].column,
                    std::string("bad ") + name + " '" + std::string(fields[index].text) + "'");
      }
      return true;
    };
    std::int64_t n = 0, k = 0, d = 0, t = 0;
    if (!integer(0, row.code.r, "r") || !integer(1, row.code.m, "m") || !integer(2, n, "n") ||
        !integer(3, k, "k") || !integer(4, d, "d") || !integer(5, t, "t")) {
      return false;
    }
    // Comes before ParametersOf, which thus sees only 0 <= r <= m <= 30.
    if (row.code.r < 0 || row.code.r > row.code.m || row.code.m > 30) {
      return Fail(fields[0].column, "no code RM(" + std::to_string(row.code.r) + "," +
                                        std::to_string(row.code.m) + ")");
    }
    const CodeParameters shape = ParametersOf(row.code);
    // These columns follow from r and m, so a mismatch means a damaged or edited row: RM(1,3), for
    // one, has n = 8, k = 4 and d = 4.
    if (n != shape.n || k != shape.k || d != shape.d || t != shape.t) {
      return Fail(fields[2].column, "n, k, d, t do not belong to RM(" + std::to_string(row.code.r) +
                                        "," + std::to_string(row.code.m) + ")");
    }
    if (!DecoderFromName(fields[6].text, row.decoder)) {
      return Fail(fields[6].column, "unknown decoder '" + std::string(fields[6].text) + "'");
    }
    if (!ChannelFromName(fields[7].text, row.channel)) {
      return Fail(fields[7].column, "unknown channel '" + std::string(fields[7].text) + "'");
    }
    if (!ReadNumber(fields[8].text, row.parameter)) {
      return Fail(fields[8].column, "bad param '" + std::string(fields[8].text) + "'");
    }
    if (!integer(9, row.seed, "seed")) {
      return false;
    }
    const std::string_view shard = fields[10].text;
    const std::size_t slash = shard.find('/');
    // "2/4" gives K = 2 and N = 4. MergeShards indexes its list of seen shards with K - 1 and
    // relies on 1 <= K <= N.
    if (slash == std::string_view::npos || !ReadNumber(shard.substr(0, slash), row.shardIndex) ||
        !ReadNumber(shard.substr(slash + 1), row.shardCount) || row.shardCount < 1 ||
        row.shardIndex < 1 || row.shardIndex > row.shardCount) {
      return Fail(fields[10].column, "bad shard '" + std::string(shard) + "', expected K/N");
    }
    DecoderCounts& c = row.counts;
    if (!integer(11, c.words, "words") || !integer(12, c.bitErrors, "bit_errors") ||
        !integer(13, c.wordErrors, "word_errors") ||
        !integer(14, c.detectedFailures, "detected_failures") ||
        !integer(15, c.undetectedErrors, "undetected_errors")) {
      return false;
    }
    std::uint64_t failures = 0;
    // The overflow test matters: a sum that wrapped past 2^64 could otherwise happen to equal
    // word_errors.
    if (__builtin_add_overflow(c.detectedFailures, c.undetectedErrors, &failures) ||
        failures != c.wordErrors) {
      return Fail(fields[13].column, "word_errors " + std::to_string(c.wordErrors) +
                                         " is not detected_failures + undetected_errors = " +
                                         std::to_string(c.detectedFailures) + " + " +
                                         std::to_string(c.undetectedErrors));
    }
    if (c.wordErrors > c.words) {
      return Fail(fields[13].column, "word_errors " + std::to_string(c.wordErrors) +
                                         " exceeds words " + std::to_string(c.words));
    }
    // A word has n positions, and only a word in error has bit errors: no more bit errors than
    // words times n, nor than word errors times n, compared by division so that the products
    // cannot overflow.
    const auto n64 = static_cast<std::uint64_t>(shape.n);
    // True when bitErrors > count * n. With n = 8 and count = 2, 17 bit errors give quotient 2 and
    // remainder 1, so they exceed; 16 leave no remainder and pass.
    const auto exceeds = [&](std::uint64_t count) {
      return c.bitErrors / n64 > count || (c.bitErrors / n64 == count && c.bitErrors % n64 != 0);
    };
    if (exceeds(c.words)) {
      return Fail(fields[12].column, "bit_errors " + std::to_string(c.bitErrors) +
                                         " exceeds words x n = " + std::to_string(c.words) + " x " +
                                         std::to_string(shape.n));
    }
    if (exceeds(c.wordErrors)) {
      return Fail(fields[12].column,
                  "bit_errors " + std::to_string(c.bitErrors) +
                      " exceeds word_errors x n = " + std::to_string(c.wordErrors) + " x " +
                      std::to_string(shape.n) + ": only a word in error has bit errors");
    }
    double usPerWord = 0;
    // Fields 16 to 19 are passed over: their contents have no effect on the merge.
    if (!ReadNumber(fields[20].text, usPerWord)) {
      return Fail(fields[20].column, "bad us_per_word '" + std::string(fields[20].text) + "'");
    }
    // Turns the mean back into a total, because totals can be added across shards and means
    // cannot: 2.5 us over 4000000 words is 10 seconds.
    c.seconds = usPerWord * static_cast<double>(c.words) / 1e6;
    if (!integer(21, run.maxWords, "max_words") ||
        !integer(22, run.targetErrors, "target_errors")) {
      return false;
    }
    // A run that ends at max_words has no row of more words, shard or not.
    if (run.maxWords != 0 && c.words > run.maxWords) {
      return Fail(fields[11].column, "words " + std::to_string(c.words) + " exceeds max_words " +
                                         std::to_string(run.maxWords));
    }
    // Copied out of the line, since the identity of the first row is kept while later lines are
    // read. Neither text is checked for form here, only compared between rows.
    run.points = std::string(fields[23].text);
    run.version = std::string(fields[24].text);
    // Kept for RunDifference, which points its message at the column that disagrees.
    runColumns_ = {fields[21].column, fields[22].column, fields[23].column, fields[24].column};
    return true;
  }

  // Where the run's columns of the last row parsed begin.
  const std::array<int, kRunColumns>& RunColumnPlaces() const { return runColumns_; }

 private:
  const std::string& file_;
  int line_;
  MergeError& error_;
  std::array<int, kRunColumns> runColumns_{};
};

// Empty when the two runs agree; else which column differs and how, for the message.
std::string RunDifference(const RunIdentity& row, const RunIdentity& first, int& place,
                          const std::array<int, kRunColumns>& places) {
  // Sets place only when a difference is found; the columns are compared from left to right and
  // the first mismatch is the one reported.
  const auto differs = [&](int index, const char* name, const std::string& value,
                           const std::string& firstValue) {
    place = places[index];
    return std::string(name) + " " + value + " differs from " + firstValue;
  };
  if (row.maxWords != first.maxWords) {
    return differs(0, "max_words", std::to_string(row.maxWords), std::to_string(first.maxWords));
  }
  if (row.targetErrors != first.targetErrors) {
    return differs(1, "target_errors", std::to_string(row.targetErrors),
                   std::to_string(first.targetErrors));
  }
  if (row.points != first.points) {
    return differs(2, "points", row.points, first.points);
  }
  if (row.version != first.version) {
    return differs(3, "version", row.version, first.version);
  }
  return "";
}

// a += b, count by count; false, with a unchanged, when a sum would pass 2^64 - 1.
bool AddWithoutOverflow(DecoderCounts& a, const DecoderCounts& b) {
  // The sums go into a copy, so an overflow in a later count cannot leave a half updated.
  DecoderCounts sum = a;
  if (__builtin_add_overflow(a.words, b.words, &sum.words) ||
      __builtin_add_overflow(a.bitErrors, b.bitErrors, &sum.bitErrors) ||
      __builtin_add_overflow(a.wordErrors, b.wordErrors, &sum.wordErrors) ||
      __builtin_add_overflow(a.detectedFailures, b.detectedFailures, &sum.detectedFailures) ||
      __builtin_add_overflow(a.undetectedErrors, b.undetectedErrors, &sum.undetectedErrors)) {
    return false;
  }
  sum.seconds = a.seconds + b.seconds;
  a = sum;
  return true;
}

// Names a row by its key, without the shard, for messages about shards that are repeated, missing
// or too large together.
std::string Describe(const SimulationRow& row) {
  return "RM(" + std::to_string(row.code.r) + "," + std::to_string(row.code.m) + ") " +
         std::string(DecoderName(row.decoder)) + " " + std::string(ChannelName(row.channel)) +
         " param " + ShortestDecimal(row.parameter) + " seed " + std::to_string(row.seed);
}

}  // namespace

// Reads every input to its end, summing rows by key, then checks that each key has all its shards.
// On failure error is filled and rows is left as it was, but run may already hold the first row's
// identity. Inputs with headers and no rows succeed with an empty result.
bool MergeShards(const std::vector<ShardInput>& inputs, std::vector<SimulationRow>& rows,
                 RunIdentity& run, MergeError& error) {
  bool runSeen = false;
  std::string runFirstSeen;  // "FILE:LINE" of the first row, for the message
  // Maps a key to a position in merged. Positions stay valid while the vector grows, and the
  // output keeps the order in which keys first appeared, not the map's order.
  std::map<RowKey, std::size_t> index;
  std::vector<Merged> merged;
  int shardCount = 0;
  for (const ShardInput& input : inputs) {
    std::string line;
    int number = 0;
    bool header = false;
    while (std::getline(*input.stream, line)) {
      ++number;
      // getline leaves the carriage return of a CRLF line ending, which would spoil the header
      // comparison and the last column.
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
      }
      // Blank lines are skipped but counted, so reported numbers match the file.
      if (line.find_first_not_of(" \t") == std::string::npos) {
        continue;
      }
      Parser parser(input.name, number, error);
      if (!header) {
        if (line != RunCsvHeader()) {
          return parser.Fail(1, "expected the header line of simulate's CSV");
        }
        header = true;
        continue;
      }
      if (line == RunCsvHeader()) {
        continue;  // shards' outputs written one after the other, each with its header
      }
      SimulationRow row;
      RunIdentity rowRun;
      if (!parser.ParseRow(line, row, rowRun)) {
        return false;
      }
      // The first row of all inputs sets the identity that every later row is compared with.
      if (!runSeen) {
        run = rowRun;
        runSeen = true;
        runFirstSeen = input.name + ":" + std::to_string(number);
      }
      int column = 0;
      const std::string difference = RunDifference(rowRun, run, column, parser.RunColumnPlaces());
      if (!difference.empty()) {
        std::string message = difference;
        message += " of " + runFirstSeen + ": shards of different runs";
        return parser.Fail(column, std::move(message));
      }
      // 0 means no row seen yet, as a parsed N is at least 1. One N for all rows also keeps K - 1
      // within the shards list of each entry.
      if (shardCount == 0) {
        shardCount = row.shardCount;
      } else if (row.shardCount != shardCount) {
        return parser.Fail(0, "shard of " + std::to_string(row.shardCount) +
                                  " parts among shards of " + std::to_string(shardCount));
      }
      const RowKey key{row.code.r, row.code.m, row.decoder, row.channel, row.parameter, row.seed};
      // merged.size() is the position a new entry will get, so the push_back below must follow
      // whenever the key was added.
      auto [place, added] = index.emplace(key, merged.size());
      if (added) {
        Merged entry;
        entry.row = row;
        // Cleared because this row's counts are added below like those of any other shard; keeping
        // them would count the first shard twice. The sum is labelled 1/1, a whole run.
        entry.row.counts = {};
        entry.row.shardIndex = 1;
        entry.row.shardCount = 1;
        entry.shards.assign(shardCount, false);
        entry.file = input.name;
        entry.line = number;
        merged.push_back(std::move(entry));
      }
      Merged& entry = merged[place->second];
      // Tested before the counts are added, so the same file given twice is an error, not a
      // doubled result.
      if (entry.shards[row.shardIndex - 1]) {
        return parser.Fail(0, "shard " + std::to_string(row.shardIndex) + "/" +
                                  std::to_string(shardCount) + " of " + Describe(row) +
                                  " appears twice");
      }
      entry.shards[row.shardIndex - 1] = true;
      if (!AddWithoutOverflow(entry.row.counts, row.counts)) {
        return parser.Fail(0, "the counts of " + Describe(row) +
                                  " pass 2^64 - 1 when summed with the shards before");
      }
      // ParseRow checks single rows only: with max_words 1000, two shards of 600 words each pass
      // there, but their sum of 1200 does not.
      if (run.maxWords != 0 && entry.row.counts.words > run.maxWords) {
        return parser.Fail(0, "the words of " + Describe(row) + " sum to " +
                                  std::to_string(entry.row.counts.words) +
                                  " with the shards before, above max_words " +
                                  std::to_string(run.maxWords));
      }
    }
    // getline stops alike at the end of the input and on a read error. This test tells them apart,
    // and comes first so that a failed read is not reported as a missing header.
    if (input.stream->bad()) {
      error = {input.name, number, 0, "cannot be read"};
      return false;
    }
    // An empty or blank input fails here; a header with no rows after it is accepted.
    if (!header) {
      error = {input.name, number, 0, "no header line"};
      return false;
    }
  }
  for (const Merged& entry : merged) {
    // Must wait until all inputs are read, since the shards of a key may come in any order and
    // from any input.
    for (int k = 0; k < shardCount; ++k) {
      if (!entry.shards[k]) {
        error = {entry.file, entry.line, 0,
                 "shard " + std::to_string(k + 1) + "/" + std::to_string(shardCount) + " of " +
                     Describe(entry.row) + " is missing"};
        return false;
      }
    }
  }
  // Earlier contents are replaced only now, after the last check that can fail.
  rows.clear();
  for (const Merged& entry : merged) {
    rows.push_back(entry.row);
  }
  return true;
}

}  // namespace rmcodes
