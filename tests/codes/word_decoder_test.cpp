// SPDX-License-Identifier: MIT
#include "rmcodes/decoding/word_decoder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace rmcodes {
namespace {

// The codes a decoder takes are one rule, asked by the page (CodesOf) and applied by the
// lab (DecoderRangeFault): they agree on every r and m around the ranges, and the ranges are
// the ones the man page gives (the second type from m = 3, where there is a 3-flat).
TEST(WordDecoderTest, TheCodesOfEachDecoderAreOneRule) {
  struct Case {
    DecoderKind decoder;
    DecoderCodes codes;
  };
  const Case cases[] = {{DecoderKind::Reed, {0, 10, 0, 10}},
                        {DecoderKind::SecondType, {3, 9, 2, 2}},
                        {DecoderKind::Hadamard, {1, 10, 1, 1}}};
  for (const Case& c : cases) {
    const DecoderCodes codes = CodesOf(c.decoder);
    EXPECT_EQ(codes.leastM, c.codes.leastM);
    EXPECT_EQ(codes.mostM, c.codes.mostM);
    EXPECT_EQ(codes.leastR, c.codes.leastR);
    EXPECT_EQ(codes.mostR, c.codes.mostR);
    for (int m = -1; m <= 12; ++m) {
      for (int r = -1; r <= 12; ++r) {
        const bool inside = m >= codes.leastM && m <= codes.mostM && r >= codes.leastR &&
                            r <= codes.mostR && r <= m;
        EXPECT_EQ(DecoderRangeFault(c.decoder, Code{r, m}).empty(), inside)
            << DecoderName(c.decoder) << " RM(" << r << "," << m << ")";
      }
    }
  }
}

// Every soft decoder with each of its parameters is one kind with one name: the name reads
// back as the kind, the kind gives back the choice, and no two share a name.
TEST(WordDecoderTest, EverySoftDecodersKindAndNameReadBack) {
  std::vector<SoftChoice> choices = {
      {SoftDecoderKind::SoftReed, 0}, {SoftDecoderKind::Recursive, 0}, {SoftDecoderKind::Ml, 0}};
  for (int list = 1; list <= 1024; list *= 2) {
    choices.push_back({SoftDecoderKind::List, list});
  }
  for (int ensemble = 1; ensemble <= 64; ensemble *= 2) {
    choices.push_back({SoftDecoderKind::Ensemble, ensemble});
    for (int list = 1; list <= 1024; list *= 2) {
      choices.push_back({SoftDecoderKind::Ensemble, ensemble, list});
    }
  }
  std::set<std::string> names;
  for (const SoftChoice choice : choices) {
    const DecoderKind kind = KindOfSoft(choice);
    const std::string name(DecoderName(kind));
    EXPECT_EQ(name, SoftDecoderName(choice));
    EXPECT_TRUE(names.insert(name).second) << name;
    SoftChoice back;
    ASSERT_TRUE(SoftChoiceOf(kind, back)) << name;
    EXPECT_EQ(back, choice) << name;
    DecoderKind read = DecoderKind::Reed;
    ASSERT_TRUE(DecoderFromName(name, read)) << name;
    EXPECT_EQ(read, kind) << name;
    EXPECT_TRUE(TakesReals(kind)) << name;
  }
  EXPECT_EQ(DecoderName(KindOfSoft({SoftDecoderKind::Ensemble, 8, 4})), "ensemble:8/list:4");
  // Past the largest sizes no kind names a decoder.
  SoftChoice none;
  for (const int past :
       {static_cast<int>(DecoderKind::List) + 11, static_cast<int>(DecoderKind::Ensemble) + 7,
        static_cast<int>(DecoderKind::EnsembleOfLists) + 11,
        static_cast<int>(DecoderKind::EnsembleOfLists) + 16 * 7}) {
    EXPECT_FALSE(SoftChoiceOf(static_cast<DecoderKind>(past), none)) << past;
  }
}

}  // namespace
}  // namespace rmcodes
