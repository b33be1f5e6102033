// SPDX-License-Identifier: MIT
#include "reed/reed_screen.h"

#include <algorithm>
#include <array>

#include "app/screen.h"
#include "console/answers.h"
#include "rmcodes/reed/reed_decoder.h"

namespace rmcodes {

// Runs one dialogue in which m sets the range shown for r and the length of the word to read, then
// prints the decoded word or the undecodable message. An answer that is not obtained ends the
// screen at once, with neither decoding nor the final pause. Only the first 2^m array entries are
// used, 8 for m = 3, so the decoder gets a span cut to that length.
void DecodeReed(Console& console) {
  OpenScreen(console);
  const auto m = ReadNumberAnswer(
      console, "Vavedete broia na promenlivite m (2<=m<=10): ", {{0, ReedDecoder::kMaxVariables}});
  if (!m) {
    return;
  }
  const std::string rPrompt = "Vavedete stepenta r (0<=r<=" + std::to_string(*m - 2) + ") : ";
  const auto r = ReadNumberAnswer(console, rPrompt);
  if (!r) {
    return;
  }
  console.WriteText("Vavedete vektor za dekodirane: ");
  std::array<std::uint8_t, ReedDecoder::kPositions> received{};
  if (!ReadVectorAnswer(console, received.data(), 1 << *m)) {
    return;
  }
  ReedDecoder decoder;
  // A degree above m decodes as m, one below 0 decides only the constant term, as degree 0.
  const Code code{std::clamp(*r, 0, *m), *m};
  if (decoder.Decode(code, std::span(received.data(), std::size_t{1} << *m))) {
    console.WriteText("Vektorut e uspeshno dekodiran: ");
    for (int i = 0; i < (1 << *m); ++i) {
      console.WriteInteger(decoder.Decoded()[i]);
    }
  } else {
    console.WriteText(kUndecodableMessage);
  }
  console.WriteLineEnd();
  PauseForKey(console);
}

}  // namespace rmcodes
