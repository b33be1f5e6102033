// SPDX-License-Identifier: MIT
#include "rmcodes/soft/soft_trace.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "rmcodes/base/contract.h"
#include "rmcodes/decoding/trace_text.h"

namespace rmcodes {

namespace {

// Runs one soft decoding, keeps what can be shown of it in a SoftTrace, and writes that as JSON.
// TraceSoft uses the list and ml decoders directly, because it needs their metrics or correlation,
// which SoftDecoder does not pass on; the other kinds go through SoftDecoder. SoftTraceJson reads
// only the finished trace and decodes nothing.
std::string CodeText(Code code) {
  return "RM(" + std::to_string(code.r) + "," + std::to_string(code.m) + ")";
}

// Adds each LLR where the word has 0 and subtracts it where it has 1: LLRs 2, -1, 0.5 with word 0,
// 1, 1 give 2 + 1 - 0.5 = 2.5. The word needs at least as many entries as llr.
double Correlation(std::span<const double> llr, std::span<const std::uint8_t> word) {
  double sum = 0;
  for (std::size_t j = 0; j < llr.size(); ++j) {
    sum += word[j] != 0 ? -llr[j] : llr[j];
  }
  return sum;
}

}  // namespace

SoftTrace TraceSoft(SoftChoice choice, Code code, std::span<const double> llr) {
  RMCODES_EXPECTS(SoftRangeFault(choice, code).empty());
  SoftTrace trace;
  trace.choice = choice;
  trace.code = code;
  if (choice.kind == SoftDecoderKind::List) {
    ListDecoder list(code, choice.parameter);
    trace.decoded = list.Decode(llr);
    for (int i = 0; i < list.ListLength(); ++i) {
      trace.listMetrics.push_back(list.ListMetric(i));
    }
    trace.chosen = list.Chosen();
    // Taken from the list and not from Decoded, so the nodes and the correlation are filled even
    // when decoding fails; only the word waits for success.
    const std::span<const std::uint8_t> chosen = list.ListWord(list.Chosen());
    trace.nodes = ReplayRecursion(code, llr, chosen);
    trace.correlation = Correlation(llr, chosen);
    if (trace.decoded) {
      trace.word.assign(chosen.begin(), chosen.end());
    }
    return trace;
  }
  if (choice.kind == SoftDecoderKind::Ml) {
    MlDecoder ml(code);
    trace.decoded = ml.Decode(llr);
    trace.correlation = ml.Correlation();
    if (trace.decoded) {
      trace.word.assign(ml.Decoded().begin(), ml.Decoded().end());
    }
    return trace;
  }
  SoftDecoder decoder(choice, code);
  trace.decoded = decoder.Decode(llr);
  // On failure there is no word to correlate or replay, so the correlation stays 0 and the nodes
  // stay empty.
  if (trace.decoded) {
    trace.word.assign(decoder.Decoded().begin(), decoder.Decoded().end());
    trace.correlation = Correlation(llr, trace.word);
    if (choice.kind == SoftDecoderKind::Recursive) {
      trace.nodes = ReplayRecursion(code, llr, trace.word);
    }
  }
  return trace;
}

std::string SoftTraceJson(const SoftTrace& trace) {
  using trace_text::Bits;
  std::string json = "{\"decoder\":\"" + SoftDecoderName(trace.choice) + "\",\"code\":\"" +
                     CodeText(trace.code) + "\",\"decoded\":" + (trace.decoded ? "true" : "false");
  if (trace.decoded) {
    json += ",\"word\":\"" + Bits(trace.word) + "\"";
  }
  json += ",\"correlation\":" + trace_text::Real(trace.correlation);
  if (!trace.nodes.empty()) {
    json += ",\"nodes\":[";
    for (std::size_t i = 0; i < trace.nodes.size(); ++i) {
      const RecursionNode& node = trace.nodes[i];
      json += (i == 0 ? "" : ",");
      json += "{\"code\":\"" + CodeText(node.code) + "\",\"depth\":" + std::to_string(node.depth) +
              ",\"magnitude\":" + trace_text::Real(node.magnitude) + ",\"decision\":\"" +
              Bits(node.decision) + "\"}";
    }
    json += "]";
  }
  if (trace.choice.kind == SoftDecoderKind::List) {
    json += ",\"list\":{\"metrics\":[";
    for (std::size_t i = 0; i < trace.listMetrics.size(); ++i) {
      json += (i == 0 ? "" : ",") + trace_text::Real(trace.listMetrics[i]);
    }
    // The metrics are increasing, so the first is the least. Comparing values and not places makes
    // an equal metric count too: metrics 0, 0, 1.5 with chosen 1 give true. chosen must be a valid
    // place in a list that is not empty.
    json += "],\"chosen\":" + std::to_string(trace.chosen) + ",\"chosenLeast\":" +
            (trace.listMetrics[trace.chosen] == trace.listMetrics[0] ? "true" : "false") + "}";
  }
  json += "}";
  return json;
}

}  // namespace rmcodes
