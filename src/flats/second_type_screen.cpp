// SPDX-License-Identifier: MIT
#include "flats/second_type_screen.h"

#include <array>

#include "app/screen.h"
#include "console/answers.h"
#include "rmcodes/flats/flat_decoder.h"
#include "rmcodes/flats/pair_decision_table.h"

namespace rmcodes {

namespace {

// Room for the longest word a screen of this tool reads; 2^m positions are used.
constexpr int kWordRoom = 1024;

}  // namespace

void DecodeSecondType(Console& console) {
  OpenScreen(console);
  const auto m = ReadNumberAnswer(
      console, "Vavedete broia na promenlivite m (4<=m<=6): ", {{0, FlatDecoder::kMaxVariables}});
  if (!m) {
    return;
  }
  console.WriteText("Stepenta e 2.");
  console.WriteLineEnd();
  console.WriteText("Vavedete vektor za dekodirane: ");
  const int positions = 1 << *m;
  std::array<std::uint8_t, kWordRoom> received{};
  if (!ReadVectorAnswer(console, received.data(), positions)) {
    return;
  }
  // The corrections go to a copy, so that every vote sees the word as received.
  std::array<std::uint8_t, kWordRoom> decoded{};
  PairDecisionTable table;
  if (!table.Create(positions)) {
    console.WriteText("Niama dostatachno pamet!");
    console.WriteLineEnd();
    PauseForKey(console);
    return;
  }
  FlatDecoder decoder(*m, std::span(received.data(), positions), table);
  const bool decodable = decoder.DecideWord(std::span(decoded.data(), positions));
  table.Release();
  if (!decodable) {
    console.WriteText(kUndecodableMessage);
    console.WriteLineEnd();
    PauseForKey(console);
    return;
  }
  console.WriteText("Vektorut e uspeshno dekodiran: ");
  for (int x = 0; x < positions; ++x) {
    console.WriteInteger(decoded[x]);
  }
  console.WriteLineEnd();
  PauseForKey(console);
}

}  // namespace rmcodes
