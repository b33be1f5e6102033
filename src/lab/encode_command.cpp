// SPDX-License-Identifier: MIT
#include "lab/encode_command.h"

#include <bit>
#include <iostream>

#include "lab/algebra_options.h"
#include "lab/line_blocks.h"
#include "rmcodes/decoding/json_text.h"
#include "rmcodes/algebra/code_matrices.h"

namespace rmcodes {

namespace {

// Reads messages one per line, encodes each and writes its codeword before the next line is read,
// so memory does not grow with the input. RunEncodeCommand turns the typed options into a request
// and opened inputs; EncodeMessages then takes each line through ReadMessage, one of the two
// encoders and WriteCodeword. The message and word buffers are sized once, to k and n, and reused
// for every line. The first fault ends the run, with the earlier codewords already written.
void WriteCodeword(const EncodeRequest& request, const std::string& name, int line,
                   const std::vector<std::uint8_t>& message, const std::vector<std::uint8_t>& word,
                   std::ostream& out) {
  switch (request.format) {
    case DecodeFormat::Text:
      out << BitsText(word) << "\n";
      break;
    case DecodeFormat::Csv:
      out << "\"";
      for (const char c : name) {
        // The name is always quoted, as it may hold commas, and a quote within it is doubled: a"b
        // becomes "a""b".
        out << (c == '"' ? std::string("\"\"") : std::string(1, c));
      }
      out << "\"," << line << "," << BitsText(message) << "," << BitsText(word) << "\n";
      break;
    case DecodeFormat::Jsonl:
      out << "{\"file\":" << JsonString(name) << ",\"line\":" << line << ",\"message\":\""
          << BitsText(message) << "\",\"word\":\"" << BitsText(word) << "\"}\n";
      break;
  }
}

}  // namespace

bool EncodeMessages(const EncodeRequest& request, const std::vector<NamedInput>& inputs,
                    std::ostream& out, InputFault& fault) {
  const CodeParameters parameters = ParametersOf(request.code);
  const std::vector<std::uint32_t> monomials = MessageMonomials(request.code);
  std::vector<std::uint8_t> message(static_cast<std::size_t>(parameters.k));
  std::vector<std::uint8_t> word(static_cast<std::size_t>(parameters.n));
  // Written once, before the inputs, so several files share one header and an empty input still
  // gives it.
  if (request.format == DecodeFormat::Csv) {
    out << "file,line,message,word\n";
  }
  for (const NamedInput& input : inputs) {
    std::string line;
    int number = 0;
    while (std::getline(*input.stream, line)) {
      ++number;
      // The line bound of decode: no message, bits or polynomial, needs more.
      if (line.size() > kMaxLineBytes) {
        // The column is that of the first byte past the bound.
        fault = InputFault{input.name, number, static_cast<int>(kMaxLineBytes + 1),
                           "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes"};
        return false;
      }
      if (IsBlankLine(line)) {
        continue;
      }
      // The place is set before parsing, and stays set with an empty message when the parse
      // succeeds, so callers must go by the returned value and not by fault.
      fault = InputFault{input.name, number, 0, ""};
      if (!ReadMessage(request.code, line, request.polynomial, monomials, message, fault)) {
        return false;
      }
      if (request.systematic) {
        EncodeSystematic(request.code, message, word);
      } else {
        EncodeMessage(request.code, message, word);
      }
      WriteCodeword(request, input.name, number, message, word, out);
      // Tested after each codeword, so that a closed or full output stops the reading at once.
      if (!out) {
        fault = InputFault{"standard output", 0, 0, "cannot be written"};
        return false;
      }
    }
    // getline ends the loop alike at the end of the input and on a failed read; this tells them
    // apart. The line that failed is the one after the last counted.
    if (input.stream->bad() || StandardInputFailed(*input.stream)) {
      fault = InputFault{input.name, number + 1, 0, "cannot be read"};
      return false;
    }
  }
  return true;
}

CLI::App* AddEncodeCommand(CLI::App& app, EncodeOptions& options) {
  CLI::App* command =
      app.add_subcommand("encode", "Encode messages, one a line, into codewords of RM(r,m)");
  AddCodeOptions(*command, options.code);
  command->add_flag("--polynomial", options.polynomial,
                    "Messages as polynomials of degree <= r (v1+v2v3), not k bits");
  command->add_flag("--systematic", options.systematic,
                    "The k bits are carried at the positions of weight >= m - r");
  command->add_option("--format", options.format, "text, csv or jsonl")
      ->check(CLI::IsMember({"text", "csv", "jsonl"}));
  command->add_option("files", options.files, "Files of messages, one per line (- or none: stdin)");
  return command;
}

int RunEncodeCommand(const EncodeOptions& options) {
  EncodeRequest request;
  std::string fault;
  if (!ResolveAlgebraCode(options.code, request.code, fault)) {
    return UsageFault(fault);
  }
  // EncodeMessages does not refuse the pair: it would place a polynomial's coefficients as
  // information bits.
  if (options.polynomial && options.systematic) {
    return UsageFault("--systematic takes the bits at the information positions, not a polynomial");
  }
  request.polynomial = options.polynomial;
  request.systematic = options.systematic;
  request.format = options.format == "csv"     ? DecodeFormat::Csv
                   : options.format == "jsonl" ? DecodeFormat::Jsonl
                                               : DecodeFormat::Text;
  // Owns the file streams that its inputs point to, so it must outlive the encoding.
  OpenedInputs opened;
  InputFault inputFault;
  if (!OpenInputs(options.files, opened, inputFault)) {
    return DataFault(inputFault);
  }
  if (!EncodeMessages(request, opened.inputs, std::cout, inputFault)) {
    // The codewords before the fault leave the buffer before the fault is reported.
    std::cout.flush();
    return DataFault(inputFault);
  }
  return OutputStatus();
}

}  // namespace rmcodes
