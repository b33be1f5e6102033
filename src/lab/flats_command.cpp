// SPDX-License-Identifier: MIT
#include "lab/flats_command.h"

#include <iostream>
#include <vector>

#include "lab/algebra_options.h"
#include "rmcodes/algebra/minimum_weight_flats.h"
#include "rmcodes/algebra/weight_distribution.h"

namespace rmcodes {

// Lists the minimum-weight codewords of a code as flats, in text or JSON. RunFlatsCommand resolves
// the code, writes a heading with the total count, then writes each flat from a callback as the
// walk produces it, so the list is never held in memory. The callback's returned value steers the
// walk: false ends it, at the limit or when the output fails.
CLI::App* AddFlatsCommand(CLI::App& app, FlatsOptions& options) {
  CLI::App* command = app.add_subcommand(
      "flats", "The minimum-weight codewords of RM(r,m) as the (m-r)-flats they are");
  AddCodeOptions(*command, options.code);
  command->add_option("--limit", options.limit, "List at most this many (default 1000; 0: all)");
  command->add_option("--format", options.format, "text or json")
      ->check(CLI::IsMember({"text", "json"}));
  return command;
}

int RunFlatsCommand(const FlatsOptions& options) {
  Code code;
  std::string fault;
  if (!ResolveAlgebraCode(options.code, code, fault)) {
    return UsageFault(fault);
  }
  const CodeParameters parameters = ParametersOf(code);
  // Kept as text and quoted in the JSON, so that a reader holding numbers as doubles does not
  // round a large count.
  const std::string total = MinimumWeightCount(code).ToString();
  const bool json = options.format == "json";
  const int dimension = code.m - code.r;
  if (json) {
    std::cout << "{\"code\":\"" << CodeName(code) << "\",\"d\":" << parameters.d
              << ",\"dimension\":" << dimension << ",\"count\":\"" << total << "\",\"flats\":[";
  } else {
    std::cout << CodeName(code) << ": " << total << " codewords of weight d = " << parameters.d
              << ", the " << dimension << "-flats base + span(directions) (points as v1..v"
              << code.m << ")\n";
  }
  std::vector<std::uint8_t> word(static_cast<std::size_t>(parameters.n));
  std::uint64_t listed = 0;
  bool cut = false;
  ForEachMinimumWeightFlat(code, [&](const AffineFlat& flat) {
    // Tested when a further flat arrives, so cut means that something was left out: with a limit
    // of 3, exactly 3 flats leave it false and a fourth sets it.
    if (options.limit != 0 && listed == options.limit) {
      cut = true;
      return false;
    }
    FlatWord(code, flat, word);
    if (json) {
      std::cout << (listed > 0 ? "," : "") << FlatJson(code, flat);
    } else {
      std::cout << BitsText(word) << "  base " << PointText(code.m, flat.base) << " directions";
      for (const std::uint32_t direction : flat.directions) {
        std::cout << " " << PointText(code.m, direction);
      }
      // With r = m the dimension is 0 and the flat is its base point alone.
      if (flat.directions.empty()) {
        std::cout << " none";
      }
      std::cout << "\n";
    }
    ++listed;
    return static_cast<bool>(std::cout);
  });
  if (json) {
    std::cout << "],\"listed\":" << listed << ",\"complete\":" << (cut ? "false" : "true") << "}\n";
  } else if (cut) {
    std::cout << "listed " << listed << " of " << total << " (--limit " << options.limit
              << "; --limit 0 lists all)\n";
  }
  return OutputStatus();
}

}  // namespace rmcodes
