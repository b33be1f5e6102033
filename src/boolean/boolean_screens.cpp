// SPDX-License-Identifier: MIT
#include "boolean/boolean_screens.h"

#include <array>

#include "app/screen.h"
#include "rmcodes/boolean/polynomial_evaluation.h"
#include "rmcodes/boolean/polynomial_of_vector.h"
#include "console/answers.h"

namespace rmcodes {

namespace {

// Two console conversions between a Boolean polynomial and its truth vector, and the menu that
// runs them. The menu keeps handing the console to the chosen conversion until the exit choice, or
// until no choice comes back. Each conversion opens a screen, asks again until the input can be
// used, then computes, prints the answer and waits for a key. After reading, both test whether the
// console has finished before judging the input, because a rejected entry leads back to the
// question and ended input could never leave that loop.
constexpr int kPolynomialTextLimit = 255;

// The loop writes a comma after v1 to v(m-1) and the last variable follows without one, so m = 3
// gives "v1, v2, v3". With m = 0 that last write would name a variable v0, hence the separate
// branch.
void WriteVariablesLine(Console& console, int m) {
  if (m == 0) {
    console.WriteText("Vavedete bulev polinom bez promenlivi");
  } else {
    console.WriteText("Vavedete bulev polinom na promenlivite ");
    for (int i = 1; i <= m - 1; ++i) {
      console.WriteChar('v');
      console.WriteInteger(i);
      console.WriteText(", ");
    }
    console.WriteChar('v');
    console.WriteInteger(m);
  }
  console.WriteLineEnd();
}

}  // namespace

void BooleanPolynomialsMenu(Console& console) {
  for (;;) {
    const auto choice = ShowMenu(console, {
                                              "      1 -- Namirane na vektor na zadaden polinom",
                                              "      2 -- Namirane na polinom po zadaden vektor",
                                              "      3 -- Izhod",
                                          });
    // The missing answer is tested first, since the choice may be dereferenced only when there is
    // one.
    if (!choice || *choice == 3) {
      return;
    }
    if (*choice == 1) {
      PolynomialToVector(console);
    } else if (*choice == 2) {
      VectorToPolynomial(console);
    }
  }
}

void PolynomialToVector(Console& console) {
  OpenScreen(console);
  const auto m = ReadNumberAnswer(console, "Vavedete broia na promenlivite (mejdu 0 i 9): ",
                                  {{0, PolynomialEvaluator::kMaxVariables}});
  if (!m) {
    return;
  }
  WriteVariablesLine(console, *m);
  PolynomialEvaluator evaluator;
  for (;;) {
    console.WriteText("? ");
    const std::string line = console.ReadText(kPolynomialTextLimit);
    if (console.Finished()) {
      return;
    }
    console.SkipLine();
    if (evaluator.Evaluate(*m, line)) {
      break;
    }
    // In quotes, so that blanks in the term can be seen.
    console.WriteText("Nevaliden chlen: \"");
    console.WriteText(evaluator.BadTerm());
    console.WriteText("\"");
    console.WriteLineEnd();
  }
  console.WriteText("Vektorut na polinoma e: ");
  // One digit for each of the 2^m positions, so m = 3 prints eight.
  for (int j = 0; j < (1 << *m); ++j) {
    console.WriteInteger(evaluator.Result()[j]);
  }
  console.WriteLineEnd();
  PauseForKey(console);
}

void VectorToPolynomial(Console& console) {
  OpenScreen(console);
  std::array<std::uint8_t, PolynomialOfVector::kPositions> vector{};
  int n = 0;
  for (;;) {
    console.WriteText("Vavedete vektor na polinom: ");
    n = 0;
    // n counts even the characters that are not stored, because the number of variables is worked
    // out from it below. A character other than '1' is stored as 0.
    while (!console.AtLineEnd()) {
      ++n;
      const char c = console.ReadChar();
      // Characters beyond the storage can only come from a source longer than a typed line;
      // like every character beyond the first 2^m they would not be used.
      if (n <= PolynomialOfVector::kPositions) {
        vector[n - 1] = c == '1' ? 1 : 0;
      }
    }
    // This comes before the test for an empty line: input that ended with nothing read would
    // otherwise be reported as empty and asked for again without end.
    if (console.Finished()) {
      return;
    }
    if (n > 0) {
      break;
    }
    console.WriteText("Vektorut e prazen!");
    console.WriteLineEnd();
    console.SkipLine();
  }
  // The vector is its first 2^m characters, m = floor(log2 n), at most 9 variables.
  int m = 0;
  // Six characters go 6, 3, 1 in two halvings, so m = 2 and the first four are used. A single
  // character gives m = 0, a constant. n is at least 1 here because an empty line was asked for
  // again.
  while (n != 1 && m < PolynomialOfVector::kMaxVariables) {
    ++m;
    n /= 2;
  }
  PolynomialOfVector polynomial;
  console.WriteText("Polinomut e: ");
  console.WriteText(polynomial.Compute(m, std::span(vector.data(), std::size_t{1} << m)));
  console.WriteLineEnd();
  PauseForKey(console);
}

}  // namespace rmcodes
