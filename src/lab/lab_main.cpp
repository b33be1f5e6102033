// rmcodes-lab: the codes of rmcodes at work from the command line. Batch decoding, decoding
// traces, error-rate simulation and the merge of its shards, the Walsh spectrum, and the
// tables and conversions of the tool's screens. Exit status 0 on success, 1 on bad data
// (a word, a vector, a polynomial, a file), 2 on bad usage.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "lab/bound_command.h"
#include "lab/decode_command.h"
#include "lab/encode_command.h"
#include "lab/flats_command.h"
#include "lab/input_text.h"
#include "lab/lab_options.h"
#include "lab/matrix_command.h"
#include "lab/merge.h"
#include "lab/point_runner.h"
#include "lab/split_command.h"
#include "lab/table_commands.h"
#include "lab/trace_command.h"
#include "lab/weights_command.h"

namespace {

using namespace rmcodes;

constexpr int kBadData = 1;
constexpr int kBadUsage = 2;
constexpr int kInterrupted = 130;  // as a shell reports a run ended by Ctrl+C

std::atomic<bool> cancelled{false};

void OnInterrupt(int) {
  cancelled.store(true);
}

int DataFault(const InputFault& fault) {
  std::cerr << "rmcodes-lab: " << FaultText(fault) << "\n";
  return kBadData;
}

int UsageFault(const std::string& message) {
  std::cerr << "rmcodes-lab: " << message << "\n";
  return kBadUsage;
}

// The files named, "-" for standard input (also when none is named), opened for reading; a
// file that cannot be opened or read is bad data.
struct OpenedInputs {
  std::vector<std::unique_ptr<std::ifstream>> files;
  std::vector<NamedInput> inputs;
};

bool OpenInputs(const std::vector<std::string>& names, OpenedInputs& opened, InputFault& fault) {
  if (names.empty()) {
    opened.inputs.push_back(NamedInput{"-", &std::cin});
    return true;
  }
  for (const std::string& name : names) {
    if (name == "-") {
      opened.inputs.push_back(NamedInput{"-", &std::cin});
      continue;
    }
    std::error_code error;
    if (std::filesystem::is_directory(name, error)) {
      fault = InputFault{name, 0, 0, "cannot be read: it is a directory"};
      return false;
    }
    auto file = std::make_unique<std::ifstream>(name, std::ios::binary);
    if (!*file) {
      fault = InputFault{name, 0, 0, "cannot be read: " + std::generic_category().message(errno)};
      return false;
    }
    opened.inputs.push_back(NamedInput{name, file.get()});
    opened.files.push_back(std::move(file));
  }
  return true;
}

int HardwareThreads() {
  const unsigned threads = std::thread::hardware_concurrency();
  return threads == 0 ? 1 : static_cast<int>(threads);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "rmcodes-lab: batch decoding, decoding traces and error-rate simulation for "
      "Reed-Muller codes"};
  app.require_subcommand(0, 1);
  app.set_help_all_flag("--help-all", "Every subcommand's help");

  // decode
  CodeArguments decodeCode;
  std::string decodeDecoder;
  std::vector<std::string> decodeShow;
  std::string decodeFormat = "text";
  int decodeThreads = 0;
  std::vector<std::string> decodeFiles;
  CLI::App* decode = app.add_subcommand("decode", "Decode the words of files or standard input");
  AddCodeOptions(*decode, decodeCode);
  decode->add_option("--decoder", decodeDecoder, "reed, second-type or hadamard")->required();
  decode->add_option("--show", decodeShow,
                     "errors: add the positions corrected; message: the decoded message "
                     "(both: errors,message)")
      ->delimiter(',')
      ->check(CLI::IsMember({"errors", "message"}));
  decode->add_option("--format", decodeFormat, "text, csv or jsonl")
      ->check(CLI::IsMember({"text", "csv", "jsonl"}));
  decode->add_option("--threads", decodeThreads, "Threads (default: one per core)")
      ->check(CLI::Range(1, 4096));
  decode->add_option("files", decodeFiles, "Files of words, one per line (- or none: stdin)");

  // trace
  CodeArguments traceCode;
  std::string traceDecoder;
  std::string traceFormat = "text";
  bool traceCheckSums = false;
  std::string traceWord;
  CLI::App* trace = app.add_subcommand("trace", "Every step of the decoding of one word");
  AddCodeOptions(*trace, traceCode);
  trace->add_option("--decoder", traceDecoder, "reed, second-type or hadamard")->required();
  trace->add_option("--format", traceFormat, "text or json")
      ->check(CLI::IsMember({"text", "json"}));
  trace->add_flag("--check-sums", traceCheckSums,
                  "reed: list the positions that each check sum adds");
  trace->add_option("word", traceWord, "The received word (blanks are passed over)")->required();

  // simulate
  CodeArguments simulateCode;
  std::string simulateDecoders;
  std::string simulateChannel;
  std::string simulateP;
  std::string simulateEbN0;
  std::uint64_t simulateSeed = 1;
  std::uint64_t simulateMaxWords = 0;
  std::uint64_t simulateTargetErrors = 0;
  int simulateThreads = 0;
  std::string simulateShard = "1/1";
  CLI::App* simulate =
      app.add_subcommand("simulate", "Error rates of decoders over a channel, as CSV rows");
  AddCodeOptions(*simulate, simulateCode);
  simulate->add_option("--decoder", simulateDecoders, "Decoders, comma-separated")->required();
  simulate->add_option("--channel", simulateChannel, "bsc or awgn")
      ->required()
      ->check(CLI::IsMember({"bsc", "awgn"}));
  simulate->add_option("--p", simulateP, "bsc: crossover probabilities, a list or start:step:stop");
  simulate->add_option("--ebn0", simulateEbN0, "awgn: Eb/N0 in dB, a list or start:step:stop");
  // Counts are read as unsigned 64-bit numbers, which would take "-5" as 2^64 - 5: a sign is
  // refused, and the counts are kept below 2^60 so that no sum of them overflows.
  const auto count = CLI::Validator(
      [](std::string& text) {
        return text.find_first_not_of("0123456789") == std::string::npos && !text.empty() &&
                       text.size() <= 18
                   ? std::string()
                   : "'" + text + "' is not a whole number from 0 to 10^18 - 1";
      },
      "COUNT");
  simulate->add_option("--seed", simulateSeed, "Seed of the words and the channel (default 1)")
      ->check(count);
  simulate->add_option("--max-words", simulateMaxWords, "End a point after this many words")
      ->check(count);
  simulate->add_option("--target-errors", simulateTargetErrors,
                       "End a point once every decoder has made this many word errors")
      ->check(count);
  simulate->add_option("--threads", simulateThreads, "Threads (default: one per core)")
      ->check(CLI::Range(1, 4096));
  simulate->add_option("--shard", simulateShard, "Run the K-th of N parts: K/N");

  // merge
  std::vector<std::string> mergeFiles;
  CLI::App* merge = app.add_subcommand("merge", "Sum the CSV rows of the shards of one run");
  merge->add_option("files", mergeFiles, "Shard CSV files (- or none: stdin)");

  // walsh
  std::string walshVector;
  std::string walshFormat = "text";
  CLI::App* walsh = app.add_subcommand(
      "walsh", "Walsh spectrum, nonlinearity and a nearest affine function of a vector");
  walsh->add_option("--format", walshFormat, "text or json")
      ->check(CLI::IsMember({"text", "json"}));
  walsh->add_option("vector", walshVector, "The truth vector, 2^m bits, m <= 10")->required();

  // params, vector, anf
  int paramsM = -1;
  std::int32_t paramsT = 0;
  std::string paramsFormat = "text";
  CLI::App* params = app.add_subcommand(
      "params", "The parameters of RM(r,m) for one m, or the first ten codes correcting t errors");
  CLI::Option* paramsMOption =
      params->add_option("--m", paramsM, "List RM(0,m) .. RM(m,m)")->check(CLI::Range(0, 30));
  CLI::Option* paramsTOption =
      params->add_option("--t", paramsT, "The first ten codes that correct at least t errors");
  paramsMOption->excludes(paramsTOption);
  params->add_option("--format", paramsFormat, "text, csv or json")
      ->check(CLI::IsMember({"text", "csv", "json"}));

  int vectorM = 0;
  std::string vectorPolynomial;
  std::string vectorFormat = "text";
  CLI::App* vector = app.add_subcommand("vector", "The truth vector of a polynomial");
  vector->add_option("--m", vectorM, "The variables v1..vm, m <= 9")
      ->required()
      ->check(CLI::Range(0, 9));
  vector->add_option("--format", vectorFormat, "text, csv or json")
      ->check(CLI::IsMember({"text", "csv", "json"}));
  vector->add_option("polynomial", vectorPolynomial, "Terms joined by +, e.g. v1+v2v3")->required();

  std::string anfVector;
  std::string anfFormat = "text";
  CLI::App* anf =
      app.add_subcommand("anf", "The polynomial (algebraic normal form) of a truth vector");
  anf->add_option("--format", anfFormat, "text, csv or json")
      ->check(CLI::IsMember({"text", "csv", "json"}));
  anf->add_option("vector", anfVector, "The truth vector, 2^m bits, m <= 9")->required();

  // The codes' algebra.
  MatrixOptions matrixOptions;
  CLI::App* matrix = AddMatrixCommand(app, matrixOptions);
  EncodeOptions encodeOptions;
  CLI::App* encode = AddEncodeCommand(app, encodeOptions);
  WeightsOptions weightsOptions;
  CLI::App* weights = AddWeightsCommand(app, weightsOptions);
  FlatsOptions flatsOptions;
  CLI::App* flats = AddFlatsCommand(app, flatsOptions);
  SplitOptions splitOptions;
  CLI::App* split = AddSplitCommand(app, splitOptions);
  BoundOptions boundOptions;
  CLI::App* bound = AddBoundCommand(app, boundOptions);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error);
    return status == 0 ? 0 : kBadUsage;
  }
  if (app.get_subcommands().empty()) {
    std::cerr << app.help();
    return UsageFault(
        "a subcommand is needed: decode, trace, simulate, merge, walsh, params, "
        "vector, anf, matrix, encode, weights, flats, split or bound");
  }
  std::ios::sync_with_stdio(false);

  if (*matrix) {
    return RunMatrixCommand(matrixOptions);
  }
  if (*encode) {
    return RunEncodeCommand(encodeOptions);
  }
  if (*weights) {
    return RunWeightsCommand(weightsOptions);
  }
  if (*flats) {
    return RunFlatsCommand(flatsOptions);
  }
  if (*split) {
    return RunSplitCommand(splitOptions);
  }
  if (*bound) {
    return RunBoundCommand(boundOptions);
  }

  if (*decode) {
    DecodeOptions options;
    std::string fault;
    if (!ResolveCode(decodeCode, decodeDecoder, options.r, options.m, options.decoder, fault)) {
      return UsageFault(fault);
    }
    for (const std::string& shown : decodeShow) {
      options.showErrors = options.showErrors || shown == "errors";
      options.showMessage = options.showMessage || shown == "message";
    }
    options.format = decodeFormat == "csv"     ? DecodeFormat::Csv
                     : decodeFormat == "jsonl" ? DecodeFormat::Jsonl
                                               : DecodeFormat::Text;
    options.threads = decodeThreads > 0 ? decodeThreads : HardwareThreads();
    OpenedInputs opened;
    InputFault inputFault;
    if (!OpenInputs(decodeFiles, opened, inputFault) ||
        !DecodeWords(options, opened.inputs, std::cout, inputFault)) {
      std::cout.flush();
      return DataFault(inputFault);
    }
    std::cout.flush();
    return std::cout ? 0 : DataFault(InputFault{"standard output", 0, 0, "cannot be written"});
  }

  if (*trace) {
    TraceRequest request;
    std::string fault;
    if (!ResolveCode(traceCode, traceDecoder, request.r, request.m, request.decoder, fault)) {
      return UsageFault(fault);
    }
    request.json = traceFormat == "json";
    request.checkSums = traceCheckSums;
    if (traceCheckSums && request.decoder != DecoderKind::Reed) {
      return UsageFault("--check-sums lists the check sums of the reed decoder");
    }
    InputFault inputFault{"word", 1, 0, ""};
    if (!WriteTrace(request, traceWord, std::cout, inputFault)) {
      return DataFault(inputFault);
    }
    return 0;
  }

  if (*simulate) {
    SimulationOptions options;
    std::string fault;
    if (!ResolveSimulation(simulateCode, simulateDecoders, simulateChannel, simulateP, simulateEbN0,
                           simulateShard, options, fault)) {
      return UsageFault(fault);
    }
    if (simulateMaxWords == 0 && simulateTargetErrors == 0) {
      return UsageFault("simulate needs --max-words, --target-errors or both");
    }
    options.seed = simulateSeed;
    options.maxWords = simulateMaxWords;
    options.targetErrors = simulateTargetErrors;
    options.threads = simulateThreads > 0 ? simulateThreads : HardwareThreads();
    options.cancel = &cancelled;
    std::signal(SIGINT, OnInterrupt);
    const bool progressShown = isatty(STDERR_FILENO) != 0;
    if (progressShown) {
      options.progress = [&options](const SimulationProgress& progress) {
        std::cerr << "\r" << ProgressLine(options, progress) << "\x1b[K" << std::flush;
      };
    }
    std::cout << SimulationCsvHeader() << "\n" << std::flush;
    const bool finished = RunSimulation(options, [](const SimulationRow& row) {
      std::cout << SimulationCsvRow(row) << "\n" << std::flush;
    });
    if (progressShown) {
      std::cerr << "\r\x1b[K" << std::flush;
    }
    return finished ? 0 : kInterrupted;
  }

  if (*merge) {
    OpenedInputs opened;
    InputFault inputFault;
    if (!OpenInputs(mergeFiles, opened, inputFault)) {
      return DataFault(inputFault);
    }
    std::vector<ShardInput> shards;
    for (const NamedInput& input : opened.inputs) {
      shards.push_back(ShardInput{input.name, input.stream});
    }
    std::vector<SimulationRow> rows;
    MergeError error;
    if (!MergeShards(shards, rows, error)) {
      return DataFault(InputFault{error.file, error.line, error.column, error.message});
    }
    std::cout << SimulationCsvHeader() << "\n";
    for (const SimulationRow& row : rows) {
      std::cout << SimulationCsvRow(row) << "\n";
    }
    return 0;
  }

  if (*walsh) {
    InputFault inputFault{"vector", 1, 0, ""};
    if (!WriteWalsh(walshVector, walshFormat == "json", std::cout, inputFault)) {
      return DataFault(inputFault);
    }
    return 0;
  }

  const auto tableFormat = [](const std::string& name) {
    return name == "csv"    ? TableFormat::Csv
           : name == "json" ? TableFormat::Json
                            : TableFormat::Text;
  };
  if (*params) {
    if (paramsMOption->count() > 0) {
      WriteParameterListing(paramsM, tableFormat(paramsFormat), std::cout);
    } else if (paramsTOption->count() > 0) {
      WriteCodeSearch(paramsT, tableFormat(paramsFormat), std::cout);
    } else {
      return UsageFault("params needs --m or --t");
    }
    return 0;
  }
  if (*vector) {
    InputFault inputFault{"polynomial", 1, 0, ""};
    if (!WriteVectorOfPolynomial(vectorM, vectorPolynomial, tableFormat(vectorFormat), std::cout,
                                 inputFault)) {
      return DataFault(inputFault);
    }
    return 0;
  }
  if (*anf) {
    InputFault inputFault{"vector", 1, 0, ""};
    if (!WritePolynomialOfVector(anfVector, tableFormat(anfFormat), std::cout, inputFault)) {
      return DataFault(inputFault);
    }
    return 0;
  }
  return kBadUsage;
}
