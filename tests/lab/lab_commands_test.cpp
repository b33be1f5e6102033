// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "codewords.h"
#include "dialogue.h"
#include "lab/decode_command.h"
#include "lab/input_text.h"
#include "lab/lab_options.h"
#include "lab/line_blocks.h"
#include "lab/table_commands.h"
#include "lab/trace_command.h"
#include "lab/walsh_command.h"
#include "rmcodes/boolean/polynomial_of_vector.h"
#include "rmcodes/decoding/word_decoder.h"

namespace rmcodes {
namespace {

using ::rmcodes::testing::RandomCodeword;
using ::rmcodes::testing::RunDialogue;
using ::rmcodes::testing::Screens;

TEST(LabInputTest, WordsAreReadStrictlyWithTheirColumn) {
  struct Case {
    std::string line;
    int positions;
    bool read;
    int column;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"0110 1001", 8, true, 0, ""},
      {"\t0110\t1001 \r", 8, true, 0, ""},
      {"01101002", 8, false, 8, "'2' is not a bit"},
      {"0110 100x", 8, false, 9, "'x' is not a bit"},
      {"0110100", 8, false, 8, "the word holds 7 bits, not 8"},
      {"0", 8, false, 2, "the word holds 1 bit, not 8"},
      {"011010011", 8, false, 9, "the word is longer than its 8 bits"},
      {"01", 1, false, 2, "the word is longer than its 1 bit"},
      {"0110\x01"
       "1001",
       8, false, 5, "byte 0x01 is not a bit"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> word(c.positions);
    InputFault fault;
    EXPECT_EQ(ReadWord(c.line, c.positions, word.data(), fault), c.read) << c.line;
    if (!c.read) {
      EXPECT_EQ(fault.column, c.column) << c.line;
      EXPECT_EQ(fault.message, c.message) << c.line;
    }
  }
  InputFault fault{"words.txt", 3, 7, "'2' is not a bit"};
  EXPECT_EQ(FaultText(fault), "words.txt:3:7: '2' is not a bit");
}

TEST(LabInputTest, PolynomialsAreCheckedByTheirGrammar) {
  struct Case {
    std::string text;
    int m;
    bool good;
    int column;
    std::string compact;
    std::string code;  // and its detail, for a program that words the fault itself
    std::string detail;
  };
  const std::vector<Case> cases = {
      {"v1+v2v3", 3, true, 0, "v1+v2v3", "", ""},
      {" v1 + v2 v3 + 1 ", 3, true, 0, "v1+v2v3+1", "", ""},
      {"0", 0, true, 0, "0", "", ""},
      {"v1+v4", 3, false, 4, "", "not-a-variable", "v4"},
      {"v1+v0", 3, false, 4, "", "not-a-variable", "v0"},
      {"v1++v2", 3, false, 4, "", "missing-before-plus", ""},
      {"v1+", 3, false, 4, "", "missing-after-plus", ""},
      {"", 3, false, 1, "", "empty", ""},
      {"x1", 3, false, 1, "", "no-place", "'x'"},
      {"1v1", 3, false, 2, "", "variable-after-constant", ""},
      {"v1 1", 3, false, 4, "", "after-term", "'1'"},
      {"v", 3, false, 1, "", "variable-number", ""},
      // no leading zero: the evaluator would read it as 0
      {"v2+v01", 3, false, 4, "", "leading-zero", "v01"},
      {"v007", 9, false, 1, "", "leading-zero", "v007"},
  };
  for (const Case& c : cases) {
    std::string compact;
    InputFault fault;
    EXPECT_EQ(CheckPolynomial(c.text, c.m, compact, fault), c.good) << c.text;
    if (c.good) {
      EXPECT_EQ(compact, c.compact);
    } else {
      EXPECT_EQ(fault.column, c.column) << c.text << ": " << fault.message;
      EXPECT_EQ(fault.code, c.code) << c.text;
      EXPECT_EQ(fault.detail, c.detail) << c.text;
    }
  }
}

TEST(LabOptionsTest, CodesListsAndShards) {
  int r = 0;
  int m = 0;
  EXPECT_TRUE(ParseCodeName("RM(2,5)", r, m));
  EXPECT_EQ(r, 2);
  EXPECT_EQ(m, 5);
  EXPECT_TRUE(ParseCodeName(" RM( 1 , 10 ) ", r, m));
  EXPECT_EQ(m, 10);
  // Numbers past an int are refused, never wrapped (4294967297 is 2^32 + 1).
  for (const char* bad : {"RM(2,5", "RM(2;5)", "RM(2,5)x", "rm(2,5)", "", "RM(4294967297,3)",
                          "RM(99999999999,3)", "RM(1,4294967299)", "RM(+1,3)", "RM(1,)"}) {
    EXPECT_FALSE(ParseCodeName(bad, r, m)) << bad;
  }

  std::vector<double> values;
  std::string fault;
  ASSERT_TRUE(ParseValueList("0.005:0.005:0.05", values, fault));
  ASSERT_EQ(values.size(), 10U);
  EXPECT_EQ(values[2], 0.015);  // as typed, not 0.005 * 3 in binary
  EXPECT_EQ(values.back(), 0.05);
  ASSERT_TRUE(ParseValueList("0:0.5:6", values, fault));
  EXPECT_EQ(values.size(), 13U);
  ASSERT_TRUE(ParseValueList("0.001,0.01,0.1", values, fault));
  EXPECT_EQ(values, (std::vector<double>{0.001, 0.01, 0.1}));
  for (const char* bad : {"", "0.1,", "a", "0:0:1", "1:0.1:0", "0:1", "1e400"}) {
    EXPECT_FALSE(ParseValueList(bad, values, fault)) << bad;
  }

  CodeArguments code{"RM(2,5)", -1, -1};
  SimulationOptions options;
  EXPECT_TRUE(ResolveSimulation(code, "reed,second-type", "bsc", "0.01", "", "3/4", options, fault))
      << fault;
  EXPECT_EQ(options.decoders.size(), 2U);
  EXPECT_EQ(options.shardIndex, 3);
  EXPECT_EQ(options.shardCount, 4);
  struct Bad {
    const char* decoders;
    const char* channel;
    const char* p;
    const char* ebn0;
    const char* shard;
  };
  for (const Bad& bad : std::vector<Bad>{{"reed,reed", "bsc", "0.01", "", "1/1"},
                                         {"hadamard", "bsc", "0.01", "", "1/1"},
                                         {"reed", "bsc", "1.5", "", "1/1"},
                                         {"reed", "bsc", "", "3", "1/1"},
                                         {"reed", "awgn", "0.1", "3", "1/1"},
                                         {"reed", "bsc", "0.01", "", "5/4"},
                                         {"reed", "bsc", "0.01", "", "0/4"},
                                         {"reed", "bsc", "0.01", "", "1/4x"},
                                         {"reed", "bsc", "0.01", "", "1/99999999999"},
                                         {"reed", "bsc", "0.01", "", "4294967297/4294967298"}}) {
    EXPECT_FALSE(ResolveSimulation(code, bad.decoders, bad.channel, bad.p, bad.ebn0, bad.shard,
                                   options, fault))
        << bad.decoders << " " << bad.p << " " << bad.shard;
  }
}

// Words typed into the tool's decoding screens over several lines of 126 characters: each
// line end inside a word is two positions, both 0, so those positions are 0 in the word.
std::string TypedWord(const std::vector<std::uint8_t>& word) {
  std::string typed;
  for (std::size_t p = 0; p < word.size(); ++p) {
    if (p % 128 == 126) {
      typed += "\n";
      ++p;
      continue;
    }
    typed += static_cast<char>('0' + word[p]);
  }
  if (word.size() % 128 != 0) {
    typed += "\n";
  }
  return typed;
}

std::string ScreenResult(const std::string& screen) {
  for (const char* mark : {"dekodiran: ", "dekodiran!"}) {
    const auto at = screen.find(mark);
    if (at != std::string::npos) {
      const auto end = screen.find('\n', at);
      return std::string(mark) == "dekodiran!" ? "undecodable"
                                               : screen.substr(at + 11, end - at - 11);
    }
  }
  return "no result in: " + screen;
}

// Whether the bits (as text) are a codeword of RM(r,m): the polynomial-of-vector screen's
// Moebius transform finds no monomial of degree above r.
bool IsCodeword(int r, int m, const std::string& bits) {
  std::vector<std::uint8_t> word(bits.size());
  for (std::size_t p = 0; p < bits.size(); ++p) {
    word[p] = static_cast<std::uint8_t>(bits[p] - '0');
  }
  PolynomialOfVector polynomial;
  polynomial.Compute(m, word);
  for (int p = 0; p < (1 << m); ++p) {
    if (polynomial.Coefficient(p) != 0 && std::popcount(static_cast<unsigned>(p)) > r) {
      return false;
    }
  }
  return true;
}

// The same words decoded by rmcodes-lab and through the tool's screens give the same results,
// but for one difference: where the screen's second type gives a word outside the code, as it
// is designed to, the lab says undecodable.
TEST(LabDecodeTest, AgreesWithTheScreens) {
  struct Code {
    DecoderKind decoder;
    int r;
    int m;
  };
  std::mt19937 random(17);
  int notCodewords = 0;
  for (const Code code : {Code{DecoderKind::Reed, 1, 4}, Code{DecoderKind::Reed, 2, 7},
                          Code{DecoderKind::Reed, 4, 10}, Code{DecoderKind::SecondType, 2, 5},
                          Code{DecoderKind::SecondType, 2, 8}}) {
    const int positions = 1 << code.m;
    std::string words;
    std::vector<std::string> expected;
    for (int trial = 0; trial < 6; ++trial) {
      std::vector<std::uint8_t> word = RandomCodeword(code.m, code.r, random);
      // From no error to well beyond the radius, so that ties come up too.
      const int errors = trial * (1 << (code.m - code.r)) / 8;
      for (int e = 0; e < errors; ++e) {
        word[random() % positions] ^= 1;
      }
      for (int p = 126; p < positions; p += 128) {
        word[p] = 0;
        word[p + 1] = 0;
      }
      std::string line;
      for (const std::uint8_t bit : word) {
        line += static_cast<char>('0' + bit);
      }
      words += line + "\n";
      const std::string answers =
          code.decoder == DecoderKind::Reed
              ? "3\n" + std::to_string(code.m) + "\n" + std::to_string(code.r) + "\n"
              : "4\n" + std::to_string(code.m) + "\n";
      const auto run = RunDialogue(answers + TypedWord(word) + "\n5\n");
      const auto screens = Screens(run.output);
      ASSERT_GT(screens.size(), 1U);
      std::string result = ScreenResult(screens[1]);
      if (code.decoder == DecoderKind::SecondType && result != "undecodable" &&
          !IsCodeword(code.r, code.m, result)) {
        result = "undecodable";
        ++notCodewords;
      }
      expected.push_back(result);
    }
    std::istringstream input(words);
    std::ostringstream output;
    InputFault fault;
    ASSERT_TRUE(
        DecodeWords(DecodeSettings{code.r, code.m, code.decoder, false, DecodeFormat::Text, 3},
                    {NamedInput{"-", &input}}, output, fault))
        << FaultText(fault);
    std::istringstream results(output.str());
    for (const std::string& want : expected) {
      std::string got;
      ASSERT_TRUE(std::getline(results, got));
      EXPECT_EQ(got, want) << "RM(" << code.r << "," << code.m << ")";
    }
  }
  EXPECT_GT(notCodewords, 0);
}

// More words than a block, decoded on one thread and on eight: the same lines in the same
// order; a bad word stops the output right before it, naming its line.
TEST(LabDecodeTest, ThreadsKeepTheOrderAndStopAtAFault) {
  std::mt19937 random(5);
  std::string words;
  for (int i = 0; i < 10000; ++i) {
    std::vector<std::uint8_t> word = RandomCodeword(6, 2, random);
    for (int e = 0; e < static_cast<int>(random() % 6); ++e) {
      word[random() % 64] ^= 1;
    }
    for (const std::uint8_t bit : word) {
      words += static_cast<char>('0' + bit);
    }
    words += i % 1000 == 0 ? "\n\n" : "\n";  // blank lines are passed over
  }
  std::string outputs[2];
  for (const int threads : {1, 8}) {
    for (const DecodeFormat format : {DecodeFormat::Text, DecodeFormat::Jsonl}) {
      std::istringstream input(words);
      std::ostringstream output;
      InputFault fault;
      ASSERT_TRUE(DecodeWords(DecodeSettings{2, 6, DecoderKind::Reed, true, format, threads},
                              {NamedInput{"w", &input}}, output, fault));
      if (format == DecodeFormat::Jsonl) {
        EXPECT_NE(output.str().find("{\"file\":\"w\",\"line\":10010,"), std::string::npos);
        continue;
      }
      outputs[threads == 1 ? 0 : 1] = output.str();
    }
  }
  EXPECT_EQ(outputs[0], outputs[1]);
  EXPECT_EQ(std::count(outputs[0].begin(), outputs[0].end(), '\n'), 10000);

  std::string broken = words;
  const auto line = [&](int n) {  // the start of the 1-based line n
    std::size_t at = 0;
    for (int i = 1; i < n; ++i) {
      at = broken.find('\n', at) + 1;
    }
    return at;
  };
  broken[line(7000) + 10] = '7';
  std::istringstream input(broken);
  std::ostringstream output;
  InputFault fault;
  EXPECT_FALSE(DecodeWords(DecodeSettings{2, 6, DecoderKind::Reed, false, DecodeFormat::Text, 8},
                           {NamedInput{"w", &input}}, output, fault));
  EXPECT_EQ(FaultText(fault), "w:7000:11: '7' is not a bit");
  // Line 7000 holds word 6993: seven blank lines came before it.
  const std::string written = output.str();
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 6992);
}

// Words of RM(1,5), from none to many errors, so that some are undecodable.
std::string WordLine(std::mt19937& random) {
  std::vector<std::uint8_t> word = RandomCodeword(5, 1, random);
  for (int e = static_cast<int>(random() % 10); e > 0; --e) {
    word[random() % 32] ^= 1;
  }
  std::string line;
  for (const std::uint8_t bit : word) {
    line += static_cast<char>('0' + bit);
  }
  return line;
}

struct Inputs {
  std::vector<std::string> names;
  std::vector<std::string> texts;
};

std::string Decode(const Inputs& inputs, DecodeSettings options, bool& decoded, InputFault& fault) {
  std::vector<std::unique_ptr<std::istringstream>> streams;
  std::vector<NamedInput> named;
  for (std::size_t i = 0; i < inputs.texts.size(); ++i) {
    streams.push_back(std::make_unique<std::istringstream>(inputs.texts[i]));
    named.push_back(NamedInput{inputs.names[i], streams.back().get()});
  }
  std::ostringstream output;
  decoded = DecodeWords(options, named, output, fault);
  return output.str();
}

// The rows of the CSV format as the decoder gives them, the inputs' lines split and numbered
// the straightforward way: file, line, result and word.
std::vector<std::string> ExpectedRows(const Inputs& inputs) {
  std::vector<std::string> rows;
  WordDecoder decoder(DecoderKind::Reed, Code{1, 5});
  std::vector<std::uint8_t> received(32);
  for (std::size_t i = 0; i < inputs.texts.size(); ++i) {
    std::istringstream text(inputs.texts[i]);
    std::string line;
    for (int number = 1; std::getline(text, line); ++number) {
      InputFault fault;
      if (IsBlankLine(line)) {
        continue;
      }
      EXPECT_TRUE(ReadWord(line, 32, received.data(), fault)) << line.substr(0, 80);
      std::string row = "\"" + inputs.names[i] + "\"," + std::to_string(number);
      if (decoder.Decode(received)) {
        row += ",decoded,";
        for (int p = 0; p < 32; ++p) {
          row += static_cast<char>('0' + decoder.Decoded()[p]);
        }
      } else {
        row += ",undecodable,";
      }
      rows.push_back(row);
    }
  }
  return rows;
}

// Inputs in turn, each numbered from 1, read in blocks from one line to many: blank lines
// (blanks, tabs, a CR) counted but given no row, CR LF line ends, blanks inside words, an empty
// input, lines of the longest length allowed (a word after blanks, blanks alone), and a
// last line without a line end. Every thread count and block size gives the same bytes.
TEST(LabDecodeTest, EveryBlockSizeAndThreadCountGivesTheSameRows) {
  std::mt19937 random(23);
  Inputs inputs{{"a", "empty", "long", "last"}, {"", "", "", ""}};
  for (int i = 0; i < 300; ++i) {
    std::string line = WordLine(random);
    if (i % 7 == 0) {
      line.insert(8, " \t");
    }
    inputs.texts[0] += line + (i % 5 == 0 ? "\r\n" : "\n");
    if (i % 11 == 0) {
      inputs.texts[0] += i % 2 == 0 ? "\n" : " \t\r\n";
    }
  }
  inputs.texts[2] = WordLine(random) + "\n" + std::string(kMaxLineBytes - 33, ' ') +
                    WordLine(random) + "\r\n" + WordLine(random) + "\n" +
                    std::string(kMaxLineBytes, '\t') + "\n" + WordLine(random);
  for (int i = 0; i < 40; ++i) {
    inputs.texts[3] += WordLine(random) + "\n";
  }
  inputs.texts[3] += WordLine(random);

  for (const DecodeFormat format : {DecodeFormat::Csv, DecodeFormat::Text, DecodeFormat::Jsonl}) {
    DecodeSettings options{1, 5, DecoderKind::Reed, true, format, 1};
    bool decoded = false;
    InputFault fault;
    const std::string reference = Decode(inputs, options, decoded, fault);
    ASSERT_TRUE(decoded) << FaultText(fault);
    if (format == DecodeFormat::Csv) {
      std::istringstream rows(reference);
      std::string row;
      std::getline(rows, row);
      EXPECT_EQ(row, "file,line,result,word,corrected");
      for (const std::string& expected : ExpectedRows(inputs)) {
        ASSERT_TRUE(std::getline(rows, row));
        EXPECT_EQ(row.substr(0, expected.size()), expected);
        EXPECT_EQ(row[expected.size()], ',') << row;
      }
      EXPECT_FALSE(std::getline(rows, row)) << row;
    }
    for (const int threads : {1, 2, 8}) {
      for (const std::size_t blockBytes : {1, 40, 333, 5000}) {
        options.threads = threads;
        options.blockBytes = blockBytes;
        EXPECT_EQ(Decode(inputs, options, decoded, fault), reference)
            << threads << " threads, blocks of " << blockBytes;
        EXPECT_TRUE(decoded);
      }
    }
  }
}

// A line longer than the bound (64 bytes a position of the longest word) is an error at its
// line, whatever the blocks and threads, never cut: the results before it are written.
TEST(LabDecodeTest, ALineLongerThanTheBoundIsAnError) {
  std::mt19937 random(31);
  const std::string word = WordLine(random);
  const std::string tooLong =
      ":65537: the line is longer than 65536 bytes, 64 for each position of the longest word";
  const struct {
    std::string text;
    int positions;
    std::string fault;
  } cases[] = {
      // Blanks, and then a word past the bound.
      {word + "\n" + std::string(70000, ' ') + word + "\n" + word + "\n", 32, "w:2" + tooLong},
      // A word of 1025 bits whose last bit lies past the bound.
      {std::string(kMaxLineBytes - 1024, ' ') + std::string(1025, '0') + "\n", 1024,
       "w:1" + tooLong},
      // One byte too many, a CR included, at the end of the input without a line end.
      {word + "\n\n" + std::string(kMaxLineBytes - 32, ' ') + word + "\r", 32, "w:3" + tooLong},
  };
  for (const auto& c : cases) {
    const int m = c.positions == 32 ? 5 : 10;
    for (const int threads : {1, 4}) {
      for (const std::size_t blockBytes : {std::size_t{0}, std::size_t{100}}) {
        DecodeSettings options{1, m, DecoderKind::Reed, false, DecodeFormat::Text, threads};
        options.blockBytes = blockBytes;
        bool decoded = true;
        InputFault fault;
        const std::string output = Decode(Inputs{{"w"}, {c.text}}, options, decoded, fault);
        EXPECT_FALSE(decoded);
        EXPECT_EQ(FaultText(fault), c.fault) << threads << " threads, blocks of " << blockBytes;
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), c.positions == 32 ? 1 : 0);
      }
    }
  }
}

// A stream whose reading fails after its text, as a disk's error does.
class FailingBuffer : public std::streambuf {
 public:
  explicit FailingBuffer(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  int_type underflow() override { throw std::ios_base::failure("the disk failed"); }

 private:
  std::string text_;
};

// A fault in a late block, of the second input: the results of every line before it are
// written and nothing after; so too at an input that cannot be read, or an output that cannot
// be written.
TEST(LabDecodeTest, AFaultInALateBlockEndsTheOutputRightBeforeIt) {
  std::mt19937 random(29);
  Inputs inputs{{"a", "b"}, {"", ""}};
  for (int i = 0; i < 1000; ++i) {
    inputs.texts[0] += WordLine(random) + "\n";
  }
  std::size_t faultAt = 0;
  for (int line = 1; line <= 3000; ++line) {
    if (line == 2507) {
      faultAt = inputs.texts[1].size() + 6;
    }
    inputs.texts[1] += line % 100 == 0 ? "\n" : WordLine(random) + "\n";
  }
  // Rows before line 2507 of b: all of a's, and b's words before it (25 of its lines blank).
  const std::size_t rowsBefore = 1000 + 2506 - 25;
  for (const DecodeFormat format : {DecodeFormat::Text, DecodeFormat::Jsonl}) {
    DecodeSettings options{1, 5, DecoderKind::Reed, false, format, 1};
    bool decoded = false;
    InputFault fault;
    const std::string whole = Decode(inputs, options, decoded, fault);
    ASSERT_TRUE(decoded);
    std::size_t prefix = 0;
    for (std::size_t row = 0; row < rowsBefore; ++row) {
      prefix = whole.find('\n', prefix) + 1;
    }
    Inputs broken = inputs;
    broken.texts[1][faultAt] = 'x';
    for (const int threads : {1, 8}) {
      for (const std::size_t blockBytes : {64, 1000, 0}) {
        options.threads = threads;
        options.blockBytes = blockBytes;
        EXPECT_EQ(Decode(broken, options, decoded, fault), whole.substr(0, prefix))
            << threads << " threads, blocks of " << blockBytes;
        EXPECT_FALSE(decoded);
        EXPECT_EQ(FaultText(fault), "b:2507:7: 'x' is not a bit");

        FailingBuffer failing(inputs.texts[0]);
        std::istream failingStream(&failing);
        std::ostringstream output;
        EXPECT_FALSE(DecodeWords(options, {NamedInput{"a", &failingStream}}, output, fault));
        EXPECT_EQ(FaultText(fault), "a: cannot be read");
        EXPECT_EQ(whole.substr(0, output.str().size()), output.str());  // whole rows only
        EXPECT_TRUE(output.str().empty() || output.str().back() == '\n');

        std::istringstream good(inputs.texts[0]);
        std::ostream unwritable(nullptr);
        EXPECT_FALSE(DecodeWords(options, {NamedInput{"a", &good}}, unwritable, fault));
        EXPECT_EQ(FaultText(fault), "standard output: cannot be written: the write failed");
      }
    }
  }
}

// An output that keeps what it is given and notes any call from another thread than its
// maker's.
class OneThreadOutput : public std::streambuf {
 public:
  std::string text;
  std::atomic<bool> otherThread{false};

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    Note();
    text.append(s, static_cast<std::size_t>(n));
    return n;
  }
  int_type overflow(int_type c) override {
    Note();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      text += traits_type::to_char_type(c);
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    Note();
    return 0;
  }

 private:
  void Note() {
    if (std::this_thread::get_id() != maker_) {
      otherThread = true;
    }
  }
  std::thread::id maker_ = std::this_thread::get_id();
};

// The workers read the input, and only the calling thread touches the output, also when the
// output is tied to the input as standard output is to standard input: a flush by a reading
// worker while the caller writes lost whole blocks of results, with no fault.
TEST(LabDecodeTest, OnlyTheCallingThreadTouchesTheOutputTiedToTheInput) {
  std::mt19937 random(15);
  std::string words;
  for (int i = 0; i < 2000; ++i) {
    words += WordLine(random) + "\n";
  }
  for (const int threads : {1, 8}) {
    std::istringstream input(words);
    OneThreadOutput buffer;
    std::ostream output(&buffer);
    input.tie(&output);
    DecodeSettings options{1, 5, DecoderKind::Reed, false, DecodeFormat::Text, threads};
    options.blockBytes = 330;
    InputFault fault;
    ASSERT_TRUE(DecodeWords(options, {NamedInput{"-", &input}}, output, fault));
    output.flush();
    EXPECT_FALSE(buffer.otherThread) << threads << " threads";
    EXPECT_EQ(std::count(buffer.text.begin(), buffer.text.end(), '\n'), 2000) << threads;
  }
}

// The second type's text trace calls the positions its levels changed corrections only when
// the word they give is a codeword; within the radius the text stays as it was.
TEST(LabTraceTest, SecondTypeTextNamesChangesOutsideTheCodeAsTheLevels) {
  struct Case {
    std::string word;
    std::string text;
  };
  std::string outside =
      "Second-type decoding of RM(2,4), received 1001111111011101\n"
      "2-flats: 28 decided 0, 112 decided 1, 0 undecided\n"
      "pairs: 8 decided 0, 112 decided 1, 0 undecided\n"
      "positions: 0 decided 0, 16 decided 1, 0 undecided\n";
  for (int position = 0; position < 16; ++position) {
    outside += "position " + std::to_string(position) +
               " changed by the levels: of its pairs 14 decided 1, 1 decided 0, 0 undecided\n";
  }
  outside +=
      "levels gave: 0110000000100010\n"
      "undecodable: not a codeword (its polynomial has degree above 2)\n";
  const Case cases[] = {
      {"1001111111011101", outside},
      {"0000000000000001",
       "Second-type decoding of RM(2,4), received 0000000000000001\n"
       "2-flats: 105 decided 0, 35 decided 1, 0 undecided\n"
       "pairs: 105 decided 0, 15 decided 1, 0 undecided\n"
       "positions: 15 decided 0, 1 decided 1, 0 undecided\n"
       "position 15 corrected: of its pairs 15 decided 1, 0 decided 0, 0 undecided\n"
       "decoded: 0000000000000000\n"
       "errors: 15\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream trace;
    InputFault fault;
    ASSERT_TRUE(WriteTrace(TraceRequest{2, 4, DecoderKind::SecondType, false, false}, c.word, trace,
                           fault));
    EXPECT_EQ(trace.str(), c.text);
  }
}

// The trace's result is the decoder's: undecodable in the trace exactly when decode says so,
// and the same decoded word otherwise.
TEST(LabTraceTest, TheTraceDecodesAsDecodeDoes) {
  struct Code {
    DecoderKind decoder;
    int r;
    int m;
  };
  std::mt19937 random(3);
  for (const Code code : {Code{DecoderKind::Reed, 1, 3}, Code{DecoderKind::Reed, 2, 6},
                          Code{DecoderKind::SecondType, 2, 6}, Code{DecoderKind::Hadamard, 1, 5}}) {
    int ties = 0;
    int notCodewords = 0;
    for (int trial = 0; trial < 200; ++trial) {
      std::vector<std::uint8_t> word = RandomCodeword(code.m, code.r, random);
      const int errors = static_cast<int>(random() % ((1 << (code.m - code.r)) / 2 + 2));
      for (int e = 0; e < errors; ++e) {
        word[random() % word.size()] ^= 1;
      }
      std::string text;
      for (const std::uint8_t bit : word) {
        text += static_cast<char>('0' + bit);
      }
      std::istringstream input(text);
      std::ostringstream decoded;
      InputFault fault;
      ASSERT_TRUE(
          DecodeWords(DecodeSettings{code.r, code.m, code.decoder, false, DecodeFormat::Text, 1},
                      {NamedInput{"-", &input}}, decoded, fault));
      std::ostringstream trace;
      ASSERT_TRUE(
          WriteTrace(TraceRequest{code.r, code.m, code.decoder, true, false}, text, trace, fault));
      const std::string result = decoded.str().substr(0, decoded.str().size() - 1);
      if (result == "undecodable" && trace.str().find("\"codeword\":false") != std::string::npos) {
        // The second type's levels agreed on a word outside the code.
        ASSERT_EQ(code.decoder, DecoderKind::SecondType);
        ++notCodewords;
      } else if (result == "undecodable") {
        ++ties;
        EXPECT_NE(trace.str().find("\"decoded\":false"), std::string::npos) << trace.str();
      } else {
        EXPECT_NE(trace.str().find("\"decoded\":true,\"word\":\"" + result + "\""),
                  std::string::npos)
            << trace.str();
      }
    }
    if (code.decoder != DecoderKind::SecondType) {
      EXPECT_GT(ties, 0) << "no tie came up for " << static_cast<int>(code.decoder);
    } else {
      EXPECT_GT(notCodewords, 0);
    }
  }
}

TEST(LabTablesTest, ConversionsAndParameters) {
  std::ostringstream out;
  InputFault fault;
  ASSERT_TRUE(WriteVectorOfPolynomial(3, "v1+v2v3", TableFormat::Text, out, fault));
  ASSERT_TRUE(WritePolynomialOfVector("0001 1110", TableFormat::Json, out, fault));
  WriteParameterListing(5, TableFormat::Csv, out);
  WriteCodeSearch(3, TableFormat::Text, out);
  EXPECT_EQ(out.str(),
            "00011110\n"
            "{\"m\":3,\"polynomial\":\"v1+v2v3\",\"vector\":\"00011110\"}\n"
            "r,m,n,k,d,t\n0,5,32,1,32,15\n1,5,32,6,16,7\n2,5,32,16,8,3\n3,5,32,26,4,1\n"
            "4,5,32,31,2,0\n5,5,32,32,1,0\n"
            "RM(0,3) = [8,1,8], t = 3\nRM(1,4) = [16,5,8], t = 3\nRM(2,5) = [32,16,8], t = 3\n"
            "RM(3,6) = [64,42,8], t = 3\nRM(4,7) = [128,99,8], t = 3\n"
            "RM(5,8) = [256,219,8], t = 3\nRM(6,9) = [512,466,8], t = 3\n"
            "RM(7,10) = [1024,968,8], t = 3\nRM(8,11) = [2048,1981,8], t = 3\n"
            "RM(9,12) = [4096,4017,8], t = 3\n");
  EXPECT_FALSE(WritePolynomialOfVector("0001110", TableFormat::Text, out, fault));
  EXPECT_FALSE(WriteVectorOfPolynomial(3, "v1+v4", TableFormat::Text, out, fault));
}

}  // namespace
}  // namespace rmcodes
