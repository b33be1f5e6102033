// SPDX-License-Identifier: MIT
#include "lab/simulate_command.h"

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <limits>

#include "lab/lab_status.h"
#include "rmcodes/sim/point_runner.h"
#include "rmcodes/sim/run_identity.h"

namespace rmcodes {

namespace {

std::atomic<bool> cancelled{false};

void OnInterrupt(int) {
  cancelled.store(true);
}

// Whether standard output is a pipe whose reader has left: poll() marks the write end of such
// a pipe POLLERR at once, so the loss is seen without a write (a point may run for minutes
// before its row is written). Other outputs (files, terminals) never show it.
bool ReaderLeft() {
  pollfd output{STDOUT_FILENO, 0, 0};
  return poll(&output, 1, 0) == 1 && (output.revents & POLLERR) != 0;
}

}  // namespace

CLI::App* AddSimulateCommand(CLI::App& app, SimulateOptions& options) {
  CLI::App* simulate =
      app.add_subcommand("simulate", "Error rates of decoders over a channel, as CSV rows");
  AddCodeOptions(*simulate, options.code);
  simulate->add_option("--decoder", options.decoders, "Decoders, comma-separated")->required();
  simulate->add_option("--channel", options.channel, "bsc or awgn")
      ->required()
      ->check(CLI::IsMember({"bsc", "awgn"}));
  simulate->add_option("--p", options.p, "bsc: crossover probabilities, a list or start:step:stop");
  simulate->add_option("--ebn0", options.ebn0, "awgn: Eb/N0 in dB, a list or start:step:stop");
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
  // The seed takes every unsigned 64-bit value, 0 to 2^64 - 1, and nothing beyond.
  const auto seed = CLI::Validator(
      [](std::string& text) {
        std::uint64_t value = 0;
        return ReadWholeNumber(text, std::numeric_limits<std::uint64_t>::max(), value)
                   ? std::string()
                   : "'" + text + "' is not a whole number from 0 to 2^64 - 1";
      },
      "SEED");
  simulate->add_option("--seed", options.seed, "Seed of the words and the channel (default 1)")
      ->check(seed);
  simulate->add_option("--max-words", options.maxWords, "End a point after this many words")
      ->check(count);
  simulate
      ->add_option("--target-errors", options.targetErrors,
                   "End a point once every decoder has made this many word errors")
      ->check(count);
  simulate->add_option("--threads", options.threads, "Threads (default: one per core)")
      ->check(CLI::Range(1, 4096));
  simulate->add_option("--shard", options.shard, "Run the K-th of N parts: K/N");
  return simulate;
}

int RunSimulateCommand(const SimulateOptions& options) {
  SimulationOptions run;
  std::string fault;
  if (!ResolveSimulation(options.code, options.decoders, options.channel, options.p, options.ebn0,
                         options.shard, run, fault)) {
    return UsageFault(fault);
  }
  if (options.maxWords == 0 && options.targetErrors == 0) {
    return UsageFault("simulate needs --max-words, --target-errors or both");
  }
  // Where the channel can never give an error (p = 0, a p whose chance of no error rounds to
  // 1, an Eb/N0 whose noise never reaches a bit's amplitude) no word ever fails: a target of
  // errors alone would run forever.
  if (options.maxWords == 0) {
    for (const double parameter : run.parameters) {
      SimulationSetup setup;
      setup.code = Code{run.r, run.m};
      setup.channel = run.channel;
      setup.parameter = parameter;
      if (!PointCanErr(setup)) {
        return UsageFault("--target-errors alone never ends at " +
                          std::string(run.channel == ChannelKind::Bsc
                                          ? "p = 0 or a p too small to give an error"
                                          : "an Eb/N0 too large to give an error") +
                          " (" + ShortestDecimal(parameter) + "): add --max-words");
      }
    }
  }
  run.seed = options.seed;
  run.maxWords = options.maxWords;
  run.targetErrors = options.targetErrors;
  run.threads = options.threads > 0 ? options.threads : HardwareThreads();
  run.cancel = &cancelled;
  std::signal(SIGINT, OnInterrupt);
  const bool progressShown = isatty(STDERR_FILENO) != 0;
  // At each progress tick, about every tenth of a second between committed blocks, a pipe
  // whose reader left cancels the run as Ctrl+C does; its rows then fail to be written.
  bool readerLeft = false;
  run.progress = [&run, &readerLeft, progressShown](const SimulationProgress& progress) {
    if (!readerLeft && ReaderLeft()) {
      readerLeft = true;
      cancelled.store(true);
    }
    if (progressShown) {
      std::cerr << "\r" << ProgressLine(run, progress) << "\x1b[K" << std::flush;
    }
  };
  // Each row is flushed as its point ends; once standard output is gone (a full disk, a
  // reader that left, also with SIGPIPE ignored) the run stops instead of computing rows
  // nobody gets: at the next row for a full disk, within a tenth of a second for a pipe.
  errno = 0;
  const std::string runColumns =
      RunColumnsText(RunIdentity{options.maxWords, options.targetErrors,
                                 PointListIdentity(run.parameters), std::string(DrawsVersion())});
  std::cout << RunCsvHeader() << "\n" << std::flush;
  bool outputLost = !std::cout;
  int lostError = errno;  // the failed write's reason, before other calls can change it
  const auto emit = [&](const SimulationRow& row) {
    if (outputLost) {
      return;
    }
    std::cout << SimulationCsvRow(row) << runColumns << "\n" << std::flush;
    if (!std::cout) {
      outputLost = true;
      lostError = errno;
      cancelled.store(true);
    }
  };
  const bool finished = !outputLost && RunSimulation(run, emit);
  if (progressShown) {
    std::cerr << "\r\x1b[K" << std::flush;
  }
  if (readerLeft && !outputLost) {
    // No row was left to write after the cancel: the pipe's loss is what a write would say.
    outputLost = true;
    lostError = EPIPE;
  }
  if (outputLost) {
    return DataFault(OutputFault(lostError));
  }
  if (!OutputWritten()) {
    return kBadData;
  }
  return finished ? kLabSuccess : kInterrupted;
}

}  // namespace rmcodes
