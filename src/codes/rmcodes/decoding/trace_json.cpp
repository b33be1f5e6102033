// SPDX-License-Identifier: MIT
#include "rmcodes/decoding/trace_json.h"

#include <optional>
#include <vector>

#include "rmcodes/boolean/monomial_term.h"
#include "rmcodes/base/contract.h"
#include "rmcodes/decoding/trace_text.h"
#include "rmcodes/flats/second_type_trace.h"
#include "rmcodes/hadamard/hadamard_decoder.h"
#include "rmcodes/hadamard/walsh_spectrum.h"
#include "rmcodes/reed/reed_trace.h"

namespace rmcodes {

namespace {

using trace_text::Bits;
using trace_text::Differences;
using trace_text::Joined;
using trace_text::Number;
using trace_text::Real;

// Writes decoding traces and a Walsh spectrum as JSON by plain string concatenation. Each trace
// function runs its decoder first, then appends the fields in a fixed order, with the list of
// errors only when decoding succeeded. Nothing is escaped on the way, so only text free of quotes,
// backslashes and control characters may be added like this.
std::string Flag(bool value) {
  return value ? "true" : "false";
}

}  // namespace

// Takes entry 0 as the constant and entry i as the coefficient of vi, so the coefficients 1, 0, 0,
// 1 become "1+v3".
std::string AffineText(int m, const AffineFunction& function) {
  const std::vector<std::uint8_t> coefficients = AffineCoefficients(m, function);
  std::string text;
  for (std::size_t i = 0; i < coefficients.size(); ++i) {
    if (coefficients[i] == 0) {
      continue;
    }
    if (!text.empty()) {
      text += '+';
    }
    text += i == 0 ? std::string("1") : "v" + std::to_string(i);
  }
  return text.empty() ? "0" : text;
}

// Formats what TraceReed recorded, keeping its order of degrees and votes, while a pointer follows
// the word that each degree voted on.
std::string ReedTraceJson(Code code, std::span<const std::uint8_t> received, bool checkSums) {
  const ReedTrace trace = TraceReed(code, received);
  const int m = code.m;
  const int r = code.r;
  // word: what the vote's degree voted on (the received word, or the word after the degree
  // above), whose bits each check sum adds modulo 2.
  const auto vote = [&](const ReedTrace::MonomialVote& v, const std::uint8_t* word) {
    std::string text = "{\"monomial\":\"" + MonomialTerm(m, v.monomial) +
                       "\",\"index\":" + Number(v.monomial) + ",\"ones\":" + Number(v.ones) +
                       ",\"zeros\":" + Number(v.zeros) +
                       ",\"tied\":" + Flag(v.decision == kUndecided);
    // A tied vote has no decision to show, so the field is left out and readers must look at
    // "tied" first.
    if (v.decision != kUndecided) {
      text += ",\"decision\":" + Number(v.decision);
    }
    // The constant's vote is passed a null word and so carries no check sums, even when they are
    // asked for.
    if (checkSums && word != nullptr) {
      const std::vector<std::vector<int>> sums = CheckSumPositions(m, v.monomial);
      text +=
          ",\"check_sums\":[" +
          Joined(sums, ",", [](const auto& sum) { return "[" + Joined(sum, ",", Number) + "]"; }) +
          "],\"check_sum_values\":[" +
          Joined(sums, ",",
                 [&](const std::vector<int>& sum) {
                   // The parity of the bits the sum covers: bits 1, 0, 1, 1 give 1.
                   int value = 0;
                   for (const int position : sum) {
                     value ^= word[position];
                   }
                   return Number(value);
                 }) +
          "]";
    }
    return text + "}";
  };
  std::string out = "{\"decoder\":\"reed\",\"r\":" + Number(r) + ",\"m\":" + Number(m) +
                    ",\"received\":\"" + Bits(received) + "\",\"degrees\":[";
  // Starts at the received word and then points into the steps of trace, which lives until the
  // function returns.
  const std::uint8_t* votedOn = received.data();
  out += Joined(trace.degrees, ",", [&](const ReedTrace::DegreeStep& step) {
    std::string text = "{\"degree\":" + Number(step.degree) + ",\"votes\":[" +
                       Joined(step.votes, ",", [&](const auto& v) { return vote(v, votedOn); }) +
                       "]";
    // Must come after the votes are written: they need the word this degree voted on, not the one
    // it leaves behind.
    votedOn = step.wordAfter.data();
    if (!step.wordAfter.empty()) {
      text += ",\"word_after\":\"" + Bits(step.wordAfter) + "\"";
    }
    return text + "}";
  });
  // The constant is null when no vote was held on it, which differs from a vote that tied.
  out += "],\"constant\":" + (trace.constantVoted ? vote(trace.constant, nullptr) : "null") +
         ",\"decoded\":" + Flag(trace.decoded);
  if (trace.decoded) {
    out += ",\"word\":\"" + Bits(trace.word) + "\",\"errors\":[" +
           Joined(trace.errorPositions, ",", Number) + "]";
  }
  return out + "}";
}

// Returns an empty string, which is not valid JSON, when no trace could be made; a caller must
// test for that before embedding the result in other JSON.
std::string SecondTypeTraceJson(int m, std::span<const std::uint8_t> received) {
  const std::optional<SecondTypeTrace> traced = TraceSecondType(m, received);
  if (!traced) {
    return {};
  }
  const SecondTypeTrace& trace = *traced;
  // Levels that agree on a word outside the code have not decoded the received word.
  const bool decoded = trace.decoded && trace.codeword;
  const std::vector<int> errors =
      decoded ? Differences(trace.word, received) : std::vector<int>{};
  const auto level = [](const SecondTypeTrace::LevelCounts& counts) {
    return "{\"zero\":" + Number(counts.zero) + ",\"one\":" + Number(counts.one) +
           ",\"undecided\":" + Number(counts.undecided) + "}";
  };
  std::string out = "{\"decoder\":\"second-type\",\"r\":2,\"m\":" + Number(m) + ",\"received\":\"" +
                    Bits(received) +
                    "\",\"levels\":{\"two_flats\":" + level(trace.twoFlats) +
                    ",\"pairs\":" + level(trace.pairs) +
                    ",\"positions\":" + level(trace.positions) + "},\"corrected\":[";
  out += Joined(trace.corrected, ",", [](const SecondTypeTrace::PairVotes& votes) {
    return "{\"position\":" + Number(votes.position) + ",\"ones\":" + Number(votes.ones) +
           ",\"zeros\":" + Number(votes.zeros) + ",\"undecided\":" + Number(votes.undecided) + "}";
  });
  // This is the combined flag from above, so a word on which the levels agree but which lies
  // outside the code counts as not decoded, is still shown, and gets no list of errors.
  out += "],\"decoded\":" + Flag(decoded);
  if (decoded) {
    out +=
        ",\"word\":\"" + Bits(trace.word) + "\",\"errors\":[" + Joined(errors, ",", Number) + "]";
  } else if (trace.decoded) {
    // Said only of a word outside the code, so that every trace within the radius keeps its bytes.
    out += ",\"word\":\"" + Bits(trace.word) + "\",\"codeword\":false";
  }
  return out + "}";
}

// An empty soft selects the hard decoder. When reals are given they alone drive the decoding, but
// received is still what is printed and what the errors are counted against, so the two must
// belong together.
std::string HadamardTraceJson(int m, std::span<const std::uint8_t> received,
                              std::span<const double> soft) {
  HadamardDecoder decoder;
  const bool decoded = soft.empty() ? decoder.DecodeHard(m, received) : decoder.DecodeSoft(m, soft);
  const HadamardPeaks& peaks = decoder.Peaks();
  std::vector<std::uint8_t> word;
  if (decoded) {
    word.assign(decoder.Decoded().begin(), decoder.Decoded().end());
  }
  const std::vector<int> errors = decoded ? Differences(word, received) : std::vector<int>{};
  const auto peak = [&](const HadamardPeak& p) {
    // A negative place stands for no peak. It has to be caught before the cast to unsigned below,
    // which would turn it into a huge index.
    if (p.place < 0) {
      return std::string("null");
    }
    // "place" is made from the index alone, "function" from the whole peak through PeakFunction.
    return "{\"value\":" + Real(p.value) + ",\"place\":\"" +
           AffineText(m, AffineFunction{0, static_cast<unsigned>(p.place)}) +
           "\",\"index\":" + Number(p.place) + ",\"function\":\"" + AffineText(m, PeakFunction(p)) +
           "\"}";
  };
  std::string out = "{\"decoder\":\"hadamard\",\"r\":1,\"m\":" + Number(m) + ",\"received\":\"" +
                    Bits(received) + "\",\"largest\":" + peak(peaks.largest) +
                    ",\"second\":" + peak(peaks.second) + ",\"tied\":" + Flag(peaks.tied) +
                    ",\"decoded\":" + Flag(decoded);
  if (decoded) {
    out += ",\"word\":\"" + Bits(word) + "\",\"errors\":[" + Joined(errors, ",", Number) + "]";
  }
  return out + "}";
}

// Unlike the traces, this object does not repeat its input; the spectrum keeps the order in which
// ComputeWalshSpectrum gives it.
std::string WalshJson(int m, std::span<const std::uint8_t> truthVector) {
  const WalshSpectrum walsh = ComputeWalshSpectrum(m, truthVector);
  return "{\"m\":" + Number(m) + ",\"spectrum\":[" + Joined(walsh.spectrum, ",", Number) +
         "],\"nonlinearity\":" + Number(walsh.nonlinearity) + ",\"nearest_affine\":\"" +
         AffineText(m, walsh.nearestAffine) + "\"}";
}

}  // namespace rmcodes
