// SPDX-License-Identifier: MIT
#include "rmcodes/decoding/word_decoder.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace rmcodes
