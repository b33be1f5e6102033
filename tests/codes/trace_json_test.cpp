// SPDX-License-Identifier: MIT
#include "rmcodes/decoding/trace_json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rmcodes {
namespace {

std::vector<std::uint8_t> Word(std::string_view bits) {
  std::vector<std::uint8_t> word;
  for (const char c : bits) {
    word.push_back(static_cast<std::uint8_t>(c - '0'));
  }
  return word;
}

// The JSON the page draws and rmcodes-lab trace writes, pinned on small words: a decoding, a
// tie of each decoder, the check sums and their values on the word the degree voted on, the
// places as numbers (bit m - i for vi), every position corrected, the Walsh spectrum.
TEST(TraceJsonTest, TheSharedFormat) {
  EXPECT_EQ(
      ReedTraceJson(Code{1, 3}, Word("11000000"), true),
      "{\"decoder\":\"reed\",\"r\":1,\"m\":3,\"received\":\"11000000\",\"degrees\":[{"
      "\"degree\":1,\"votes\":[{\"monomial\":\"v1\",\"index\":4,\"ones\":2,\"zeros\":2,"
      "\"tied\":true,\"check_sums\":[[0,4],[1,5],[2,6],[3,7]],\"check_sum_values\":[1,1,0,0]},"
      "{\"monomial\":\"v2\",\"index\":2,\"ones\":2,\"zeros\":2,\"tied\":true,\"check_sums\":[[0,"
      "2],[1,3],[4,6],[5,7]],\"check_sum_values\":[1,1,0,0]},{\"monomial\":\"v3\",\"index\":1,"
      "\"ones\":0,\"zeros\":4,\"tied\":false,\"decision\":0,\"check_sums\":[[0,1],[2,3],[4,5],[6,"
      "7]],\"check_sum_values\":[0,0,0,0]}]}],\"constant\":null,\"decoded\":false}");
  // A lower degree votes on the word after the one above: RM(2,3) and the codeword v1v2,
  // whose v1 sums are 0, 0, 1, 1 on the received word and all 0 once v1v2 is taken away.
  const std::string two = ReedTraceJson(Code{2, 3}, Word("00000011"), true);
  EXPECT_NE(
      two.find("\"word_after\":\"00000000\"},{\"degree\":1,\"votes\":[{\"monomial\":\"v1\","
               "\"index\":4,\"ones\":0,\"zeros\":4,\"tied\":false,\"decision\":0,\"check_sums\":"
               "[[0,4],[1,5],[2,6],[3,7]],\"check_sum_values\":[0,0,0,0]}"),
      std::string::npos)
      << two;
  EXPECT_EQ(
      ReedTraceJson(Code{1, 3}, Word("01111010"), false),
      "{\"decoder\":\"reed\",\"r\":1,\"m\":3,\"received\":\"01111010\",\"degrees\":[{"
      "\"degree\":1,\"votes\":[{\"monomial\":\"v1\",\"index\":4,\"ones\":3,\"zeros\":1,"
      "\"tied\":false,\"decision\":1},{\"monomial\":\"v2\",\"index\":2,\"ones\":1,\"zeros\":3,"
      "\"tied\":false,\"decision\":0},{\"monomial\":\"v3\",\"index\":1,\"ones\":3,\"zeros\":1,"
      "\"tied\":false,\"decision\":1}],\"word_after\":\"00100000\"}],\"constant\":{\"monomial\":"
      "\"1\",\"index\":0,\"ones\":1,\"zeros\":7,\"tied\":false,\"decision\":0},\"decoded\":true,"
      "\"word\":\"01011010\",\"errors\":[2]}");
  const std::string second = SecondTypeTraceJson(4, Word("1000000000000001"));
  EXPECT_TRUE(second.starts_with(
      "{\"decoder\":\"second-type\",\"r\":2,\"m\":4,\"received\":\"1000000000000001\","
      "\"levels\":{\"two_flats\":{\"zero\":28,\"one\":112,\"undecided\":0},\"pairs\":{"
      "\"zero\":8,\"one\":112,\"undecided\":0},\"positions\":{\"zero\":0,\"one\":16,"
      "\"undecided\":0}},\"corrected\":[{\"position\":0,\"ones\":14,\"zeros\":1,\"undecided\":0},"))
      << second;
  EXPECT_TRUE(second.ends_with(
      "{\"position\":15,\"ones\":14,\"zeros\":1,\"undecided\":0}],\"decoded\":false,\"word\":"
      "\"0111111111111110\",\"codeword\":false}"));
  EXPECT_EQ(
      HadamardTraceJson(2, Word("0001")),
      "{\"decoder\":\"hadamard\",\"r\":1,\"m\":2,\"received\":\"0001\",\"largest\":{\"value\":2,"
      "\"place\":\"0\",\"index\":0,\"function\":\"0\"},\"second\":{\"value\":2,\"place\":\"v2\","
      "\"index\":1,\"function\":\"v2\"},\"tied\":true,\"decoded\":false}");
  EXPECT_EQ(WalshJson(2, Word("0110")),
            "{\"m\":2,\"spectrum\":[0,0,0,4],\"nonlinearity\":0,\"nearest_affine\":\"v1+v2\"}");
}

}  // namespace
}  // namespace rmcodes
