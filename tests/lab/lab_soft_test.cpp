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
      {"1 2 3 4 5", false, 9, "the word is longer than its 4 reals"},
  };
  for (const Case& c : cases) {
    std::vector<double> llrs(4);
    InputFault fault;
    EXPECT_EQ(ReadLlrs(c.line, 4, llrs.data(), fault), c.read) << c.line;
    if (c.read) {
      const std::vector<double> expected = c.line[1] == '.'
                                               ? std::vector<double>{1.5, -2, 0.25, 3e-2}
                                               : std::vector<double>{1, 2, 3, 4};
      EXPECT_EQ(llrs, expected) << c.line;
    } else {
      EXPECT_EQ(fault.column, c.column) << c.line;
      EXPECT_EQ(fault.message, c.message) << c.line;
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
