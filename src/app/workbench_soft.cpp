// SPDX-License-Identifier: MIT
// The workbench's soft decoding: a codeword sent over AWGN, and every decoder's result on the
// LLRs received, for the page's script. Each answer is JSON text, kept until the next call.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "rmcodes/decoding/word_decoder.h"
#include "rmcodes/params/code.h"
#include "rmcodes/sim/channel.h"
#include "rmcodes/sim/random.h"
#include "rmcodes/sim/rm_encoder.h"
#include "rmcodes/soft/llr.h"
#include "rmcodes/soft/llr_text.h"
#include "rmcodes/soft/soft_trace.h"

namespace rmcodes {
namespace {

std::string softAnswer;

const char* SoftAnswer(std::string text) {
  softAnswer = std::move(text);
  return softAnswer.c_str();
}

std::string Bits(const std::uint8_t* bits, int count) {
  std::string text(static_cast<std::size_t>(count), '0');
  for (int i = 0; i < count; ++i) {
    text[static_cast<std::size_t>(i)] = static_cast<char>('0' + bits[i]);
  }
  return text;
}

// An LLR as text that reads back as it is (the page puts them in its field as they come).
std::string Real(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
    }
    out += c;
  }
  return out;
}

}  // namespace
}  // namespace rmcodes

using namespace rmcodes;

extern "C" {

// A random codeword of RM(r,m) (from the seed) sent by BPSK over AWGN at ebn0 dB:
// {"sent":"0110..","llrs":"1.5 -0.3 .."}, the LLRs 2y/sigma^2 rounded to 6 digits, as the page
// shows and decodes them.
EMSCRIPTEN_KEEPALIVE const char* rm_soft_send(int r, int m, double ebn0, double seed) {
  const Code code{r, m};
  const int n = 1 << m;
  const CodeParameters parameters = ParametersOf(code);
  Channel channel(ChannelKind::Awgn, ebn0,
                  static_cast<double>(parameters.k) / static_cast<double>(parameters.n));
  Xoshiro256StarStar random(static_cast<std::uint64_t>(seed));
  RmEncoder encoder(code);
  std::array<std::uint8_t, RmEncoder::kPositions> sent{};
  std::array<std::uint8_t, RmEncoder::kPositions> hard{};
  std::vector<double> reals(static_cast<std::size_t>(n));
  encoder.Encode(random, std::span(sent.data(), static_cast<std::size_t>(n)));
  channel.Transmit(random, n, sent, hard, reals);
  std::string llrs;
  for (int j = 0; j < n; ++j) {
    llrs += (j == 0 ? "" : " ") + Real(llr::LlrScale(channel.Sigma()) * reals[j]);
  }
  return SoftAnswer("{\"sent\":\"" + Bits(sent.data(), n) + "\",\"llrs\":\"" + llrs + "\"}");
}

// The hard Reed on the LLRs' signs and each decoder named (separated by commas) on the 2^m
// LLRs of the text: {"results":[{"decoder","fault"} or {"decoder","decoded":true,"word"} or
// {"decoder","decoded":false}],"trace":{..}}, the Reed first, with the trace of the recursion
// (SoftTraceJson); or {"column":N,"message":..} when the text is not 2^m finite reals.
EMSCRIPTEN_KEEPALIVE const char* rm_soft_decode(int r, int m, const char* text,
                                                const char* decoderNames) {
  const int n = 1 << m;
  std::vector<double> llrs(static_cast<std::size_t>(n));
  TextFault fault;
  if (!ReadLlrs(text, n, llrs.data(), fault)) {
    // The code and its detail for the page to word; the bounds are the LLRs' own.
    return SoftAnswer("{\"column\":" + std::to_string(fault.column) + ",\"code\":\"" +
                      Escaped(std::string(fault.code)) + "\",\"detail\":\"" +
                      Escaped(fault.detail) + "\",\"bound\":\"" + llr::kMaxLlrMagnitudeText +
                      "\",\"least\":\"" + llr::kLeastNormalText + "\",\"message\":\"" +
                      Escaped(fault.message) + "\"}");
  }
  std::vector<std::uint8_t> signs(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j) {
    signs[static_cast<std::size_t>(j)] = llr::HardBit(llrs[static_cast<std::size_t>(j)]);
  }
  const std::string_view names(decoderNames);
  std::vector<std::string_view> decoders{DecoderName(DecoderKind::Reed)};
  for (std::size_t start = 0; !names.empty() && start <= names.size();) {
    const std::size_t comma = std::min(names.find(',', start), names.size());
    decoders.push_back(names.substr(start, comma - start));
    start = comma + 1;
  }
  std::string out = "{\"results\":[";
  bool first = true;
  for (const std::string_view name : decoders) {
    out += first ? "" : ",";
    first = false;
    out += "{\"decoder\":\"" + Escaped(std::string(name)) + "\"";
    DecoderKind kind = DecoderKind::Reed;
    const std::string_view range = !DecoderFromName(name, kind)
                                       ? std::string_view("no such decoder")
                                       : DecoderRangeFault(kind, Code{r, m});
    if (!range.empty()) {
      out += ",\"fault\":\"" + Escaped(std::string(range)) + "\"}";
      continue;
    }
    WordDecoder decoder(kind, Code{r, m});
    const bool decoded =
        decoder.Decode(signs, kind == DecoderKind::Reed ? std::span<const double>()
                                                        : std::span<const double>(llrs));
    out += decoded ? ",\"decoded\":true,\"word\":\"" + Bits(decoder.Decoded().data(), n) + "\"}"
                   : ",\"decoded\":false}";
  }
  out +=
      "],\"trace\":" + SoftTraceJson(TraceSoft({SoftDecoderKind::Recursive, 0}, Code{r, m}, llrs)) +
      "}";
  return SoftAnswer(out);
}

}  // extern "C"
