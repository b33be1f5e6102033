// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sstream>

#include "console/console.h"
#include "dialogue.h"
#include "rmcodes/params/binomial_table.h"
#include "rmcodes/params/code_parameters.h"
#include "params/params_screens.h"
#include "params/parameter_text.h"

namespace rmcodes {
namespace {

using ::rmcodes::testing::RunDialogue;
using ::rmcodes::testing::Screens;

// Plays scripted dialogues against the parameter screens and compares the printed text, then
// checks the functions underneath directly. ParametersScreen runs one submenu choice and returns
// its screen, and ResultLines cuts that into the lines after the prompt. The table of binomials
// outlives a single call, so tests that depend on what it holds empty it first or let the drawing
// of the submenu do so.
const std::string kHeader = "                  Kodove na Rid-Maler\n\n";

// The lines of one screen after the header and the prompt's line, pause excluded.
std::vector<std::string> ResultLines(const std::string& screen) {
  std::vector<std::string> lines;
  // On the empty string that ParametersScreen returns when screens are lacking, find gives npos
  // and adding 1 wraps to 0, so the check of the pause text fails instead of substr throwing.
  std::size_t start = screen.find('\n', kHeader.size()) + 1;
  for (std::size_t end = screen.find('\n', start); end != std::string::npos;
       end = screen.find('\n', start)) {
    lines.push_back(screen.substr(start, end - start));
    start = end + 1;
  }
  EXPECT_EQ(screen.substr(start), "Natisnete klavish...");
  return lines;
}

// The script draws five screens: main menu, submenu, result, submenu, main menu; the result is at
// index 2. The answer may hold several lines, as a repeated prompt stays on the same screen.
std::string ParametersScreen(const std::string& choice, const std::string& answer) {
  const auto run = RunDialogue("2\n" + choice + "\n" + answer + "\n3\n5\n");
  const auto screens = Screens(run.output);
  EXPECT_EQ(screens.size(), 5u);
  return screens.size() > 2 ? screens[2] : "";
}

TEST(BinomialTest, AgreesWithTheMultiplicativeFormula) {
  ResetBinomialTable();
  for (int n = 0; n <= kBinomialLimit; ++n) {
    std::int64_t expected = 1;
    for (int k = 0; k <= n; ++k) {
      ASSERT_EQ(Binomial(n, k), expected) << n << " " << k;
      // Steps from C(n,k) to C(n,k+1); the division is exact because the product is k+1 times the
      // next value. For n = 4: 1, 4, 4*3/2 = 6, 4, 1. At n = 30, k = 15 the product is 2326762800,
      // too large for a 32-bit signed int.
      expected = expected * (n - k) / (k + 1);
    }
  }
  EXPECT_EQ(Binomial(2, 5), 0);
  // The stored entry is 0 once asked for, distinct from the -1 of an entry not yet worked out.
  EXPECT_EQ(BinomialEntry(2, 5), 0);
  EXPECT_EQ(Binomial(31, 0), 0) << "outside the table";
  EXPECT_EQ(Binomial(-1, 0), 0);
  EXPECT_EQ(Binomial(3, 31), 0);
}

TEST(CodeParametersTest, CorrectableErrorsAndEndings) {
  // t is (d - 1) / 2 rounded down, so distances 1 and 2 both correct nothing, and 8 gives 3. The
  // last pair is the distance of RM(0,30).
  const std::vector<std::pair<int, int>> errors = {
      {1, 0}, {2, 0}, {3, 1}, {4, 1}, {8, 3}, {16, 7}, {1 << 30, (1 << 29) - 1}};
  for (auto [d, t] : errors) {
    EXPECT_EQ(CorrectableErrors(d), t) << d;
  }
  EXPECT_EQ(ErrorNounEnding(1), 'a');
  for (int x : {0, -1, 2, 3, 100}) {
    EXPECT_EQ(ErrorNounEnding(x), 'i');
  }
}

TEST(ListingTest, CodesOfOneNumberOfVariables) {
  struct Case {
    std::string m;
    std::vector<std::string> lines;
  };
  // The length is 2^m, the dimension the sum of C(m,i) for i up to r, and the distance 2^(m-r).
  // RM(1,4) has 1 + 4 = 5 and 2^3 = 8, hence t = 3.
  const std::vector<Case> cases = {
      {"-1", {}},
      {"0", {"Kodut RM(0,0) e [1,1,1]-kod.Ne popravia greshki."}},
      {"1",
       {"Kodut RM(0,1) e [2,1,2]-kod.Ne popravia greshki.",
        "Kodut RM(1,1) e [2,2,1]-kod.Ne popravia greshki."}},
      {"3",
       {"Kodut RM(0,3) e [8,1,8]-kod.Popravia do 3 greshki.",
        "Kodut RM(1,3) e [8,4,4]-kod.Popravia do 1 greshka.",
        "Kodut RM(2,3) e [8,7,2]-kod.Ne popravia greshki.",
        "Kodut RM(3,3) e [8,8,1]-kod.Ne popravia greshki."}},
      {"4",
       {"Kodut RM(0,4) e [16,1,16]-kod.Popravia do 7 greshki.",
        "Kodut RM(1,4) e [16,5,8]-kod.Popravia do 3 greshki.",
        "Kodut RM(2,4) e [16,11,4]-kod.Popravia do 1 greshka.",
        "Kodut RM(3,4) e [16,15,2]-kod.Ne popravia greshki.",
        "Kodut RM(4,4) e [16,16,1]-kod.Ne popravia greshki."}},
  };
  for (const auto& c : cases) {
    const std::string screen = ParametersScreen("1", c.m);
    EXPECT_EQ(screen.substr(0, kHeader.size()), kHeader);
    EXPECT_EQ(ResultLines(screen), c.lines) << c.m;
  }
  const auto lines = ResultLines(ParametersScreen("1", "30"));
  ASSERT_EQ(lines.size(), 31u);
  EXPECT_EQ(lines[0],
            "Kodut RM(0,30) e [1073741824,1,1073741824]-kod.Popravia do 536870911 greshki.");
  // All binomials of the row but the last two are summed: 2^30 - 30 - 1 = 1073741793.
  EXPECT_EQ(lines[28], "Kodut RM(28,30) e [1073741824,1073741793,4]-kod.Popravia do 1 greshka.");
  EXPECT_EQ(lines[29], "Kodut RM(29,30) e [1073741824,1073741823,2]-kod.Ne popravia greshki.");
  EXPECT_EQ(lines[30], "Kodut RM(30,30) e [1073741824,1073741824,1]-kod.Ne popravia greshki.");
  for (const auto& line : lines) {
    EXPECT_LE(line.size(), 79u);
  }
}

TEST(ListingTest, RefusesNumbersOfVariablesTheTableCannotHold) {
  const std::string screen = ParametersScreen("1", "31\n0");
  EXPECT_EQ(screen, kHeader +
                        "Vavedete broia na promenlivite m: 31\n"
                        "Stoinostta triabva da e mejdu 0 i 30.\n"
                        "Vavedete broia na promenlivite m: 0\n"
                        "Kodut RM(0,0) e [1,1,1]-kod.Ne popravia greshki.\n"
                        "Natisnete klavish...");
}

// The text comes from ParameterLine itself, so these lines test which codes are listed and in what
// order, with k and t checked against numbers given by hand. The wording is pinned by the cases
// that spell a line out.
std::string SearchLine(int r, int m, int k, int t) {
  CodeParameters p = ParametersOf(Code{r, m});
  EXPECT_EQ(p.k, k);
  EXPECT_EQ(p.t, t);
  return ParameterLine(p, CorrectionPhrase::Search);
}

TEST(SearchTest, FirstTenCodesByCorrectableErrors) {
  const std::string heading = "Purvite 10 koda na Rid-Maler, popraviashti do ";
  // This is 2^26 - 1, what a code of distance 2^27 corrects. Doubling and adding 1 gives the next
  // possible t, so 2 * big + 1, 4 * big + 3 and 8 * big + 7 belong to distances 2^28, 2^29 and
  // 2^30.
  const int big = (1 << 26) - 1;
  struct Case {
    std::string t;
    std::vector<std::string> lines;
  };
  // Codes come by t, then m, then r. For t = 0 the codes with r = m and r = m - 1 mix, as
  // distances 1 and 2 both correct nothing. From big on, exactly 4 + 3 + 2 + 1 = 10 codes are
  // left; one more error leaves 6, and 2^29 leaves the heading alone, still saying 10.
  const std::vector<Case> cases = {
      {"1",
       {heading + "1 greshka: ", "Kodut RM(0,2) e [4,1,4]-kod.Popravia do 1 greshka.",
        SearchLine(1, 3, 4, 1), SearchLine(2, 4, 11, 1), SearchLine(3, 5, 26, 1),
        SearchLine(4, 6, 57, 1), SearchLine(5, 7, 120, 1), SearchLine(6, 8, 247, 1),
        SearchLine(7, 9, 502, 1), SearchLine(8, 10, 1013, 1), SearchLine(9, 11, 2036, 1)}},
      {"3",
       {heading + "3 greshki: ", "Kodut RM(0,3) e [8,1,8]-kod.Popravia do 3 greshki.",
        SearchLine(1, 4, 5, 3), SearchLine(2, 5, 16, 3), SearchLine(3, 6, 42, 3),
        SearchLine(4, 7, 99, 3), SearchLine(5, 8, 219, 3), SearchLine(6, 9, 466, 3),
        SearchLine(7, 10, 968, 3), SearchLine(8, 11, 1981, 3), SearchLine(9, 12, 4017, 3)}},
      {"0",
       {heading + "0 greshki: ", "Kodut RM(0,0) e [1,1,1]-kod.Popravia do 0 greshki.",
        SearchLine(0, 1, 1, 0), SearchLine(1, 1, 2, 0), SearchLine(1, 2, 3, 0),
        SearchLine(2, 2, 4, 0), SearchLine(2, 3, 7, 0), SearchLine(3, 3, 8, 0),
        SearchLine(3, 4, 15, 0), SearchLine(4, 4, 16, 0), SearchLine(4, 5, 31, 0)}},
      {std::to_string(big),
       {heading + std::to_string(big) + " greshki: ", SearchLine(0, 27, 1, big),
        SearchLine(1, 28, 29, big), SearchLine(2, 29, 436, big), SearchLine(3, 30, 4526, big),
        SearchLine(0, 28, 1, 2 * big + 1), SearchLine(1, 29, 30, 2 * big + 1),
        SearchLine(2, 30, 466, 2 * big + 1), SearchLine(0, 29, 1, 4 * big + 3),
        SearchLine(1, 30, 31, 4 * big + 3), SearchLine(0, 30, 1, 8 * big + 7)}},
      {std::to_string(1 << 26),
       {heading + std::to_string(1 << 26) + " greshki: ", SearchLine(0, 28, 1, 2 * big + 1),
        SearchLine(1, 29, 30, 2 * big + 1), SearchLine(2, 30, 466, 2 * big + 1),
        SearchLine(0, 29, 1, 4 * big + 3), SearchLine(1, 30, 31, 4 * big + 3),
        SearchLine(0, 30, 1, 8 * big + 7)}},
      {std::to_string((1 << 29) - 1),
       {heading + std::to_string((1 << 29) - 1) + " greshki: ", SearchLine(0, 30, 1, 8 * big + 7)}},
      {std::to_string(1 << 29), {heading + std::to_string(1 << 29) + " greshki: "}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResultLines(ParametersScreen("2", c.t)), c.lines) << c.t;
  }
  // t = 2 lists what t = 3 lists; a negative t lists what t = 0 lists.
  auto two = ResultLines(ParametersScreen("2", "2"));
  auto three = ResultLines(ParametersScreen("2", "3"));
  EXPECT_EQ(two[0], heading + "2 greshki: ");
  // The headings differ because they repeat the t typed. The codes agree since t takes only the
  // values 0, 1, 3, 7 and so on, so none corrects exactly 2.
  EXPECT_EQ(std::vector(two.begin() + 1, two.end()), std::vector(three.begin() + 1, three.end()));
  auto negative = ResultLines(ParametersScreen("2", "-7"));
  EXPECT_EQ(negative[0], heading + "-7 greshki: ");
  EXPECT_EQ(negative.size(), 11u);
  EXPECT_EQ(negative[10], SearchLine(4, 5, 31, 0));
}

TEST(SearchTest, CountsOfCollectedCodesAndStableOrder) {
  // There are 31*32/2 = 496 codes with 0 <= r <= m <= 30. Asking for t = 1 drops the 31 with r = m
  // and the 30 with r = m - 1, leaving 435; t = 2 drops the 29 with r = m - 2 as well, leaving
  // 406.
  const std::vector<std::pair<int, int>> counts = {{0, 496},
                                                   {-5, 496},
                                                   {1, 435},
                                                   {2, 406},
                                                   {3, 406},
                                                   {4, 378},
                                                   {7, 378},
                                                   {8, 351},
                                                   {15, 351},
                                                   {1 << 25, 10},
                                                   {(1 << 26) - 1, 10},
                                                   {1 << 26, 6},
                                                   {1 << 27, 3},
                                                   {(1 << 29) - 1, 1},
                                                   {1 << 28, 1},
                                                   {1 << 29, 0},
                                                   {2147483647, 0}};
  // One list serves all the searches, so a count carried over from the search before would show.
  CodeList list;
  for (auto [t, count] : counts) {
    ResetBinomialTable();
    SearchCodes(t, list);
    EXPECT_EQ(list.count, count) << t;
    for (int i = 0; i + 1 < list.count; ++i) {
      const CodeEntry& a = list.entries[i];
      const CodeEntry& b = list.entries[i + 1];
      // The order is strict, so a code listed twice fails too.
      ASSERT_TRUE(a.t < b.t || (a.t == b.t && (a.m < b.m || (a.m == b.m && a.r < b.r))))
          << "t " << t << " place " << i;
    }
  }
}

TEST(BinomialTableTest, ListingAfterASearchFindsTheTableEmptiedByTheSubmenu) {
  // A search fills the table; drawing the submenu again empties it.
  RunDialogue("2\n2\n0\n");
  EXPECT_EQ(BinomialEntry(30, 15), -1);
  EXPECT_EQ(BinomialEntry(0, 0), -1);
  // The listing for m = 3 then works out exactly the entries it needs.
  std::istringstream in("3\n");
  std::ostringstream out;
  Console console(in, out, true);
  ListCodeParameters(console);
  // Row 0 stays empty: the listing is expected to reach row 1 without storing C(0,0).
  const std::vector<std::vector<int>> filled = {{}, {1, 1}, {1, 2, 1}, {1, 3, 3, 1}};
  for (int n = 0; n <= kBinomialLimit; ++n) {
    for (int k = 0; k <= kBinomialLimit; ++k) {
      // The test k <= n keeps the index inside the short rows, and requires places beyond the
      // diagonal to stay at -1, not 0.
      const bool expectFilled = n >= 1 && n <= 3 && k <= n;
      EXPECT_EQ(BinomialEntry(n, k), expectFilled ? filled[n][k] : -1) << n << " " << k;
    }
  }
}

TEST(ParametersMenuTest, UnlistedChoicesRedrawAndThreeReturnsWithoutPause) {
  // Each of 0, 4 and -7 draws the submenu again, so it fills screens 1 to 4 between two main
  // menus.
  const auto run = RunDialogue("2\n0\n4\n-7\n3\n5\n");
  const auto screens = Screens(run.output);
  ASSERT_EQ(screens.size(), 6u);
  const std::string menu = kHeader +
                           "      1 -- Parametri na kodovete na m promenlivi\n"
                           "      2 -- Tarsene na kodove, popraviasti t greshki\n"
                           "      3 -- Izhod\n\nVashiat izbor: ";
  // Whole screens are compared, so a pause text after the answer would fail here.
  EXPECT_EQ(screens[1], menu + "0\n");
  EXPECT_EQ(screens[4], menu + "3\n");
  // Twelve characters suffice: the submenu has P where the main menu has B.
  EXPECT_EQ(screens[5].substr(kHeader.size(), 12), "      1 -- B");
}

}  // namespace
}  // namespace rmcodes
