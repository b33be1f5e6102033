// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "codewords.h"
#include "dialogue.h"
#include "rmcodes/reed/reed_decoder.h"

namespace rmcodes {
namespace {

using ::rmcodes::testing::ForEachErrorPattern;
using ::rmcodes::testing::RandomCodeword;
using ::rmcodes::testing::RunDialogue;
using ::rmcodes::testing::Screens;

// Tests majority decoding at two levels: through the dialogue, comparing the text on screen, and
// by calling ReedDecoder on words with known errors. The direct tests put errors into a codeword
// and ask for the codeword back, up to the number its distance allows. One decoder serves many
// sizes and orders in turn, so anything left from an earlier word would show.
const std::string kHeader = "                  Kodove na Rid-Maler\n\n";
const std::string kUndecodable = "Vektorut ne moje da bude ednoznachno dekodiran!";

// The closing 5 is appended directly, so answers must end with a newline. Screen 0 is the main
// menu, which makes the decoding screen number 1.
std::string ReedScreen(const std::string& answers) {
  const auto run = RunDialogue("3\n" + answers + "5\n");
  const auto screens = Screens(run.output);
  EXPECT_EQ(run.status, 0) << answers;
  return screens.size() > 1 ? screens[1] : "";
}

TEST(ReedScreenTest, WorkedCases) {
  struct Case {
    std::string m;
    std::string r;
    std::string word;
    std::string result;
  };
  // RM(1,3) corrects one error: 01111010 differs from 01011010 at position 2 only. At order 0 the
  // majority decides, so 0011 ties and is refused. Orders beyond the ends act as the nearest one:
  // 7 returns the word as 3 does, and -4 votes as 0 does.
  const std::vector<Case> cases = {
      {"3", "1", "01111010", "Vektorut e uspeshno dekodiran: 01011010"},
      {"3", "1", "11001101", "Vektorut e uspeshno dekodiran: 11001100"},
      {"3", "1", "10011010", kUndecodable},
      {"2", "0", "0001", "Vektorut e uspeshno dekodiran: 0000"},
      {"2", "0", "1011", "Vektorut e uspeshno dekodiran: 1111"},
      {"2", "0", "0011", kUndecodable},
      {"5", "1", "11001110111110100000001010110010", kUndecodable},
      {"3", "3", "10110001", "Vektorut e uspeshno dekodiran: 10110001"},
      {"3", "7", "10110001", "Vektorut e uspeshno dekodiran: 10110001"},
      {"3", "-4", "00010000", "Vektorut e uspeshno dekodiran: 00000000"},
      {"0", "0", "1", "Vektorut e uspeshno dekodiran: 1"},
  };
  for (const auto& c : cases) {
    // The prompt's bound is m - 2, but orders outside it are taken as well, as the cases with r =
    // 3 and 7 show.
    const int bound = std::stoi(c.m) - 2;
    EXPECT_EQ(ReedScreen(c.m + "\n" + c.r + "\n" + c.word + "\n"),
              kHeader + "Vavedete broia na promenlivite m (2<=m<=10): " + c.m +
                  "\nVavedete stepenta r (0<=r<=" + std::to_string(bound) + ") : " + c.r +
                  "\nVavedete vektor za dekodirane: " + c.word + "\n" + c.result +
                  "\nNatisnete klavish...")
        << c.m << " " << c.r << " " << c.word;
  }
}

TEST(ReedScreenTest, LineEndsTakePositionsAndTheRestIsLeftForTheMenu) {
  // m = 2 and the line 10: its CR and LF are positions 2 and 3, and hold 0.
  const std::string shortLine = ReedScreen("2\n0\n10\n");
  // The word read is thus 1000, and its single 1 is outvoted.
  EXPECT_NE(shortLine.find("dekodirane: 10\nVektorut e uspeshno dekodiran: 0000"),
            std::string::npos)
      << shortLine;
  // A word over two lines; the line end inside it is two positions.
  const std::string twoLines = ReedScreen("3\n0\n111\n111\n");
  // Six ones stand against the two zeros of the line end.
  EXPECT_NE(twoLines.find("dekodirane: 111\n111\nVektorut e uspeshno dekodiran: 11111111"),
            std::string::npos)
      << twoLines;
  // Characters beyond the word answer the main menu: 5 ends the run.
  const auto run = RunDialogue("3\n2\n0\n11115\n");
  EXPECT_EQ(run.status, 0);
  // The run ended by the 5 left over from the word's line, not by running out of input.
  EXPECT_FALSE(run.inputEnded);
}

TEST(ReedScreenTest, RefusesNumbersOfVariablesBeyondTheStorage) {
  const std::string screen = ReedScreen("11\n-1\n2\n0\n0000\n");
  EXPECT_EQ(screen.find(kHeader + "Vavedete broia na promenlivite m (2<=m<=10): 11\n"
                                  "Stoinostta triabva da e mejdu 0 i 10.\n"
                                  "Vavedete broia na promenlivite m (2<=m<=10): -1\n"
                                  "Stoinostta triabva da e mejdu 0 i 10.\n"
                                  "Vavedete broia na promenlivite m (2<=m<=10): 2\n"),
            0u)
      << screen;
}

// The positions in errors must be distinct, since flipping one twice restores it. Decoded is read
// only after Decode succeeds.
bool DecodesBack(ReedDecoder& decoder, int m, int r, const std::vector<std::uint8_t>& codeword,
                 const std::vector<int>& errors) {
  std::vector<std::uint8_t> received = codeword;
  for (int position : errors) {
    received[position] ^= 1;
  }
  return decoder.Decode(Code{r, m}, received) &&
         std::equal(codeword.begin(), codeword.end(), decoder.Decoded().begin());
}

// How many error patterns of up to radius errors there are, counted only up to a cap.
long PatternCount(int positions, int radius, long cap) {
  // Adds C(positions,k) for k up to radius; 16 positions and radius 3 give 1 + 16 + 120 + 560 =
  // 697. Stopping past the cap keeps the numbers from overflowing at large radii, so a result
  // above cap means only "too many".
  long total = 0;
  long choose = 1;
  for (int k = 0; k <= radius && total <= cap; ++k) {
    total += choose;
    choose = choose * (positions - k) / (k + 1);
  }
  return total;
}

TEST(ReedDecoderTest, CorrectsEveryPatternWithinTheRadius) {
  std::mt19937 random(42);
  ReedDecoder decoder;
  for (int m = 2; m <= 10; ++m) {
    // Order m - 1 is left out because its distance is 2, which corrects nothing.
    for (int r = 0; r < m - 1; ++r) {
      const int radius = ((1 << (m - r)) - 1) / 2;
      const int positions = 1 << m;
      const auto codeword = RandomCodeword(m, r, random);
      // RM(2,5) with radius 3 has 5489 patterns and is tried in full; RM(1,5) with radius 7 has
      // far more and is sampled.
      if (PatternCount(positions, radius, 6000) <= 6000) {
        const bool allCorrected =
            ForEachErrorPattern(positions, radius, [&](const std::vector<int>& errors) {
              return DecodesBack(decoder, m, r, codeword, errors);
            });
        ASSERT_TRUE(allCorrected) << "m " << m << " r " << r;
        continue;
      }
      for (int trial = 0; trial < 30; ++trial) {
        const auto another = RandomCodeword(m, r, random);
        std::vector<int> order(positions);
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), random);
        // The first trial takes the full radius, the hardest case; the others take 0 to radius
        // errors. A prefix of the shuffled positions has no repeats.
        const int count = trial == 0 ? radius : static_cast<int>(random() % (radius + 1));
        order.resize(count);
        ASSERT_TRUE(DecodesBack(decoder, m, r, another, order))
            << "m " << m << " r " << r << " errors " << count;
      }
    }
  }
}

TEST(ReedDecoderTest, FullOrderReturnsTheWord) {
  std::mt19937 random(7);
  ReedDecoder decoder;
  for (int m = 0; m <= 6; ++m) {
    std::vector<std::uint8_t> word(1 << m);
    for (auto& bit : word) {
      bit = random() & 1;
    }
    // At order m every word is a codeword, so nothing may be changed or refused.
    ASSERT_TRUE(decoder.Decode(Code{m, m}, word));
    EXPECT_TRUE(std::equal(word.begin(), word.end(), decoder.Decoded().begin())) << m;
  }
  // RM(4,10): the zero word with 31 ones.
  std::vector<std::uint8_t> word(1024, 0);
  // The step 97 is odd, so the 31 positions are distinct modulo 1024. The distance is 2^6 = 64,
  // which makes 31 errors exactly the radius.
  for (int i = 0; i < 31; ++i) {
    word[(i * 97 + 5) % 1024] = 1;
  }
  ASSERT_TRUE(decoder.Decode(Code{4, 10}, word));
  EXPECT_TRUE(std::all_of(decoder.Decoded().begin(), decoder.Decoded().end(),
                          [](auto b) { return b == 0; }));
}

}  // namespace
}  // namespace rmcodes
