// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "console/console.h"

namespace rmcodes {

inline constexpr std::string_view kScreenHeader = "                  Kodove na Rid-Maler";
// What both decoders write when a vote ties.
inline constexpr std::string_view kUndecodableMessage =
    "Vektorut ne moje da bude ednoznachno dekodiran!";

// Every screen and menu opens the same way: a clear screen, the header and an empty line.
void OpenScreen(Console& console);

// Draws a menu (the opening, its lines, an empty line) and reads a choice as a number answer.
// A choice outside -32768..32767 comes back as 0, which no menu lists, so the menu is drawn
// again. Empty only when the console has finished.
std::optional<std::int32_t> ShowMenu(Console& console,
                                     std::initializer_list<std::string_view> lines);

// Ends every result screen: the pause text, then one key that is neither echoed nor kept.
void PauseForKey(Console& console);

}  // namespace rmcodes
