// SPDX-License-Identifier: MIT
// The workbench's side of the page: plain functions of the codes library for the page's script
// and its simulation worker, each taking and returning text (JSON, or a CSV row). Built
// without Asyncify, since nothing here waits: a call runs to its end and returns.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rmcodes/base/contract.h"
#include "rmcodes/boolean/moebius_transform.h"
#include "rmcodes/boolean/monomial_term.h"
#include "rmcodes/boolean/polynomial_evaluation.h"
#include "rmcodes/boolean/polynomial_of_vector.h"
#include "rmcodes/decoding/json_text.h"
#include "rmcodes/decoding/trace_json.h"
#include "rmcodes/decoding/word_decoder.h"
#include "rmcodes/boolean/polynomial_text.h"
#include "rmcodes/params/binomial_table.h"
#include "rmcodes/params/code.h"
#include "rmcodes/params/code_parameters.h"
#include "rmcodes/sim/block_runner.h"
#include "rmcodes/sim/channel.h"
#include "rmcodes/sim/decoder_list.h"
#include "rmcodes/sim/parameter_list.h"
#include "rmcodes/sim/point_plan.h"
#include "rmcodes/sim/random.h"
#include "rmcodes/sim/rm_encoder.h"
#include "rmcodes/sim/run_identity.h"
#include "rmcodes/sim/simulation_csv.h"
#include "rmcodes/words/word_text.h"
#include "params/parameter_text.h"

namespace rmcodes {
namespace {

// The last answer, kept until the next call: the script copies it out at once.
std::string answer;

const char* Answer(std::string text) {
  answer = std::move(text);
  return answer.c_str();
}

std::string Number(long long value) {
  return std::to_string(value);
}

// A JSON string of text the user typed, shown by the page on one line: a control character
// becomes a blank before the escaping.
std::string Quoted(std::string_view text) {
  std::string line(text);
  std::replace_if(
      line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
  return JsonString(line);
}

// A fault of a text the page gave: {"column":N,"code":...,"detail":...,"message":...}; the
// page words the code in its own language, the message is the lab's English.
// more: further members, each led by a comma.
std::string FaultJson(int column, std::string_view code, std::string_view detail,
                      std::string_view message, std::string_view more = "") {
  return "{\"column\":" + Number(column) + ",\"code\":" + Quoted(code) +
         ",\"detail\":" + Quoted(detail) + ",\"message\":" + Quoted(message) + std::string(more) +
         "}";
}

std::string Range(int least, int most) {
  return "[" + Number(least) + "," + Number(most) + "]";
}

// The decoders a simulation may run, as the library names them: {"most": how many at once,
// "names": those without a size, "list_sizes", "ensemble_sizes": the sizes a list and an
// ensemble take, "lists", "ensembles": the name for each size, "ensemble_lists": for each
// ensemble size the name of an ensemble of lists for each list size}.
std::string SimulationDecodersJson() {
  const auto quoted = [](DecoderKind kind) { return JsonString(DecoderName(kind)); };
  std::string names;
  for (const DecoderKind kind : {DecoderKind::Reed, DecoderKind::SecondType, DecoderKind::Hadamard,
                                 DecoderKind::SoftReed, DecoderKind::Recursive, DecoderKind::Ml}) {
    names += (names.empty() ? "" : ",") + quoted(kind);
  }
  // The sizes are the powers of two up to each decoder's most (the names' kinds count them so).
  std::string listSizes;
  std::string lists;
  for (int size = 1; size <= ListDecoder::kMaxSize; size *= 2) {
    const char* comma = size == 1 ? "" : ",";
    listSizes += comma + Number(size);
    lists += comma + quoted(KindOfSoft({SoftDecoderKind::List, size}));
  }
  std::string ensembleSizes;
  std::string ensembles;
  std::string ensembleLists;
  for (int size = 1; size <= EnsembleDecoder::kMaxSize; size *= 2) {
    const char* comma = size == 1 ? "" : ",";
    ensembleSizes += comma + Number(size);
    ensembles += comma + quoted(KindOfSoft({SoftDecoderKind::Ensemble, size}));
    ensembleLists += std::string(comma) + "[";
    for (int listSize = 1; listSize <= ListDecoder::kMaxSize; listSize *= 2) {
      ensembleLists += (listSize == 1 ? "" : ",") +
                       quoted(KindOfSoft({SoftDecoderKind::Ensemble, size, listSize}));
    }
    ensembleLists += "]";
  }
  return "{\"most\":" + Number(kMaxDecoders) + ",\"names\":[" + names + "],\"list_sizes\":[" +
         listSizes + "],\"ensemble_sizes\":[" + ensembleSizes + "],\"lists\":[" + lists +
         "],\"ensembles\":[" + ensembles + "],\"ensemble_lists\":[" + ensembleLists + "]}";
}

// The decoders of a simulation from their names separated by commas (ReadDecoderList): else
// false and the fault as FaultJson, with, for a code the decoder does not decode, the codes it
// does ("m", "r") and for ml, whose codes are no such ranges, the most bits of its cosets'
// leaders ("leader_bits").
bool ReadDecoders(std::string_view text, Code code, SimulationSetup& setup, std::string& fault) {
  std::vector<DecoderKind> decoders;
  TextFault read;
  if (!ReadDecoderList(text, code, decoders, read)) {
    std::string more;
    DecoderKind decoder = DecoderKind::Reed;
    if (read.code == "ml-cosets") {
      more = ",\"leader_bits\":" + Number(MlDecoder::kMaxLeaderBits);
    } else if (read.code == "decoder-codes" && DecoderFromName(read.detail, decoder)) {
      const DecoderCodes codes = CodesOf(decoder);
      more = ",\"m\":" + Range(codes.leastM, codes.mostM) + ",\"r\":" +
             Range(codes.leastR, codes.mostR);
    }
    fault = FaultJson(read.column, read.code, read.detail, read.message, more);
    return false;
  }
  setup.decoderCount = static_cast<int>(decoders.size());
  std::copy(decoders.begin(), decoders.end(), setup.decoders.begin());
  return true;
}

std::vector<std::uint8_t> ReadBits(const char* text, int positions) {
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(positions), 0);
  for (int i = 0; i < positions && text[i] != '\0'; ++i) {
    bits[static_cast<std::size_t>(i)] = text[i] == '1' ? 1 : 0;
  }
  return bits;
}

struct Simulation {
  SimulationSetup setup;
  std::uint64_t seed = 0;
  std::uint64_t point = 0;
  std::optional<SerialPoint> serial;
  std::vector<double> points;  // the run's, for the columns that name it
  RunIdentity run;
};
Simulation simulation;

}  // namespace
}  // namespace rmcodes

using namespace rmcodes;

extern "C" {

// Every step of decoding a word of 2^m bits (the text holds 0 and 1 only): the JSON of the
// lab's trace, with Reed's check sums and their values when checkSums is 1. decoder: 0 Reed,
// 1 second type, 2 Hadamard.
EMSCRIPTEN_KEEPALIVE const char* rm_trace(int decoder, int r, int m, const char* word,
                                          int checkSums) {
  const std::vector<std::uint8_t> received = ReadBits(word, 1 << m);
  switch (decoder) {
    case 1:
      return Answer(SecondTypeTraceJson(m, received));
    case 2:
      return Answer(HadamardTraceJson(m, received));
    default:
      return Answer(ReedTraceJson(Code{r, m}, received, checkSums == 1));
  }
}

// The decoders the page's decoding tabs trace, by their number there: 0 Reed, 1 second type,
// 2 Hadamard. The simulation takes every decoder by its name instead.
const DecoderKind kPageDecoders[] = {DecoderKind::Reed, DecoderKind::SecondType,
                                     DecoderKind::Hadamard};

// What the workbench's fields take, from the library's own limits: per decoder (by its number
// in kPageDecoders) the codes it decodes, {"m":[least,most],"r":[least,most]} (r at
// most m); m of a polynomial and of a vector; m of the parameters; the points of a run; and
// the simulation's decoders, SimulationDecodersJson.
EMSCRIPTEN_KEEPALIVE const char* rm_limits() {
  std::string out = "{\"decoders\":[";
  for (const DecoderKind kind : kPageDecoders) {
    const DecoderCodes codes = CodesOf(kind);
    out += std::string(kind == DecoderKind::Reed ? "" : ",") + "{\"name\":\"" +
           std::string(DecoderName(kind)) + "\",\"m\":" + Range(codes.leastM, codes.mostM) +
           ",\"r\":" + Range(codes.leastR, codes.mostR) + "}";
  }
  return Answer(out + "],\"polynomial_m\":" + Range(0, PolynomialEvaluator::kMaxVariables) +
                ",\"vector_m\":" + Range(0, PolynomialOfVector::kMaxVariables) + ",\"params_m\":" +
                Range(0, kBinomialLimit) + ",\"points\":" + Number(kMaxPoints) +
                ",\"ebn0_db\":" + Range(static_cast<int>(-kEbN0LimitDb), static_cast<int>(kEbN0LimitDb)) +
                ",\"simulation\":" + SimulationDecodersJson() + "}");
}

// The Walsh spectrum of a word of 2^m bits (0 and 1 only): the JSON of the lab's walsh.
EMSCRIPTEN_KEEPALIVE const char* rm_walsh(int m, const char* word) {
  const std::vector<std::uint8_t> bits = ReadBits(word, 1 << m);
  return Answer(WalshJson(m, bits));
}

// Why a decoder cannot decode RM(r,m), empty when it can.
EMSCRIPTEN_KEEPALIVE const char* rm_decoder_fault(int decoder, int r, int m) {
  return Answer(std::string(DecoderRangeFault(kPageDecoders[decoder], Code{r, m})));
}

// A random codeword of RM(r,m), m <= 10, from a seed.
EMSCRIPTEN_KEEPALIVE const char* rm_codeword(int r, int m, double seed) {
  Xoshiro256StarStar random(static_cast<std::uint64_t>(seed));
  RmEncoder encoder(Code{r, m});
  std::array<std::uint8_t, RmEncoder::kPositions> word{};
  encoder.Encode(random, std::span(word).first(std::size_t{1} << m));
  return Answer(Bits(std::span(word.data(), std::size_t{1} << m)));
}

// The truth vector of a polynomial in v1..vm, m <= 9, and of each of its terms:
// {"polynomial","vector","terms":[{"term","vector"}]}, or a fault (FaultJson) when the text
// is not a polynomial of v1..vm.
EMSCRIPTEN_KEEPALIVE const char* rm_vector(int m, const char* text) {
  std::string compact;
  TextFault fault;
  if (!CheckPolynomial(text, m, compact, fault)) {
    return Answer(FaultJson(fault.column, fault.code, fault.detail, fault.message));
  }
  PolynomialEvaluator evaluator;
  if (!evaluator.Evaluate(m, compact)) {  // never a vector of zeros for a term not read
    return Answer("{\"column\":0,\"message\":" +
                  Quoted("the term " + std::string(evaluator.BadTerm()) + " cannot be evaluated") +
                  "}");
  }
  std::string out =
      "{\"m\":" + Number(m) + ",\"polynomial\":" + Quoted(compact) + ",\"vector\":\"" +
      Bits(std::span(evaluator.Result().data(), std::size_t{1} << m)) + "\",\"terms\":[";
  std::size_t start = 0;
  bool first = true;
  while (start <= compact.size()) {
    std::size_t end = compact.find('+', start);
    if (end == std::string::npos) {
      end = compact.size();
    }
    const std::string term = compact.substr(start, end - start);
    PolynomialEvaluator single;
    single.Evaluate(m, term);
    out += std::string(first ? "" : ",") + "{\"term\":" + Quoted(term) + ",\"vector\":\"" +
           Bits(std::span(single.Result().data(), std::size_t{1} << m)) + "\"}";
    first = false;
    start = end + 1;
  }
  return Answer(out + "]}");
}

// The polynomial of a truth vector of 2^m bits, m <= 9 (0 and 1 only), and the stages of
// the Moebius transform, one per variable, that lead to its coefficients.
EMSCRIPTEN_KEEPALIVE const char* rm_polynomial(const char* text) {
  const std::string_view vector(text);
  int m = 0;
  while ((std::size_t{1} << m) < vector.size()) {
    ++m;
  }
  std::vector<std::uint8_t> bits = ReadBits(text, 1 << m);
  PolynomialOfVector polynomial;
  const std::string result = polynomial.Compute(m, bits);
  std::string out = "{\"m\":" + Number(m) + ",\"polynomial\":" + Quoted(result) + ",\"vector\":\"" +
                    Bits(bits) + "\",\"stages\":[";
  // Stage i adds, for vi, the value without vi to every position with it.
  for (int i = 1; i <= m; ++i) {
    MoebiusStage(m, i, bits);
    out += std::string(i == 1 ? "" : ",") + "\"" + Bits(bits) + "\"";
  }
  out += "],\"coefficients\":\"";
  for (int p = 0; p < (1 << m); ++p) {
    out += static_cast<char>('0' + polynomial.Coefficient(p));
  }
  out += "\",\"terms\":[";
  for (int p = 0; p < (1 << m); ++p) {
    out += std::string(p == 0 ? "\"" : ",\"") + MonomialTerm(m, static_cast<unsigned>(p)) + "\"";
  }
  return Answer(out + "]}");
}

// RM(0,m) .. RM(m,m), m <= 30, with the binomials that make up k and the tool's line for each.
EMSCRIPTEN_KEEPALIVE const char* rm_params(int m) {
  std::string out = "{\"m\":" + Number(m) + ",\"codes\":[";
  for (int r = 0; r <= m; ++r) {
    // m <= kBinomialLimit = kMaxVariables: every RM(r,m) here is a code ParametersOf knows.
    const CodeParameters p = ParametersOf(Code{r, m});
    std::string binomials;
    for (int i = 0; i <= r; ++i) {
      binomials += (i == 0 ? "" : ",") + Number(Binomial(m, i));
    }
    out += std::string(r == 0 ? "" : ",") + "{\"r\":" + Number(r) + ",\"n\":" + Number(p.n) +
           ",\"k\":" + Number(p.k) + ",\"d\":" + Number(p.d) + ",\"t\":" + Number(p.t) +
           ",\"binomials\":[" + binomials + "],\"line\":" + Quoted(ParameterLine(p)) + "}";
  }
  return Answer(out + "]}");
}

// The first ten codes, m <= 30, that correct at least t errors, in the tool's order.
EMSCRIPTEN_KEEPALIVE const char* rm_search(int t) {
  static CodeList list;
  SearchCodes(t, list);
  std::string out = "{\"t\":" + Number(t) + ",\"codes\":[";
  for (int i = 0; i < list.count && i < 10; ++i) {
    const CodeEntry& c = list.entries[static_cast<std::size_t>(i)];
    const CodeParameters p = ParametersOf(Code{c.r, c.m});
    out += std::string(i == 0 ? "" : ",") + "{\"r\":" + Number(c.r) + ",\"m\":" + Number(c.m) +
           ",\"n\":" + Number(p.n) + ",\"k\":" + Number(p.k) + ",\"d\":" + Number(p.d) +
           ",\"t\":" + Number(p.t) + ",\"line\":" +
           Quoted(ParameterLine(p, CorrectionPhrase::Search)) + "}";
  }
  return Answer(out + "]}");
}

// The points of a run from their text: {"points":[...]} (each as the CSV writes it) or a
// fault (FaultJson).
EMSCRIPTEN_KEEPALIVE const char* rm_points(const char* text) {
  std::vector<double> values;
  ParameterListError error;
  if (!ParseParameterList(text, values, error)) {
    return Answer(FaultJson(error.column, error.code, error.detail, error.message));
  }
  std::string out = "{\"points\":[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    out += (i == 0 ? "" : ",") + ShortestDecimal(values[i]);
  }
  return Answer(out + "]}");
}

// "1" when the channel can give an error at the point, "0" when it never can, so that a run
// stopped by a target of errors alone would never end there (the lab refuses such a run too).
// Expects an Eb/N0 within ebn0_db of rm_limits.
EMSCRIPTEN_KEEPALIVE const char* rm_point_can_err(int r, int m, int channel, double parameter) {
  SimulationSetup setup;
  setup.code = Code{r, m};
  setup.channel = channel == 1 ? ChannelKind::Awgn : ChannelKind::Bsc;
  setup.parameter = parameter;
  return Answer(PointCanErr(setup) ? "1" : "0");
}

// Empty when a simulation of RM(r,m) runs the decoders named, separated by commas, as
// rmcodes-lab simulate --decoder takes them; else why not (ReadDecoders's fault).
EMSCRIPTEN_KEEPALIVE const char* rm_sim_decoders_fault(int r, int m, const char* decoders) {
  SimulationSetup setup;
  std::string fault;
  return Answer(ReadDecoders(decoders, Code{r, m}, setup, fault) ? "" : fault);
}

// Starts point `point` of a run: decoders their names separated by commas, in the order of the
// CSV's rows (rm_sim_decoders_fault empty for them), channel 0 BSC or 1 AWGN; seeds and counts
// as doubles, exact below 2^53.
EMSCRIPTEN_KEEPALIVE void rm_sim_begin(int r, int m, const char* decoders, int channel,
                                       double parameter, double seed, int point, double maxWords,
                                       double targetErrors) {
  SimulationSetup setup;
  setup.code = Code{r, m};
  setup.channel = channel == 1 ? ChannelKind::Awgn : ChannelKind::Bsc;
  setup.parameter = parameter;
  std::string fault;
  const bool read = ReadDecoders(decoders, setup.code, setup, fault);
  RMCODES_EXPECTS(read);
  simulation.setup = setup;
  simulation.seed = static_cast<std::uint64_t>(seed);
  simulation.point = static_cast<std::uint64_t>(point);
  PointPlan plan;
  plan.maxWords = static_cast<std::uint64_t>(maxWords);
  plan.targetErrors = static_cast<std::uint64_t>(targetErrors);
  simulation.serial.emplace(setup, simulation.seed, simulation.point, plan);
  simulation.run.maxWords = plan.maxWords;
  simulation.run.targetErrors = plan.targetErrors;
  simulation.run.points = PointListIdentity(simulation.points);
  simulation.run.version = std::string(DrawsVersion());
}

// The run's points, given one by one before its first point begins, for the columns that name
// the run: rm_sim_points_clear, then rm_sim_points_add for each.
EMSCRIPTEN_KEEPALIVE void rm_sim_points_clear() {
  simulation.points.clear();
}
EMSCRIPTEN_KEEPALIVE void rm_sim_points_add(double point) {
  simulation.points.push_back(point);
}

// Runs up to `blocks` blocks of the point; 1 when the point is done.
EMSCRIPTEN_KEEPALIVE int rm_sim_step(int blocks) {
  for (int i = 0; i < blocks && !simulation.serial->Done(); ++i) {
    simulation.serial->Step();
  }
  return simulation.serial->Done() ? 1 : 0;
}

// The point's CSV rows so far, one per decoder, with the lab's columns, each line ended.
EMSCRIPTEN_KEEPALIVE const char* rm_sim_rows() {
  std::string out;
  for (int d = 0; d < simulation.setup.decoderCount; ++d) {
    SimulationRow row;
    row.code = simulation.setup.code;
    row.decoder = simulation.setup.decoders[static_cast<std::size_t>(d)];
    row.channel = simulation.setup.channel;
    row.parameter = simulation.setup.parameter;
    row.seed = simulation.seed;
    row.counts = simulation.serial->Counts()[d];
    out += SimulationCsvRow(row) + RunColumnsText(simulation.run) + "\n";
  }
  return Answer(out);
}

EMSCRIPTEN_KEEPALIVE const char* rm_sim_header() {
  return Answer(RunCsvHeader());
}

}  // extern "C"
