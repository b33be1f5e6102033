// SPDX-License-Identifier: MIT
#include "lab/trace_command.h"

#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "lab/input_files.h"
#include "lab/lab_status.h"
#include "rmcodes/boolean/monomial_term.h"
#include "rmcodes/decoding/trace_json.h"
#include "rmcodes/decoding/trace_text.h"
#include "rmcodes/flats/second_type_trace.h"
#include "rmcodes/hadamard/hadamard_decoder.h"
#include "rmcodes/hadamard/walsh_spectrum.h"
#include "rmcodes/reed/reed_trace.h"
#include "rmcodes/soft/llr.h"
#include "rmcodes/soft/soft_trace.h"
#include "rmcodes/soft/llr_text.h"
#include "lab/soft_trace_text.h"

namespace rmcodes {

namespace {

using trace_text::Bits;
using trace_text::Differences;
using trace_text::Joined;
using trace_text::Number;

// A tied vote carries the marker kUndecided in place of a bit, so it has to be told apart before
// the value is printed as a number.
std::string Decision(std::uint8_t decision) {
  return decision == kUndecided ? "tie" : std::to_string(decision);
}

void WriteReed(const TraceRequest& request, const std::vector<std::uint8_t>& received,
               std::ostream& out) {
  // The text below is written from this trace alone: one step per degree, then the constant term,
  // then the outcome. The JSON branch passes the code and the word on instead, and returns before
  // any text is written.
  const ReedTrace trace = TraceReed(Code{request.r, request.m}, received);
  const auto checkSums = [&](unsigned monomial) { return CheckSumPositions(request.m, monomial); };
  if (request.json) {
    out << ReedTraceJson(Code{request.r, request.m}, received, request.checkSums) << "\n";
    return;
  }
  out << "Reed decoding of RM(" << request.r << "," << request.m << "), received " << Bits(received)
      << "\n";
  for (const ReedTrace::DegreeStep& step : trace.degrees) {
    // A monomial of degree s is voted on by 2^(m-s) check sums of 2^s positions each. In RM(2,4),
    // degree 2 gives 1 << 2 = 4 sums of 4 positions, and degree 1 gives 1 << 3 = 8 sums of 2.
    out << "degree " << step.degree << ": " << step.votes.size() << " monomials, "
        << (1 << (request.m - step.degree)) << " check sums each\n";
    for (const ReedTrace::MonomialVote& v : step.votes) {
      out << "  " << MonomialTerm(request.m, v.monomial) << ": " << v.ones << " ones, " << v.zeros
          << " zeros -> " << Decision(v.decision) << "\n";
      if (request.checkSums) {
        for (const std::vector<int>& sum : checkSums(v.monomial)) {
          out << "    " << Joined(sum, "+", Number) << "\n";
        }
      }
    }
    // An empty wordAfter means that the trace holds no word for this degree, so the line is left
    // out rather than printed blank.
    if (!step.wordAfter.empty()) {
      out << "  word after the degree: " << Bits(step.wordAfter) << "\n";
    }
  }
  // The constant term is kept apart from the degree steps, and its counts are printed only when
  // the trace says that this vote was taken.
  if (trace.constantVoted) {
    out << "constant term: " << trace.constant.ones << " ones, " << trace.constant.zeros
        << " zeros -> " << Decision(trace.constant.decision) << "\n";
  }
  if (trace.decoded) {
    out << "decoded: " << Bits(trace.word) << "\n";
    out << "errors: "
        << (trace.errorPositions.empty() ? "none" : Joined(trace.errorPositions, " ", Number))
        << "\n";
  } else {
    out << "undecodable: a vote tied\n";
  }
}

// Lack of memory shows as an empty string on the JSON path and as an empty optional on the text
// path. Both end the process with status 1 from here, since the function returns nothing and its
// caller's fault describes unreadable input only.
void WriteSecondType(const TraceRequest& request, const std::vector<std::uint8_t>& received,
                     std::ostream& out) {
  if (request.json) {
    const std::string json = SecondTypeTraceJson(request.m, received);
    if (json.empty()) {
      std::cerr << "rmcodes-lab: no memory for the pair table\n";
      std::exit(1);
    }
    out << json << "\n";
    return;
  }
  const std::optional<SecondTypeTrace> traced = TraceSecondType(request.m, received);
  if (!traced) {
    std::cerr << "rmcodes-lab: no memory for the pair table\n";
    std::exit(1);
  }
  const SecondTypeTrace& trace = *traced;
  // The comparison needs a complete word, so without one the list stays empty; it is printed only
  // in the branch for a decoded codeword.
  const std::vector<int> errors =
      trace.decoded ? Differences(trace.word, received) : std::vector<int>{};
  const auto level = [&](const char* name, const SecondTypeTrace::LevelCounts& counts) {
    out << name << ": " << counts.zero << " decided 0, " << counts.one << " decided 1, "
        << counts.undecided << " undecided\n";
  };
  out << "Second-type decoding of RM(2," << request.m << "), received " << Bits(received) << "\n";
  level("2-flats", trace.twoFlats);
  level("pairs", trace.pairs);
  level("positions", trace.positions);
  // Positions the levels changed are corrections only when the word they give is a codeword.
  const char* const changed =
      trace.decoded && !trace.codeword ? " changed by the levels: " : " corrected: ";
  for (const SecondTypeTrace::PairVotes& votes : trace.corrected) {
    out << "position " << votes.position << changed << "of its pairs " << votes.ones
        << " decided 1, " << votes.zeros << " decided 0, " << votes.undecided << " undecided\n";
  }
  // There are three outcomes. decoded is true in the first two, so the word that is no codeword
  // must be tested for first, or it would be reported as a successful decoding.
  if (trace.decoded && !trace.codeword) {
    out << "levels gave: " << Bits(trace.word) << "\n";
    out << "undecodable: not a codeword (its polynomial has degree above 2)\n";
  } else if (trace.decoded) {
    out << "decoded: " << Bits(trace.word) << "\n";
    out << "errors: " << (errors.empty() ? "none" : Joined(errors, " ", Number)) << "\n";
  } else {
    out << "undecodable: a position was left undecided\n";
  }
}

// soft: the LLRs, with received their signs, or empty (the bits alone), as decode takes them.
void WriteHadamard(const TraceRequest& request, const std::vector<std::uint8_t>& received,
                   std::span<const double> soft, std::ostream& out) {
  if (request.json) {
    out << HadamardTraceJson(request.m, received, soft) << "\n";
    return;
  }
  HadamardDecoder decoder;
  // An empty soft selects hard decoding of the bits. Otherwise the LLRs themselves are decoded,
  // and received serves only for the printed signs and the list of errors.
  const bool decoded =
      soft.empty() ? decoder.DecodeHard(request.m, received) : decoder.DecodeSoft(request.m, soft);
  const HadamardPeaks& peaks = decoder.Peaks();
  // The decoded word is copied out only after a success, while the peaks are printed after a
  // failure too, because they show the tie that caused it.
  std::vector<std::uint8_t> word;
  if (decoded) {
    word.assign(decoder.Decoded().begin(), decoder.Decoded().end());
  }
  const std::vector<int> errors = decoded ? Differences(word, received) : std::vector<int>{};
  const auto value = [](double v) { return trace_text::Real(v); };
  // A negative place marks a peak that is not there. It must be caught before the cast, which
  // would turn -1 into a huge unsigned set of coefficients.
  const auto place = [&](const HadamardPeak& peak) {
    return peak.place < 0
               ? std::string("none")
               : AffineText(request.m, AffineFunction{0, static_cast<unsigned>(peak.place)});
  };
  // Unlike place, this hands the whole peak to PeakFunction, so the function named can depend on
  // the peak's value as well as on where it lies.
  const auto function = [&](const HadamardPeak& peak) {
    return peak.place < 0 ? std::string("none") : AffineText(request.m, PeakFunction(peak));
  };
  out << "Hadamard decoding of RM(1," << request.m << "), received "
      << (soft.empty() ? Bits(received) : "LLRs (signs " + Bits(received) + ")") << "\n";
  const auto line = [&](const char* name, const HadamardPeak& p) {
    if (p.place < 0) {
      out << name << ": none\n";
      return;
    }
    out << name << ": " << value(p.value) << " at " << place(p) << " (nearest " << function(p)
        << ")\n";
  };
  line("largest", peaks.largest);
  line("second", peaks.second);
  if (peaks.tied) {
    out << "tie: no single nearest codeword\n";
  }
  if (decoded) {
    out << "decoded: " << Bits(word) << "\n";
    out << "errors: " << (errors.empty() ? "none" : Joined(errors, " ", Number)) << "\n";
  } else {
    out << "undecodable: the largest magnitudes tied\n";
  }
}

}  // namespace

// Whichever form the word is typed in, it is brought into both, bits and LLRs, so that any decoder
// can take the one it needs. Only a word that cannot be read gives false; a word that cannot be
// decoded is still a complete trace and gives true. request.m must already be in range, as it
// sizes the buffers by a shift.
bool WriteTrace(const TraceRequest& request, std::string_view wordText, std::ostream& out,
                InputFault& fault) {
  // Declared outside the branch because wordText becomes a view into this string and is read
  // further down.
  std::string fromInput;
  if (wordText == "-") {
    if (!ReadStandardInputText(fromInput, fault)) {
      return false;
    }
    wordText = fromInput;
  }
  std::vector<std::uint8_t> received(static_cast<std::size_t>(1) << request.m);
  std::vector<double> llrs(received.size());
  const int positions = static_cast<int>(received.size());
  // Only the buffer of the form typed is filled here; the loop below derives the other one from
  // it, position by position. For m = 4 either reader is asked for 16 values.
  if (!(request.llrInput ? ReadLlrs(wordText, positions, llrs.data(), fault)
                         : ReadWord(wordText, positions, received.data(), fault))) {
    return false;
  }
  // The hard decoders take the LLRs' signs, the soft ones the bits as +-1.
  for (int p = 0; p < positions; ++p) {
    if (request.llrInput) {
      received[p] = llr::HardBit(llrs[p]);
    } else {
      // Bits 0 1 1 become 1.0 -1.0 -1.0: the sign carries the bit, and equal magnitudes give every
      // position the same weight.
      llrs[p] = received[p] != 0 ? -1.0 : 1.0;
    }
  }
  // SoftChoiceOf both tests the decoder and fills in choice. The soft decoders have to leave here,
  // since the switch below has no case for them.
  if (SoftChoice choice; SoftChoiceOf(request.decoder, choice)) {
    const SoftTrace trace = TraceSoft(choice, Code{request.r, request.m}, llrs);
    if (request.json) {
      out << SoftTraceJson(trace) << "\n";
    } else {
      WriteSoftTraceText(trace, out);
    }
    return true;
  }
  switch (request.decoder) {
    case DecoderKind::Reed:
      WriteReed(request, received, out);
      break;
    case DecoderKind::SecondType:
      WriteSecondType(request, received, out);
      break;
    case DecoderKind::Hadamard:
      // The one hard decoder that weighs LLRs, as WordDecoder does.
      WriteHadamard(request, received,
                    request.llrInput ? std::span<const double>(llrs) : std::span<const double>(),
                    out);
      break;
    // A kind that is neither soft nor listed above writes nothing and still returns true, so a new
    // decoder needs a branch of its own.
    default:
      break;
  }
  return true;
}

// CLI11 stores the parsed values through references to the fields of options, which must therefore
// outlive the parsing. The formats are checked while parsing; the decoder's name is not, and is
// left to ResolveCode.
CLI::App* AddTraceCommand(CLI::App& app, TraceOptions& options) {
  CLI::App* trace = app.add_subcommand("trace", "Every step of the decoding of one word");
  AddCodeOptions(*trace, options.code);
  trace->add_option("--decoder", options.decoder, kDecoderNames)->required();
  trace->add_option("--format", options.format, "text or json")
      ->check(CLI::IsMember({"text", "json"}));
  trace->add_option("--input", options.input, "bits (default) or llr: 2^m reals")
      ->check(CLI::IsMember({"bits", "llr"}));
  trace->add_flag("--check-sums", options.checkSums,
                  "reed: list the positions that each check sum adds");
  trace->add_option("word", options.word, "The received word (blanks are passed over)")->required();
  return trace;
}

// Mistakes in the options end as usage faults before the word is looked at; a word that cannot be
// read is a data fault.
int RunTraceCommand(const TraceOptions& options) {
  TraceRequest request;
  std::string fault;
  if (!ResolveCode(options.code, options.decoder, request.r, request.m, request.decoder, fault)) {
    return UsageFault(fault);
  }
  // The parser lets only two names through for each of these options, so one comparison settles
  // the choice: anything but json is text, and anything but llr is bits.
  request.json = options.format == "json";
  request.checkSums = options.checkSums;
  request.llrInput = options.input == "llr";
  // This check needs the resolved decoder, so it follows ResolveCode. The flag is refused for
  // other decoders instead of being silently ignored.
  if (options.checkSums && request.decoder != DecoderKind::Reed) {
    return UsageFault("--check-sums lists the check sums of the reed decoder");
  }
  InputFault inputFault{"word", 1, 0, ""};
  if (!WriteTrace(request, options.word, std::cout, inputFault)) {
    return DataFault(inputFault);
  }
  return FinishOutput(kLabSuccess);
}

}  // namespace rmcodes
