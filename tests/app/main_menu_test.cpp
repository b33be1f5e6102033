// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue.h"

namespace rmcodes::testing {
namespace {

// Runs whole dialogues from typed input and compares the transcript, in which each screen starts
// with a form feed and typed answers are echoed. Screens cuts that transcript at the form feeds,
// so the number of screens shows whether an answer redrew the menu, opened another screen or was
// refused in place. The last tests go through RunTool, which also gives standard error.
const std::string kMainMenu =
    "                  Kodove na Rid-Maler\n"
    "\n"
    "      1 -- Bulevi polinomi\n"
    "      2 -- Kodove na Rid-Maler (parametri)\n"
    "      3 -- Dekodirane na Rid\n"
    "      4 -- Dekodirane ot vtori tip\n"
    "      5 -- Izhod\n"
    "\n"
    "Vashiat izbor: ";

// Just the start of the submenu, for use as a prefix.
const std::string kBooleanMenuStart =
    "                  Kodove na Rid-Maler\n\n      1 -- Namirane";

TEST(MainMenuTest, ChoiceFiveEndsWithStatusZeroAndLeavesTheMenu) {
  const DialogueRun run = RunDialogue("5\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(run.inputEnded);
  EXPECT_EQ(run.output, "\f" + kMainMenu + "5\n");
}

TEST(MainMenuTest, UnlistedChoicesRedrawTheMenu) {
  // These are well-formed numbers, some on either side of the 16-bit limits, so they must redraw
  // the menu and not bring the refusal message.
  for (const std::string choice :
       {"0", "6", "-3", "99", "32767", "-32768", "32768", "-40000", "2147483647"}) {
    const DialogueRun run = RunDialogue(choice + "\n5\n");
    const std::vector<std::string> screens = Screens(run.output);
    ASSERT_EQ(screens.size(), 2u) << choice;
    EXPECT_EQ(screens[0], kMainMenu + choice + "\n") << choice;
    EXPECT_EQ(run.status, 0);
  }
}

// Leading spaces, a plus and a dollar sign do not hinder the number, and the rest of the line is
// dropped. In "1 5" the 5 must not answer the submenu, which would add a third screen.
TEST(MainMenuTest, ChoiceIsTheFirstNumberOfItsLine) {
  struct Case {
    std::string line;
    std::string opens;
  };
  const std::vector<Case> cases = {
      {"   2   abc", "      1 -- Parametri"},
      {"+4", "Vavedete broia na promenlivite m (4<=m<=6): "},
      {"$3", "Vavedete broia na promenlivite m (2<=m<=10): "},
      {"1 5", "      1 -- Namirane"},
  };
  for (const auto& c : cases) {
    const DialogueRun run = RunDialogue(c.line + "\n");
    const std::vector<std::string> screens = Screens(run.output);
    ASSERT_EQ(screens.size(), 2u) << c.line;
    EXPECT_NE(screens[1].find(c.opens), std::string::npos) << c.line << "\n" << screens[1];
  }
}

TEST(MainMenuTest, EmptyLinesAreSkippedWithoutANewPrompt) {
  const DialogueRun run = RunDialogue("\n\n5\n");
  EXPECT_EQ(run.output, "\f" + kMainMenu + "\n\n5\n");
}

// Unlike an unlisted number, a malformed one adds no form feed: the message and a new prompt
// follow on the same screen.
TEST(MainMenuTest, BadNumbersAreRefusedOnTheSameScreen) {
  const DialogueRun run = RunDialogue("abc\n12x\n$\n+\n5\n");
  EXPECT_EQ(run.output, "\f" + kMainMenu +
                            "abc\nNevalidno chislo! Opitaite otnovo.\nVashiat izbor: "
                            "12x\nNevalidno chislo! Opitaite otnovo.\nVashiat izbor: "
                            "$\nNevalidno chislo! Opitaite otnovo.\nVashiat izbor: "
                            "+\nNevalidno chislo! Opitaite otnovo.\nVashiat izbor: 5\n");
}

// 1 opens the submenu, 7 and 0 each redraw it, 3 goes back and 5 ends: one main menu, three
// submenus and a last main menu.
TEST(MainMenuTest, SubmenuChoiceThreeReturnsToAFreshMainMenu) {
  const DialogueRun run = RunDialogue("1\n7\n0\n3\n5\n");
  const std::vector<std::string> screens = Screens(run.output);
  ASSERT_EQ(screens.size(), 5u);
  for (int i : {1, 2, 3}) {
    // rfind with position 0 can match just at the start, so this is a prefix test.
    EXPECT_EQ(screens[i].rfind(kBooleanMenuStart, 0), 0u) << i;
  }
  EXPECT_EQ(screens[4], kMainMenu + "5\n");
}

TEST(MainMenuTest, LeftoverVectorCharactersAnswerTheNextChoice) {
  // A Reed word of four positions typed as 01101: the extra 1 opens the Boolean submenu.
  const DialogueRun run = RunDialogue("3\n2\n0\n01101\n3\n5\n");
  const std::vector<std::string> screens = Screens(run.output);
  ASSERT_EQ(screens.size(), 5u);
  EXPECT_EQ(screens[2], kMainMenu) << "nothing typed: the choice came from the word's line";
  EXPECT_EQ(screens[3].rfind(kBooleanMenuStart, 0), 0u);
}

TEST(ToolTest, StreamRunExitsWithStatusZeroOnChoiceFive) {
  const ToolRun run = RunTool("5\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "\f" + kMainMenu + "5\n");
  EXPECT_EQ(run.errors, "");
}

TEST(ToolTest, EndOfInputEndsWithStatusOneAndOneLineOnStandardError) {
  // The inputs stop at the main menu, at a redrawn main menu, and inside two of its choices.
  for (const std::string input : {"", "7\n", "3\n4\n", "1\n1\n3\n"}) {
    const ToolRun run = RunTool(input);
    EXPECT_EQ(run.status, 1) << input;
    EXPECT_EQ(run.errors, "rmcodes: end of input before the dialogue was finished\n");
  }
}

}  // namespace
}  // namespace rmcodes::testing
