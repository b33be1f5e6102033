// SPDX-License-Identifier: MIT
// The workbench's side of the codes' algebra: the tab "Kod" asks for a code's matrices, a
// message encoded, its weight distribution, a minimum-weight codeword as its flat and a word's
// (u | u+v) split, and the simulation tab for the union bound; each answer the JSON (or the
// CSV rows) that rmcodes-lab writes for the same request.
#include <emscripten.h>

#include <string>
#include <vector>

#include "rmcodes/decoding/json_text.h"
#include "rmcodes/algebra/algebra_text.h"
#include "rmcodes/algebra/code_matrices.h"
#include "rmcodes/algebra/minimum_weight_flats.h"
#include "rmcodes/algebra/plotkin_split.h"
#include "rmcodes/algebra/union_bound.h"
#include "rmcodes/algebra/weight_distribution.h"
#include "rmcodes/sim/parameter_list.h"
#include "rmcodes/sim/run_identity.h"

namespace rmcodes {
namespace {

// The last answer, kept until the next call: the script copies it out at once.
std::string algebraAnswer;

const char* AlgebraAnswer(std::string text) {
  algebraAnswer = std::move(text);
  return algebraAnswer.c_str();
}

// The page walks at most 2^24 words for a distribution (a second or so in a browser); the
// split of RM(3,8) and RM(4,8), which walks 2^38, is rmcodes-lab's.
bool QuickInThePage(Code code, WeightMethod method) {
  const CodeParameters parameters = ParametersOf(code);
  switch (method) {
    case WeightMethod::Enumeration:
      return parameters.k <= 24;
    case WeightMethod::DualEnumeration:
      return parameters.n - parameters.k <= 24;
    case WeightMethod::Split:
    case WeightMethod::DualSplit:
      return code.m <= 7;
    default:
      return true;
  }
}

bool PageWeights(Code code, WeightDistribution& distribution, std::string& reason) {
  WeightMethod method;
  if (!ChooseWeightMethod(code, method)) {
    reason = "no method reaches it";
    return false;
  }
  if (!QuickInThePage(code, method)) {
    reason = "by " + std::string(WeightMethodName(method)) +
             ", too long for the page: rmcodes-lab weights computes it";
    return false;
  }
  distribution = ComputeWeightDistribution(code, method, 1, {});
  return true;
}

}  // namespace
}  // namespace rmcodes

using namespace rmcodes;

extern "C" {

// {"generator": ..., "parity": ...}, each the JSON of rmcodes-lab matrix; "" when the code is
// not one of the algebra's (0 <= r <= m <= 10).
EMSCRIPTEN_KEEPALIVE const char* rm_code_matrices(int r, int m) {
  const Code code{r, m};
  if (!HasMatrices(code)) {
    return AlgebraAnswer("");
  }
  return AlgebraAnswer("{\"generator\":" + MatrixJson(code, false) +
                       ",\"parity\":" + MatrixJson(code, true) + "}");
}

// A message (k bits, or a polynomial when polynomial is 1) encoded: {"message","word"}, or
// {"fault","code","detail","column"} as encode reports it (the page words the code).
EMSCRIPTEN_KEEPALIVE const char* rm_encode(int r, int m, int polynomial, const char* text) {
  const Code code{r, m};
  const std::vector<std::uint32_t> monomials = MessageMonomials(code);
  std::vector<std::uint8_t> message(monomials.size());
  TextFault fault;
  if (!ReadMessage(code, text, polynomial != 0, monomials, message, fault)) {
    return AlgebraAnswer("{\"fault\":" + JsonString(fault.message) +
                         ",\"code\":" + JsonString(fault.code) +
                         ",\"detail\":" + JsonString(fault.detail) +
                         ",\"column\":" + std::to_string(fault.column) + "}");
  }
  std::vector<std::uint8_t> word(std::size_t{1} << m);
  EncodeMessage(code, message, word);
  return AlgebraAnswer("{\"message\":\"" + BitsText(message) + "\",\"word\":\"" + BitsText(word) +
                       "\"}");
}

// The JSON of rmcodes-lab weights (its seconds those of the page).
EMSCRIPTEN_KEEPALIVE const char* rm_weights(int r, int m) {
  const Code code{r, m};
  WeightDistribution distribution;
  std::string reason;
  const double start = emscripten_get_now();
  if (!PageWeights(code, distribution, reason)) {
    return AlgebraAnswer(WeightsJson(code, nullptr, 0, reason));
  }
  return AlgebraAnswer(
      WeightsJson(code, &distribution, (emscripten_get_now() - start) / 1000.0, ""));
}

// The index-th minimum-weight codeword as rmcodes-lab flats lists it (index from 0), with the
// count of them; the last one when index passes them.
EMSCRIPTEN_KEEPALIVE const char* rm_flat(int r, int m, int index) {
  const Code code{r, m};
  std::string flat;
  int seen = 0;
  ForEachMinimumWeightFlat(code, [&](const AffineFlat& f) {
    flat = FlatJson(code, f);
    return seen++ < index;
  });
  return AlgebraAnswer("{\"count\":\"" + MinimumWeightCount(code).ToString() +
                       "\",\"index\":" + std::to_string(seen - 1) + ",\"flat\":" + flat + "}");
}

// The JSON of rmcodes-lab split for a word of 2^m bits (0 and 1 only).
EMSCRIPTEN_KEEPALIVE const char* rm_split(int r, int m, const char* text) {
  const Code code{r, m};
  std::vector<std::uint8_t> word(std::size_t{1} << m, 0);
  for (std::size_t i = 0; i < word.size() && text[i] != '\0'; ++i) {
    word[i] = text[i] == '1' ? 1 : 0;
  }
  return AlgebraAnswer(SplitJson(code, SplitWord(code, word)));
}

// The union bound's rows of a run's CSV (the run's columns included), a row a line, for the points
// of a list
// ("0:0.5:6"); "" when the distribution is out of the page's reach or the list is bad.
EMSCRIPTEN_KEEPALIVE const char* rm_union_bound(int r, int m, int awgn, const char* points) {
  const Code code{r, m};
  std::vector<double> values;
  ParameterListError error;
  WeightDistribution distribution;
  std::string reason;
  if (!HasMatrices(code) || !ParseParameterList(points, values, error) ||
      !PageWeights(code, distribution, reason)) {
    return AlgebraAnswer("");
  }
  const RunIdentity run{0, 0, PointListIdentity(values), std::string(DrawsVersion())};
  std::string rows;
  for (const double value : values) {
    const double bound = awgn != 0 ? AwgnUnionBound(code, distribution.counts, value)
                                   : BscUnionBound(code, distribution.counts, value);
    rows += BoundCsvRow(code, awgn != 0 ? ChannelKind::Awgn : ChannelKind::Bsc, value, bound, run) +
            "\n";
  }
  return AlgebraAnswer(rows);
}

}  // extern "C"
