// SPDX-License-Identifier: MIT
#include "lab/walsh_command.h"

#include <cstdint>
#include <iostream>
#include <vector>

#include "lab/input_files.h"
#include "lab/lab_status.h"
#include "rmcodes/decoding/trace_json.h"
#include "rmcodes/decoding/trace_text.h"
#include "rmcodes/hadamard/hadamard_decoder.h"
#include "rmcodes/hadamard/walsh_spectrum.h"

namespace rmcodes {

using trace_text::Joined;
using trace_text::Number;

bool WriteWalsh(std::string_view vectorText, bool json, std::ostream& out, InputFault& fault) {
  // The length is known only after reading, so the buffer takes the longest vector allowed.
  // ReadVector sets m, and only the first 2^m entries count from then on: eight bits give m = 3.
  std::vector<std::uint8_t> bits(std::size_t{1} << HadamardDecoder::kMaxVariables);
  int m = 0;
  if (!ReadVector(vectorText, HadamardDecoder::kMaxVariables, bits.data(), m, fault)) {
    return false;
  }
  if (json) {
    out << WalshJson(m, std::span(bits).first(std::size_t{1} << m)) << "\n";
    return true;
  }
  // The span is cut to exactly 2^m entries, because the rest of the buffer is unused space and not
  // part of the vector.
  const WalshSpectrum walsh = ComputeWalshSpectrum(m, std::span(bits).first(std::size_t{1} << m));
  out << "spectrum: " << Joined(walsh.spectrum, " ", Number) << "\n"
      << "nonlinearity: " << walsh.nonlinearity << "\n"
      << "nearest affine function: " << AffineText(m, walsh.nearestAffine) << "\n";
  return true;
}

// The parser writes into options by reference, so it must live until parsing is done.
CLI::App* AddWalshCommand(CLI::App& app, WalshOptions& options) {
  CLI::App* walsh = app.add_subcommand(
      "walsh", "Walsh spectrum, nonlinearity and a nearest affine function of a vector");
  walsh->add_option("--format", options.format, "text or json")
      ->check(CLI::IsMember({"text", "json"}));
  walsh
      ->add_option("vector", options.vector,
                   "The truth vector, 2^m bits, m <= 10 (-: standard input)")
      ->required();
  return walsh;
}

int RunWalshCommand(const WalshOptions& options) {
  InputFault inputFault{"vector", 1, 0, ""};
  std::string fromInput;
  // The dash is resolved here, as WriteWalsh takes the vector's text itself and does not treat "-"
  // specially. The && keeps standard input untouched when a vector was typed.
  if (options.vector == "-" && !ReadStandardInputText(fromInput, inputFault)) {
    return DataFault(inputFault);
  }
  // Both strings outlive the call, so the view passed to WriteWalsh stays valid.
  if (!WriteWalsh(options.vector == "-" ? fromInput : options.vector, options.format == "json",
                  std::cout, inputFault)) {
    return DataFault(inputFault);
  }
  return FinishOutput(kLabSuccess);
}

}  // namespace rmcodes
