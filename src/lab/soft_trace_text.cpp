// SPDX-License-Identifier: MIT
#include "lab/soft_trace_text.h"

#include <string>

#include "rmcodes/decoding/trace_text.h"

namespace rmcodes {

// Prints a finished soft-decoding trace from top to bottom: a title, the recursion's nodes in
// stored order, a summary of the list when there is one, then the correlation and the outcome. It
// computes no decoding step itself.
void WriteSoftTraceText(const SoftTrace& trace, std::ostream& out) {
  using trace_text::Bits;
  const auto code = [](Code c) {
    return "RM(" + std::to_string(c.r) + "," + std::to_string(c.m) + ")";
  };
  out << SoftDecoderName(trace.choice) << " decoding of " << code(trace.code) << "\n";
  for (const RecursionNode& node : trace.nodes) {
    out << std::string(2 * static_cast<std::size_t>(node.depth), ' ') << code(node.code)
        << ": sum |L| " << node.magnitude << " -> " << Bits(node.decision) << "\n";
  }
  // Without list metrics this line is left out, which also keeps front(), back() and the index
  // chosen off an empty vector. The least metric is taken to be the first, and values are
  // compared, not positions: with metrics 3, 3, 5 and chosen 1 it says "(the least)".
  if (!trace.listMetrics.empty()) {
    out << "list: " << trace.listMetrics.size() << " words, metrics " << trace.listMetrics.front()
        << " to " << trace.listMetrics.back() << "; the result is word " << trace.chosen
        << " of metric " << trace.listMetrics[trace.chosen]
        << (trace.listMetrics[trace.chosen] == trace.listMetrics.front() ? " (the least)"
                                                                         : " (not the least)")
        << "\n";
  }
  out << "correlation: " << trace.correlation << "\n";
  if (trace.decoded) {
    out << "decoded: " << Bits(trace.word) << "\n";
  } else {
    out << "undecodable: two codewords correlate equally well\n";
  }
}

}  // namespace rmcodes
