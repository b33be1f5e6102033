// SPDX-License-Identifier: MIT
#include "rmcodes/sim/decoder_list.h"

#include <algorithm>
#include <string>

#include "rmcodes/sim/block_runner.h"

namespace rmcodes {

namespace {

// Turns a comma-separated text into decoder kinds in one left-to-right pass that stops at the
// first fault. Each field is trimmed, looked up by name, checked against the code, then against
// the kinds already accepted, and appended only after passing them all. Every failing exit fills
// the caller's fault through one small builder.
TextFault Fault(int column, std::string_view code, std::string_view detail, std::string message) {
  TextFault fault;
  fault.column = column;
  fault.message = std::move(message);
  fault.code = code;
  fault.detail = std::string(detail);
  return fault;
}

}  // namespace

bool ReadDecoderList(std::string_view text, Code code, std::vector<DecoderKind>& decoders,
                     TextFault& fault) {
  // Cleared before any check, so after a failure the list holds just the names accepted ahead of
  // the fault.
  decoders.clear();
  if (text.empty()) {
    fault = Fault(0, "no-decoder", "", "--decoder: no decoder named");
    return false;
  }
  // The bound includes text.size(), so a trailing comma still yields a last, empty field: "reed,"
  // has size 5, and start becomes 5 after the comma at 4. Without a further comma, start ends at
  // size + 1 and the loop stops.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    std::size_t begin = start;
    std::size_t end = comma;
    while (begin < end && IsTextBlank(text[begin])) {
      ++begin;
    }
    while (end > begin && IsTextBlank(text[end - 1])) {
      --end;
    }
    const std::string_view name = text.substr(begin, end - begin);
    // Taken after trimming: in "reed, x" begin is 6, so the column is 7. For a field of blanks
    // alone it is the place just past them.
    const int column = static_cast<int>(begin) + 1;
    start = comma + 1;
    DecoderKind decoder = DecoderKind::Reed;
    if (!DecoderFromName(name, decoder)) {
      fault = Fault(column, "not-a-decoder", name,
                    "--decoder: '" + ShownText(name) + "' is none of " + kDecoderNames);
      return false;
    }
    if (const std::string_view range = DecoderRangeFault(decoder, code); !range.empty()) {
      const DecoderCodes codes = CodesOf(decoder);
      // The range fault is already known here, so an m within ml's limits leaves the number of
      // cosets as the cause.
      const bool ml = decoder == DecoderKind::Ml && IsCode(code) && code.m >= codes.leastM &&
                      code.m <= codes.mostM;
      fault = Fault(column, ml ? "ml-cosets" : "decoder-codes", name,
                    "RM(" + std::to_string(code.r) + "," + std::to_string(code.m) +
                        "): " + std::string(range));
      return false;
    }
    if (std::find(decoders.begin(), decoders.end(), decoder) != decoders.end()) {
      fault = Fault(column, "decoder-twice", name,
                    "--decoder: " + std::string(name) + " is named twice");
      return false;
    }
    // Tested before the append, so the list never outgrows the fixed decoder array of
    // SimulationSetup; a repeated name is reported as such even when the list is full.
    if (decoders.size() == static_cast<std::size_t>(kMaxDecoders)) {
      fault = Fault(column, "too-many-decoders", std::to_string(kMaxDecoders),
                    "--decoder: at most " + std::to_string(kMaxDecoders) + " decoders");
      return false;
    }
    decoders.push_back(decoder);
  }
  return true;
}

}  // namespace rmcodes
