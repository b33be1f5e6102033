// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rmcodes/rmcodes.h"

namespace rmcodes {
namespace {

// Every entry point refuses a call outside what its header states, by the one rule of the
// contract: a line on standard error and an abort. A word of 0s and 1s with a 2 in it, a code
// with r and m swapped, a word of the wrong length: none of them is read as something else.
TEST(ContractDeathTest, EveryEntryPointRefusesWhatItsHeaderExcludes) {
  const std::vector<std::uint8_t> eight = {0, 1, 1, 0, 1, 0, 0, 1};
  std::vector<std::uint8_t> withTwo = {0, 2, 2, 0, 0, 0, 0, 0};
  const std::vector<std::uint8_t> sixteenWithTwo = {0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const std::vector<std::uint64_t> twoWords = {0, 0};
  struct Case {
    std::string call;
    std::function<void()> run;
  };
  const std::vector<Case> cases = {
      {"Reed on a 2",
       [&] {
         ReedDecoder().Decode(Code{1, 3}, withTwo);
       }},
      {"Reed with r and m swapped",
       [&] {
         ReedDecoder().Decode(Code{3, 1}, eight);
       }},
      {"Reed on a word of another length",
       [&] {
         ReedDecoder().Decode(Code{1, 2}, eight);
       }},
      {"Reed packed on two words for 8 positions",
       [&] {
         ReedDecoder().DecodePacked(Code{1, 3}, twoWords);
       }},
      {"Reed's trace on a 2",
       [&] {
         TraceReed(Code{1, 3}, withTwo);
       }},
      {"Reed's JSON with r and m swapped",
       [&] {
         ReedTraceJson(Code{3, 1}, eight, false);
       }},
      {"Hadamard on a 2", [&] { HadamardDecoder().DecodeHard(3, withTwo); }},
      {"Hadamard soft on too few reals",
       [&] { HadamardDecoder().DecodeSoft(3, std::vector<double>(4, 1.0)); }},
      {"second type on a 2", [&] { SecondTypeDecoder().Decode(4, sixteenWithTwo); }},
      {"second type's trace on a 2", [&] { TraceSecondType(4, sixteenWithTwo); }},
      {"flat decoder on a 2",
       [&] {
         PairDecisionTable table;
         table.Create(16);
         FlatDecoder decoder(4, sixteenWithTwo, table);
       }},
      {"Walsh spectrum of a 2", [&] { ComputeWalshSpectrum(3, withTwo); }},
      {"polynomial of a 2", [&] { PolynomialOfVector().Compute(3, withTwo); }},
      {"decoder by name for no code",
       [&] {
         WordDecoder(DecoderKind::Reed, Code{3, 1});
       }},
      {"decoder by name on a word of another length",
       [&] {
         WordDecoder decoder(DecoderKind::Reed, Code{1, 4});
         decoder.Decode(eight);
       }},
      {"encoder for no code",
       [&] {
         RmEncoder(Code{3, 1});
       }},
      {"the straightforward Moebius transform on a short word",
       [&] { MoebiusTransform(4, withTwo); }},
      {"an affine function of constant 2",
       [&] {
         AffineCoefficients(3, {2, 1});
       }},
      {"no code has distance 0", [&] { CorrectableErrors(0); }},
      {"parameters with r and m swapped",
       [&] {
         ParametersOf(Code{5, 2});
       }},
  };
  for (const Case& c : cases) {
    EXPECT_DEATH(c.run(), "precondition violated") << c.call;
  }
}

TEST(VersionTest, TheLibraryIsTheVersionOfItsHeaders) {
  EXPECT_EQ(Version(), RMCODES_VERSION_STRING);
  EXPECT_EQ(Version(), std::to_string(RMCODES_VERSION_MAJOR) + "." +
                           std::to_string(RMCODES_VERSION_MINOR) + "." +
                           std::to_string(RMCODES_VERSION_PATCH));
}

}  // namespace
}  // namespace rmcodes
