// SPDX-License-Identifier: MIT
#include "lab/split_command.h"

#include <iostream>
#include <vector>

#include "lab/algebra_options.h"
#include "lab/input_files.h"
#include "lab/input_text.h"
#include "rmcodes/algebra/plotkin_split.h"

namespace rmcodes {

namespace {

// Reads one word, from the argument or standard input, splits it recursively by the (u | u+v)
// construction and reports whether it is a codeword. The split comes back as a flat vector of
// nodes linked by index, with the root at 0; the text form walks it recursively, while the JSON
// form is delegated whole. Resolving the code comes first, since its m fixes the length of word
// expected.
std::string LeafText(const SplitNode& node) {
  // RM(m,m) holds every word of its length, so membership is not consulted. Testing this first
  // also puts RM(0,0) here and not among the constant words.
  if (node.code.r == node.code.m) {
    return "leaf: every word";
  }
  return node.inCode ? "leaf: a constant word" : "leaf: NOT a constant word, off its code";
}

// Writes a node before its children, u before v, each level indented two more blanks. For 0110 in
// RM(1,2) the root is followed by u = 01 in RM(1,1) and v = 11 in RM(0,1).
void WriteText(const std::vector<SplitNode>& nodes, std::int32_t index, const std::string& role,
               int depth, std::ostream& out) {
  const SplitNode& node = nodes[static_cast<std::size_t>(index)];
  out << std::string(static_cast<std::size_t>(2 * depth), ' ') << role << CodeName(node.code)
      << "  " << BitsText(node.word);
  // A negative u index marks a leaf and ends the recursion; v is followed only when u is present.
  if (node.u < 0) {
    out << "  " << LeafText(node) << "\n";
    return;
  }
  out << "  = (u | u+v)\n";
  WriteText(nodes, node.u, "u ", depth + 1, out);
  WriteText(nodes, node.v, "v ", depth + 1, out);
}

}  // namespace

CLI::App* AddSplitCommand(CLI::App& app, SplitOptions& options) {
  CLI::App* command = app.add_subcommand(
      "split", "A word of RM(r,m) split as (u | u+v), u of RM(r,m-1), v of RM(r-1,m-1), to leaves");
  AddCodeOptions(*command, options.code);
  command->add_option("--format", options.format, "text or json")
      ->check(CLI::IsMember({"text", "json"}));
  command->add_option("word", options.word, "The word, 2^m bits (blanks passed over; -: stdin)")
      ->required();
  return command;
}

int RunSplitCommand(const SplitOptions& options) {
  Code code;
  std::string fault;
  if (!ResolveAlgebraCode(options.code, code, fault)) {
    return UsageFault(fault);
  }
  std::string text = options.word;
  InputFault inputFault{"word", 1, 0, ""};
  if (text == "-") {
    inputFault.file = "-";
    // Only the first line of standard input is taken as the word.
    const bool read = static_cast<bool>(std::getline(std::cin, text));
    // Tested before the missing line, so that a failed read is not reported as empty input.
    if (std::cin.bad() || StandardInputFailed(std::cin)) {
      return DataFault(InputFault{"-", 0, 0, "cannot be read"});
    }
    if (!read) {
      return DataFault(InputFault{"-", 1, 0, "no word to read"});
    }
  }
  // The buffer's size is the length demanded of the text: m = 3 asks for 8 bits.
  std::vector<std::uint8_t> word(std::size_t{1} << code.m);
  if (!ReadWord(text, static_cast<int>(word.size()), word.data(), inputFault)) {
    return DataFault(inputFault);
  }
  const std::vector<SplitNode> nodes = SplitWord(code, word);
  if (options.format == "json") {
    std::cout << SplitJson(code, nodes) << "\n";
  } else {
    WriteText(nodes, 0, "", 0, std::cout);
    std::cout << (nodes[0].inCode ? "a codeword of " : "not a codeword of ") << CodeName(code)
              << "\n";
  }
  return OutputStatus();
}

}  // namespace rmcodes
