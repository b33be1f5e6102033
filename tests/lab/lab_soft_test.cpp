// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "lab/decode_command.h"
#include "lab/trace_command.h"
#include "rmcodes/decoding/word_decoder.h"
#include "rmcodes/sim/block_runner.h"
#include "rmcodes/soft/llr_text.h"

namespace rmcodes {
namespace {

TEST(LabLlrInputTest, RealsAreReadStrictlyWithTheirColumn) {
  struct Case {
    std::string line;
    bool read;
    int column;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"1.5 -2 +0.25 3e-2", true, 0, ""},
      {"\t1 2\t3 4 \r", true, 0, ""},
      {"1 2 x 4", false, 5, "'x' is not a real number"},
      {"1 2 0x10 4", false, 5, "'0x10' is not a real number"},
      {"1 2 3.5.1 4", false, 5, "'3.5.1' is not a real number"},
      {"1 2 +-3 4", false, 5, "'+-3' is not a real number"},
      {"1 nan 3 4", false, 3, "'nan' is not a finite real number"},
      {"1 2 1e999 4", false, 5, "'1e999' is not a finite real number"},
      {"1 2 3", false, 6, "the word holds 3 reals, not 4"},
      {"1", false, 2, "the word holds 1 real, not 4"},
      {"1 2 3 4 5", false, 9, "the word is longer than its 4 reals"},
      // The bound that keeps every sum of 1024 LLRs finite: at it, and just beyond.
      {"1e300 -1e300 1 1", true, 0, ""},
      {"1 1.000000000000001e300 1 1", false, 3,
       "'1.000000000000001e300' is beyond the bound of an LLR, |L| <= 1e300"},
      {"1 2 -1.7e308 4", false, 5, "'-1.7e308' is beyond the bound of an LLR, |L| <= 1e300"},
      // Nearer 0 than a normal double: read as -0 (its sign lost) or with digits lost.
      {"1 -1e-400 3 4", false, 3, "'-1e-400' is nearer 0 than the least normal double, 2.2e-308"},
      {"1 2 3 4.9e-324", false, 7,
       "'4.9e-324' is nearer 0 than the least normal double, 2.2e-308"},
      {"2.2250738585072014e-308 0 -0 0e-999", true, 0, ""},
      // Unprintable bytes are shown by their code, never written into the message.
      {"1 2\r 3 4", false, 3, "'2\\x0d' is not a real number"},
      {std::string("1 2\f\0\xff 4", 8), false, 3, "'2\\x0c\\x00\\xff' is not a real number"},
  };
  for (const Case& c : cases) {
    std::vector<double> llrs(4);
    InputFault fault;
    EXPECT_EQ(ReadLlrs(c.line, 4, llrs.data(), fault), c.read) << c.line;
    if (c.read) {
      std::istringstream text(c.line);
      std::vector<double> expected(4);
      for (double& l : expected) {
        text >> l;
      }
      EXPECT_EQ(llrs, expected) << c.line;
    } else {
      EXPECT_EQ(fault.column, c.column) << c.line;
      EXPECT_EQ(fault.message, c.message) << c.line;
      // Every fault has a code for a program that words it itself (the page).
      EXPECT_FALSE(fault.code.empty()) << c.line;
    }
  }
}

std::string Decode(DecoderKind decoder, int r, int m, bool llrInput, const std::string& text) {
  std::istringstream input(text);
  std::ostringstream out;
  InputFault fault;
  DecodeSettings settings{r, m, decoder, false, DecodeFormat::Text, 2};
  settings.llrInput = llrInput;
  EXPECT_TRUE(DecodeWords(settings, {NamedInput{"-", &input}}, out, fault)) << FaultText(fault);
  return out.str();
}

// Soft words through decode: each result is the soft decoder's own; a hard decoder on LLRs
// decodes their signs; and trace's JSON reports the word decode gives. A bad real in a late
// line is reported with its line and column.
TEST(LabSoftDecodeTest, LlrLinesDecodeAsTheDecodersDo) {
  std::mt19937_64 random(7);
  std::normal_distribution<double> normal(0.5, 1.2);
  const int r = 2;
  const int m = 5;
  std::string llrText;
  std::string signText;
  std::vector<std::vector<double>> words;
  for (int w = 0; w < 30; ++w) {
    std::vector<double> llr(32);
    for (double& l : llr) {
      l = normal(random);
      llrText += std::to_string(l) + " ";
      signText += l < 0 ? '1' : '0';
    }
    llrText += "\n";
    signText += "\n";
    // The decoder reads the reals as printed.
    std::istringstream printed(llrText.substr(llrText.rfind('\n', llrText.size() - 2) + 1));
    for (double& l : llr) {
      printed >> l;
    }
    words.push_back(llr);
  }
  EXPECT_EQ(Decode(DecoderKind::Reed, r, m, true, llrText),
            Decode(DecoderKind::Reed, r, m, false, signText));
  for (const DecoderKind kind : {DecoderKind::Recursive, DecoderKind::SoftReed, DecoderKind::Ml,
                                 KindOfSoft({SoftDecoderKind::List, 4})}) {
    const std::string decoded = Decode(kind, r, m, true, llrText);
    WordDecoder decoder(kind, Code{r, m});
    std::istringstream lines(decoded);
    for (const std::vector<double>& llr : words) {
      std::string line;
      std::getline(lines, line);
      std::vector<std::uint8_t> bits(32);
      const bool ok = decoder.Decode(bits, llr);
      const std::string expected =
          ok ? std::string(decoder.Decoded().begin(), decoder.Decoded().end()) : "undecodable";
      std::string expectedText = expected;
      if (ok) {
        for (char& c : expectedText) {
          c = static_cast<char>('0' + c);
        }
      }
      ASSERT_EQ(line, expectedText) << DecoderName(kind);
      std::string word;
      for (const double l : llr) {
        word += std::to_string(l) + " ";
      }
      std::ostringstream trace;
      InputFault fault;
      TraceRequest request{r, m, kind, true, false, true};
      ASSERT_TRUE(WriteTrace(request, word, trace, fault));
      EXPECT_NE(trace.str().find(ok ? "\"decoded\":true,\"word\":\"" + expectedText + "\""
                                    : "\"decoded\":false"),
                std::string::npos)
          << trace.str();
    }
  }
  std::istringstream bad(llrText + "1 2 three\n");
  std::ostringstream out;
  InputFault fault;
  DecodeSettings settings{r, m, DecoderKind::Recursive, false, DecodeFormat::Text, 3};
  settings.llrInput = true;
  EXPECT_FALSE(DecodeWords(settings, {NamedInput{"in", &bad}}, out, fault));
  EXPECT_EQ(FaultText(fault), "in:31:5: 'three' is not a real number");
}

// trace --input llr traces what decode does with the same LLRs, for every decoder that takes
// them: the soft ones and hadamard weigh them, reed and second-type decide on their signs. The
// first word's signs tie hadamard's transform while its LLRs do not.
TEST(LabSoftDecodeTest, TheTraceOfLlrsDecidesAsDecode) {
  struct Case {
    DecoderKind decoder;
    int r;
    int m;
  };
  const Case cases[] = {
      {DecoderKind::Hadamard, 1, 3},  {DecoderKind::Hadamard, 1, 5},
      {DecoderKind::Reed, 1, 3},      {DecoderKind::SecondType, 2, 4},
      {DecoderKind::SoftReed, 1, 3},  {DecoderKind::Recursive, 1, 3},
      {DecoderKind::Ml, 2, 4},        {KindOfSoft({SoftDecoderKind::List, 2}), 1, 3},
      {KindOfSoft({SoftDecoderKind::Ensemble, 2}), 2, 4},
  };
  std::mt19937_64 random(11);
  std::normal_distribution<double> normal(0.6, 1.0);
  for (const Case& c : cases) {
    const int n = 1 << c.m;
    std::vector<std::string> words;
    if (n == 8) {
      words.push_back("1 1 1 1 1 1 -0.1 -0.1");
    }
    for (int w = 0; w < 40; ++w) {
      std::string word;
      for (int p = 0; p < n; ++p) {
        word += std::to_string(normal(random)) + " ";
      }
      words.push_back(word);
    }
    for (const std::string& word : words) {
      std::string result = Decode(c.decoder, c.r, c.m, true, word + "\n");
      result.pop_back();
      const std::string said = result == "undecodable" ? "undecodable" : "decoded: " + result;
      const std::string json =
          result == "undecodable" ? "\"decoded\":false" : "\"decoded\":true,\"word\":\"" + result;
      for (const bool inJson : {false, true}) {
        std::ostringstream trace;
        InputFault fault;
        ASSERT_TRUE(
            WriteTrace(TraceRequest{c.r, c.m, c.decoder, inJson, false, true}, word, trace, fault));
        EXPECT_NE(trace.str().find(inJson ? json : said), std::string::npos)
            << DecoderName(c.decoder) << " on " << word << ":\n"
            << trace.str();
      }
    }
  }
}

// The channel draws the same words whoever decodes them: a decoder's counts do not depend on
// the decoders beside it, soft or hard.
TEST(SoftSimulationTest, EachDecoderSeesTheSameNoise) {
  const auto run = [](std::vector<DecoderKind> decoders) {
    SimulationSetup setup;
    setup.code = Code{2, 6};
    setup.channel = ChannelKind::Awgn;
    setup.parameter = 2.0;
    setup.decoderCount = static_cast<int>(decoders.size());
    for (std::size_t i = 0; i < decoders.size(); ++i) {
      setup.decoders[i] = decoders[i];
    }
    BlockRunner runner(setup);
    std::vector<DecoderCounts> counts(decoders.size());
    runner.Run(3, 0, 1, kBlockWords, counts.data());
    return counts;
  };
  const auto together = run({DecoderKind::Reed, DecoderKind::Recursive, DecoderKind::SoftReed,
                             KindOfSoft({SoftDecoderKind::List, 8})});
  const auto reed = run({DecoderKind::Reed});
  const auto recursive = run({DecoderKind::Recursive});
  const auto list = run({KindOfSoft({SoftDecoderKind::List, 8}), DecoderKind::SoftReed});
  EXPECT_EQ(together[0].wordErrors, reed[0].wordErrors);
  EXPECT_EQ(together[1].wordErrors, recursive[0].wordErrors);
  EXPECT_EQ(together[1].bitErrors, recursive[0].bitErrors);
  EXPECT_EQ(together[3].wordErrors, list[0].wordErrors);
  EXPECT_EQ(together[2].wordErrors, list[1].wordErrors);
  // At 2 dB the soft decoders beat the hard one by far, and the list the recursion.
  EXPECT_LT(together[1].wordErrors, together[0].wordErrors);
  EXPECT_LE(together[3].wordErrors, together[1].wordErrors);
  EXPECT_GT(together[0].wordErrors, 0u);
}

}  // namespace
}  // namespace rmcodes
