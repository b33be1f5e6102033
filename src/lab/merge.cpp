/*
 * Joins the CSV rows of a simulation split into shards into one row for each combination of code,
 * decoder, channel, parameter and seed. MergeShards reads the inputs line by line, a Parser checks
 * each row and fills a SimulationRow, and the row's counts are added to the entry its RowKey leads
 * to. Each entry marks the shards it has seen, so a shard that comes twice is refused at once and
 * a missing one after the last input. The first fault ends the merge with its place in the error,
 * and the caller's rows are replaced only when everything has passed.
 */
#include "lab/merge.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace rmcodes {

namespace {

constexpr int kColumns = 21;

// A view into the line being parsed, valid only as long as that line, with its column counted from
// 1 for messages.
struct Field {
  std::string_view text;
  int column = 0;
};

// The whole text must be the number: from_chars would stop at the x of "12x" without an error, so
// the end pointer is compared too.
template <typename Number>
bool ReadNumber(std::string_view text, Number& value) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty();
}

// Doubles by the C library: the standard libraries of clang (libc++) and of the web page have
// no from_chars for floating point. The C locale is in force, so the decimal point is a point.
bool ReadNumber(std::string_view text, double& value) {
  // strtod needs a terminating null, which a view into the middle of a line does not have.
  const std::string copy(text);
  char* end = nullptr;
  value = std::strtod(copy.c_str(), &end);
  // An empty text would pass the end test, and strtod skips leading blanks, hence the first two
  // tests. isfinite refuses "inf", "nan" and overflows such as 1e999.
  return !copy.empty() && copy.front() != ' ' && end == copy.c_str() + copy.size() &&
         std::isfinite(value);
}

// What makes two rows parts of the same run; n, k, d and t are left out because ParseRow has
// checked that they follow from r and m. The parameter is never NaN, as ReadNumber refuses it, so
// the order is sound for a map.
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

struct Merged {
  SimulationRow row;
  std::vector<bool> shards;  // seen, by K - 1
  std::string file;          // where the key was first seen
  int line = 0;
};

// Made anew for each line; it keeps references to the input's name and to the caller's error, so
// both must outlive it.
class Parser {
 public:
  Parser(const std::string& file, int line, MergeError& error)
      : file_(file), line_(line), error_(error) {}

  // Returns false so that a caller can report and leave in one statement. Column 0 is used for
  // faults of the row as a whole.
  bool Fail(int column, std::string message) {
    error_ = {file_, line_, column, std::move(message)};
    return false;
  }

  // Fills row from the line; shardIndex/shardCount as written.
  bool ParseRow(std::string_view line, SimulationRow& row) {
    std::vector<Field> fields;
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = line.find(',', start);
      // At the last field comma is npos, and substr cuts the oversized length to the rest of the
      // line. An empty field is kept, so "a,,b" counts as three.
      fields.push_back({line.substr(start, comma - start), static_cast<int>(start) + 1});
      if (comma == std::string_view::npos) {
        break;
      }
      start = comma + 1;
    }
    // Must come before any access by index; the fixed indexes below rely on it.
    if (fields.size() != kColumns) {
      return Fail(0, "expected " + std::to_string(kColumns) + " columns, found " +
                         std::to_string(fields.size()));
    }
    const auto integer = [&](int index, auto& value, const char* name) {
      if (!ReadNumber(fields[index].text, value)) {
        return Fail(fields[index].column,
                    std::string("bad ") + name + " '" + std::string(fields[index].text) + "'");
      }
      return true;
    };
    std::int64_t n = 0, k = 0, d = 0, t = 0;
    // The || chain stops at the first bad field, so the error names the leftmost one.
    if (!integer(0, row.code.r, "r") || !integer(1, row.code.m, "m") || !integer(2, n, "n") ||
        !integer(3, k, "k") || !integer(4, d, "d") || !integer(5, t, "t")) {
      return false;
    }
    // Done before ParametersOf, so that it is asked only about a real code of bounded length.
    if (row.code.r < 0 || row.code.r > row.code.m || row.code.m > 30) {
      return Fail(fields[0].column, "no code RM(" + std::to_string(row.code.r) + "," +
                                        std::to_string(row.code.m) + ")");
    }
    const CodeParameters shape = ParametersOf(row.code);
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
    // The text after the first slash must be a number as a whole, so "1/2/3" is refused. The range
    // 1 <= K <= N is what lets MergeShards index its marks by K - 1.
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
    // Each wrong word is either detected or undetected: 3 and 2 require word_errors to be 5 and
    // words to be at least 5.
    if (c.detectedFailures + c.undetectedErrors != c.wordErrors || c.wordErrors > c.words) {
      return Fail(fields[13].column,
                  "word_errors is not detected_failures + undetected_errors, or exceeds words");
    }
    double usPerWord = 0;
    if (!ReadNumber(fields[20].text, usPerWord)) {
      return Fail(fields[20].column, "bad us_per_word '" + std::string(fields[20].text) + "'");
    }
    // Turns the average back into a total, since averages of shards of different sizes cannot
    // simply be added: 2.5 us over 4000000 words is 10 seconds.
    c.seconds = usPerWord * static_cast<double>(c.words) / 1e6;
    return true;
  }

 private:
  const std::string& file_;
  int line_;
  MergeError& error_;
};

std::string Describe(const SimulationRow& row) {
  return "RM(" + std::to_string(row.code.r) + "," + std::to_string(row.code.m) + ") " +
         std::string(DecoderName(row.decoder)) + " " + std::string(ChannelName(row.channel)) +
         " param " + ShortestDecimal(row.parameter) + " seed " + std::to_string(row.seed);
}

}  // namespace

bool MergeShards(const std::vector<ShardInput>& inputs, std::vector<SimulationRow>& rows,
                 MergeError& error) {
  // Maps a key to a position in merged, not to a pointer, because merged moves its entries as it
  // grows. The vector keeps the order of first appearance, which is the order of the output.
  std::map<RowKey, std::size_t> index;
  std::vector<Merged> merged;
  // Shared by all inputs and set by the first row; 0 means no row yet, which no row can say itself
  // because ParseRow refuses counts below 1.
  int shardCount = 0;
  for (const ShardInput& input : inputs) {
    std::string line;
    int number = 0;
    bool header = false;
    while (std::getline(*input.stream, line)) {
      ++number;
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
      }
      // Blank lines are skipped but still counted, so that reported line numbers match the file.
      if (line.find_first_not_of(" \t") == std::string::npos) {
        continue;
      }
      Parser parser(input.name, number, error);
      if (!header) {
        // Each input must open with the exact header, apart from blank lines before it, since the
        // fields are then read by position alone.
        if (line != SimulationCsvHeader()) {
          return parser.Fail(1, "expected the header line of simulate's CSV");
        }
        header = true;
        continue;
      }
      if (line == SimulationCsvHeader()) {
        continue;  // shards' outputs written one after the other, each with its header
      }
      SimulationRow row;
      if (!parser.ParseRow(line, row)) {
        return false;
      }
      if (shardCount == 0) {
        shardCount = row.shardCount;
      } else if (row.shardCount != shardCount) {
        return parser.Fail(0, "shard of " + std::to_string(row.shardCount) +
                                  " parts among shards of " + std::to_string(shardCount));
      }
      const RowKey key{row.code.r, row.code.m, row.decoder, row.channel, row.parameter, row.seed};
      auto [place, added] = index.emplace(key, merged.size());
      if (added) {
        Merged entry;
        entry.row = row;
        // Cleared because the first shard's counts go through the same Add below as the later
        // ones; kept here, they would count twice.
        entry.row.counts = {};
        // The merged row stands for the whole run, so it is labelled as shard 1 of 1.
        entry.row.shardIndex = 1;
        entry.row.shardCount = 1;
        entry.shards.assign(shardCount, false);
        entry.file = input.name;
        entry.line = number;
        merged.push_back(std::move(entry));
      }
      // Taken after the push_back, which may move the vector's entries and would leave an earlier
      // reference dangling.
      Merged& entry = merged[place->second];
      if (entry.shards[row.shardIndex - 1]) {
        return parser.Fail(0, "shard " + std::to_string(row.shardIndex) + "/" +
                                  std::to_string(shardCount) + " of " + Describe(row) +
                                  " appears twice");
      }
      entry.shards[row.shardIndex - 1] = true;
      entry.row.counts.Add(row.counts);
    }
    // Asked before the header test, so that an input that fails on its first read is not reported
    // as lacking a header.
    if (input.stream->bad()) {
      error = {input.name, number, 0, "cannot be read"};
      return false;
    }
    if (!header) {
      error = {input.name, number, 0, "no header line"};
      return false;
    }
  }
  // Can only run after the last input, as shards may come in any order. With 1/3 and 3/3 seen, the
  // mark at k = 1 is unset and 2/3 is reported, at the place where the key first appeared.
  for (const Merged& entry : merged) {
    for (int k = 0; k < shardCount; ++k) {
      if (!entry.shards[k]) {
        error = {entry.file, entry.line, 0,
                 "shard " + std::to_string(k + 1) + "/" + std::to_string(shardCount) + " of " +
                     Describe(entry.row) + " is missing"};
        return false;
      }
    }
  }
  rows.clear();
  for (const Merged& entry : merged) {
    rows.push_back(entry.row);
  }
  return true;
}

}  // namespace rmcodes
