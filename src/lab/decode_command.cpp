// SPDX-License-Identifier: MIT
#include "lab/decode_command.h"

#include "rmcodes/algebra/code_matrices.h"

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <iostream>

#include "rmcodes/base/in_order_ring.h"
#include "lab/lab_status.h"
#include "lab/line_blocks.h"
#include "rmcodes/decoding/json_text.h"
#include "rmcodes/words/word_text.h"
#include "rmcodes/soft/llr.h"
#include "rmcodes/soft/llr_text.h"

namespace rmcodes {

namespace {

// A block of whole lines of one input: the share of the work a thread takes at a time.
struct Block {
  std::unique_ptr<char[]> text;
  std::size_t size = 0;
  std::size_t input = 0;
  bool startsInput = false;  // its first line is line 1
};

// What a block's decoding gave, kept until it is written.
struct Results {
  std::string output;  // its room is kept from block to block
  bool startsInput = false;
  std::size_t lines = 0;  // read so far, blank ones included
  bool faulty = false;
  InputFault fault;  // its line counted from the block's first
};

// The inputs in turn, each read in blocks.
class InputBlocks {
 public:
  InputBlocks(const std::vector<NamedInput>& inputs, std::size_t blockBytes)
      : inputs_(inputs), blockBytes_(blockBytes) {}

  std::size_t BlockRoom() const { return kKeptLineBytes + blockBytes_; }

  // False when every input has been read, or when one cannot be (then fault is set).
  bool Next(Block& block, InputFault& fault) {
    while (index_ < inputs_.size()) {
      const bool starts = !reader_;
      if (starts) {
        reader_.emplace(*inputs_[index_].stream, blockBytes_);
      }
      block.size = reader_->Next(block.text.get());
      if (block.size > 0) {
        block.input = index_;
        block.startsInput = starts;
        return true;
      }
      if (reader_->Failed() || StandardInputFailed(*inputs_[index_].stream)) {
        fault = InputFault{inputs_[index_].name, 0, 0, "cannot be read"};
        return false;
      }
      reader_.reset();
      ++index_;
    }
    return false;
  }

 private:
  const std::vector<NamedInput>& inputs_;
  std::size_t blockBytes_;
  std::size_t index_ = 0;
  std::optional<LineBlockReader> reader_;
};

void AppendQuotedName(const DecodeSettings& options, const std::string& name, std::string& out) {
  if (options.format != DecodeFormat::Csv) {
    AppendJsonString(name, out);
    return;
  }
  // As CSV quotes a field: a quote doubled.
  out += '"';
  for (const char c : name) {
    out += c == '"' ? std::string("\"\"") : std::string(1, c);
  }
  out += '"';
}

void AppendNumber(std::size_t number, std::string& out) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, end);
}

void WriteResult(const DecodeSettings& options, const std::string& name, std::size_t lineNumber,
                 const std::uint8_t* received, const WordDecoder& decoder, bool decoded,
                 std::string& out) {
  const int positions = decoder.Positions();
  const std::span<const std::uint8_t> bits = decoder.Decoded();
  // The second type's levels gave a word outside the code: undecodable, with that word beside
  // it in CSV and JSON.
  const bool notCodeword = !decoded && decoder.Verdict() == DecodeVerdict::NotACodeword;
  // The positions corrected: separated by blanks (text, CSV) or commas (JSON).
  const auto appendCorrected = [&](char separator) {
    bool first = true;
    for (int p = 0; p < positions; ++p) {
      if (bits[p] != received[p]) {
        if (!first) {
          out += separator;
        }
        first = false;
        AppendNumber(static_cast<std::size_t>(p), out);
      }
    }
  };
  // The message of the decoded word; a result that is no codeword has none.
  std::vector<std::uint8_t> message;
  bool hasMessage = false;
  if (options.showMessage && decoded) {
    const Code code{options.r, options.m};
    message.resize(static_cast<std::size_t>(ParametersOf(code).k));
    hasMessage = MessageOfWord(code, bits, message);
  }
  switch (options.format) {
    case DecodeFormat::Text:
      if (!decoded) {
        out += "undecodable";
      } else {
        AppendBits(bits, out);
        if (options.showMessage) {
          out += hasMessage ? " message " : " message none: not a codeword";
          if (hasMessage) {
            AppendBits(message, out);
          }
        }
        if (options.showErrors) {
          const std::size_t at = out.size();
          out += " corrected ";
          const std::size_t listed = out.size();
          appendCorrected(' ');
          if (out.size() == listed) {
            out.resize(at);
            out += " corrected none";
          }
        }
      }
      break;
    case DecodeFormat::Csv:
      AppendQuotedName(options, name, out);
      out += ',';
      AppendNumber(lineNumber, out);
      out += decoded ? ",decoded," : notCodeword ? ",not-a-codeword," : ",undecodable,";
      if (decoded) {
        AppendBits(bits, out);
      } else if (notCodeword) {
        AppendBits(decoder.LevelsWord(), out);
      }
      if (options.showErrors) {
        out += ',';
        if (decoded) {
          appendCorrected(' ');
        }
      }
      if (options.showMessage) {
        out += ',';
        if (hasMessage) {
          AppendBits(message, out);
        }
      }
      break;
    case DecodeFormat::Jsonl:
      out += "{\"file\":";
      AppendQuotedName(options, name, out);
      out += ",\"line\":";
      AppendNumber(lineNumber, out);
      if (decoded) {
        out += ",\"result\":\"decoded\",\"word\":\"";
        AppendBits(bits, out);
        out += '"';
        if (options.showErrors) {
          out += ",\"corrected\":[";
          appendCorrected(',');
          out += ']';
        }
        if (options.showMessage) {
          out += ",\"message\":";
          if (hasMessage) {
            out += '"';
            AppendBits(message, out);
            out += '"';
          } else {
            out += "null";
          }
        }
      } else if (notCodeword) {
        out += ",\"result\":\"not-a-codeword\",\"word\":\"";
        AppendBits(decoder.LevelsWord(), out);
        out += '"';
      } else {
        out += ",\"result\":\"undecodable\"";
      }
      out += '}';
      break;
  }
  out += '\n';
}

// The bound holds a word of bits with any grouping; a line of reals may need more only for
// digits that a double cannot hold.
constexpr const char* kLineTooLong =
    "the line is longer than 65536 bytes, 64 for each position of the longest word";

// Decodes the block's words, numbering its lines from firstLine (for the CSV and JSON rows),
// until its end, its first fault, or stop.
void DecodeBlock(const DecodeSettings& options, const std::string& name, std::size_t firstLine,
                 const Block& block, WordDecoder& decoder, std::uint8_t* received,
                 double* llrs, const std::atomic<bool>* stop, Results& results) {
  results.output.clear();
  results.startsInput = block.startsInput;
  results.lines = 0;
  results.faulty = false;
  const int positions = decoder.Positions();
  const char* at = block.text.get();
  const char* const end = at + block.size;
  InputFault fault;
  while (at < end) {
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
      return;
    }
    const auto* found = static_cast<const char*>(std::memchr(at, '\n', end - at));
    const char* lineEnd = found == nullptr ? end : found;
    const std::string_view line(at, static_cast<std::size_t>(lineEnd - at));
    at = lineEnd + (found == nullptr ? 0 : 1);
    ++results.lines;
    if (line.size() > kMaxLineBytes) {
      fault = InputFault{"", 0, static_cast<int>(kMaxLineBytes + 1), kLineTooLong};
    }
    if (line.size() <= kMaxLineBytes && IsBlankLine(line)) {
      continue;
    }
    if (line.size() > kMaxLineBytes ||
        !(options.llrInput ? ReadLlrs(line, positions, llrs, fault)
                           : ReadWord(line, positions, received, fault))) {
      results.faulty = true;
      results.fault = fault;
      results.fault.file = name;
      results.fault.line = static_cast<int>(results.lines);
      return;
    }
    if (options.llrInput) {
      for (int p = 0; p < positions; ++p) {
        received[p] = llr::HardBit(llrs[p]);
      }
    }
    const auto count = static_cast<std::size_t>(positions);
    const bool decoded =
        decoder.Decode(std::span(received, count),
                       options.llrInput ? std::span<const double>(llrs, count)
                                        : std::span<const double>());
    WriteResult(options, name, firstLine + results.lines - 1, received, decoder, decoded,
                results.output);
  }
}

// Writes a decoded block's results; false at its fault, or when the output fails. lineBase:
// the lines of its input before it, kept up to date.
bool WriteResults(const Results& results, std::size_t& lineBase, std::ostream& out,
                  InputFault& fault) {
  if (results.startsInput) {
    lineBase = 0;
  }
  errno = 0;  // so that a failed write's reason is its own
  out.write(results.output.data(), static_cast<std::streamsize>(results.output.size()));
  if (results.faulty) {
    fault = results.fault;
    fault.line += static_cast<int>(lineBase);
    return false;
  }
  if (!out) {
    fault = OutputFault(errno);
    return false;
  }
  lineBase += results.lines;
  return true;
}

// After the last block: false when the inputs ended because one could not be read.
bool ReadToTheEnd(const InputFault& readFault, InputFault& fault) {
  if (readFault.message.empty()) {
    return true;
  }
  fault = readFault;
  return false;
}

Block EmptyBlock(const InputBlocks& source) {
  Block block;
  block.text.reset(new char[source.BlockRoom()]);
  return block;
}

// One thread reads, decodes and writes each block in turn: no hand-offs.
bool DecodeOnThisThread(const DecodeSettings& options, const std::vector<NamedInput>& inputs,
                        InputBlocks& source, std::ostream& out, InputFault& fault) {
  WordDecoder decoder(options.decoder, Code{options.r, options.m});
  std::vector<std::uint8_t> received(static_cast<std::size_t>(decoder.Positions()));
  std::vector<double> llrs(received.size());
  Block block = EmptyBlock(source);
  Results results;
  std::size_t lineBase = 0;
  InputFault readFault;
  while (source.Next(block, readFault)) {
    DecodeBlock(options, inputs[block.input].name, block.startsInput ? 1 : lineBase + 1, block,
                decoder, received.data(), llrs.data(), nullptr, results);
    if (!WriteResults(results, lineBase, out, fault)) {
      return false;
    }
  }
  return ReadToTheEnd(readFault, fault);
}

// The workers read the blocks in turn, each into its own room (where it then splits and
// decodes them, the text still in its cache), and leave the results in a ring that this
// thread writes in order. A worker held up (by the machine's other work) delays only its own
// block. The ring bounds the memory: a block is read only when its place in the ring is free.
class Pipeline {
 public:
  Pipeline(const DecodeSettings& options, const std::vector<NamedInput>& inputs,
           InputBlocks& source, int threads)
      : options_(options),
        inputs_(inputs),
        source_(source),
        numbered_(options.format != DecodeFormat::Text),
        ring_(2 * static_cast<std::size_t>(threads) + 2) {
    for (int t = 0; t < threads; ++t) {
      workers_.emplace_back([this] { Work(); });
    }
  }
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;
  ~Pipeline() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    roomFreed_.notify_all();
    chainMoved_.notify_all();
    for (std::thread& worker : workers_) {
      worker.join();
    }
  }

  bool Run(std::ostream& out, InputFault& fault) {
    std::size_t lineBase = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      blockDone_.wait(lock, [&] { return NextDone() || (inputsEnded_ && ring_.Taken() == read_); });
      if (!NextDone()) {
        break;
      }
      Results& results = ring_.Next();
      lock.unlock();
      if (!WriteResults(results, lineBase, out, fault)) {
        return false;  // the destructor stops the workers
      }
      lock.lock();
      ring_.Release();
      roomFreed_.notify_one();
    }
    return ReadToTheEnd(readFault_, fault);
  }

 private:
  bool NextDone() const { return ring_.Taken() < read_ && ring_.NextDone(); }

  // The workers take turns at reading, each read short beside a block's decoding; one that
  // would sleep for its turn would, once woken, have kept the input unread for as long as it
  // takes to wake, so it first tries for a while.
  std::unique_lock<std::mutex> LockReading() {
    for (int tries = 0; tries < 4000; ++tries) {
      if (readMutex_.try_lock()) {
        return std::unique_lock(readMutex_, std::adopt_lock);
      }
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    }
    return std::unique_lock(readMutex_);
  }

  // Reads the next block into the worker's room; false at the end of the inputs or at stop.
  bool ReadNext(Block& block, std::size_t& index) {
    const std::unique_lock reading = LockReading();
    {
      std::unique_lock lock(mutex_);
      roomFreed_.wait(lock, [&] { return stop_ || inputsEnded_ || ring_.HasRoomFor(read_); });
      if (stop_ || inputsEnded_) {
        return false;
      }
    }
    InputFault readFault;
    const bool more = source_.Next(block, readFault);
    const std::lock_guard lock(mutex_);
    if (!more) {
      inputsEnded_ = true;
      readFault_ = readFault;
      blockDone_.notify_one();
      return false;
    }
    index = read_++;
    return true;
  }

  void Work() {
    WordDecoder decoder(options_.decoder, Code{options_.r, options_.m});
    std::vector<std::uint8_t> received(static_cast<std::size_t>(decoder.Positions()));
    std::vector<double> llrs(received.size());
    Block block = EmptyBlock(source_);
    // Its pages taken now, in parallel, and not by the first read, while the others wait.
    std::memset(block.text.get(), 0, source_.BlockRoom());
    std::size_t index = 0;
    while (ReadNext(block, index)) {
      std::size_t firstLine = 1;
      if (numbered_) {
        // The rows need the numbers of the lines: each block waits only for the one before it
        // to have counted its lines, which takes little beside decoding them.
        const std::size_t lines = CountLines({block.text.get(), block.size});
        std::unique_lock lock(mutex_);
        chainMoved_.wait(lock, [&] { return stop_ || chained_ == index; });
        if (stop_) {
          return;
        }
        firstLine = block.startsInput ? 1 : chainEnd_ + 1;
        chainEnd_ = firstLine - 1 + lines;
        ++chained_;
        lock.unlock();
        chainMoved_.notify_all();
      }
      Results& results = ring_.SlotOf(index);
      DecodeBlock(options_, inputs_[block.input].name, firstLine, block, decoder, received.data(),
                  llrs.data(),
                  &stop_, results);
      {
        const std::lock_guard lock(mutex_);
        ring_.MarkDone(index);
      }
      blockDone_.notify_one();
    }
  }

  const DecodeSettings& options_;
  const std::vector<NamedInput>& inputs_;
  InputBlocks& source_;
  const bool numbered_;
  InOrderRing<Results> ring_;  // the blocks read and not yet written
  std::vector<std::thread> workers_;

  std::mutex readMutex_;  // one worker reads at a time, the blocks in the input's order
  std::mutex mutex_;      // the rest
  std::condition_variable roomFreed_;   // for the reading worker: a block written
  std::condition_variable blockDone_;   // for this thread: a block decoded, or the end
  std::condition_variable chainMoved_;  // for the workers: a block's lines numbered
  std::atomic<bool> stop_{false};       // also read without the lock, line by line
  bool inputsEnded_ = false;
  InputFault readFault_;
  std::size_t read_ = 0;      // blocks read
  std::size_t chained_ = 0;   // blocks whose lines are numbered
  std::size_t chainEnd_ = 0;  // the number of the last line numbered, in its input
};

// The size of a block: enough words that a hand-off between threads costs little beside their
// decoding (about 128 at m = 10), yet few enough that the blocks spread over every thread, also
// for the slow decoder of the second type, and that a block stays in its thread's cache from
// its reading to its decoding.
std::size_t BlockBytes(const DecodeSettings& options) {
  if (options.blockBytes > 0) {
    return options.blockBytes;
  }
  const std::size_t words = options.decoder == DecoderKind::SecondType ? 16 : 128;
  const std::size_t lineBytes = (std::size_t{1} << options.m) + 1;
  return std::clamp(words * lineBytes, std::size_t{1} << 13, std::size_t{1} << 20);
}

}  // namespace

bool DecodeWords(const DecodeSettings& options, const std::vector<NamedInput>& inputs,
                 std::ostream& out, InputFault& fault) {
  const int threads = std::max(1, options.threads);
  if (options.format == DecodeFormat::Csv) {
    out << "file,line,result,word" << (options.showErrors ? ",corrected" : "")
        << (options.showMessage ? ",message" : "") << "\n";
  }
  InputBlocks source(inputs, BlockBytes(options));
  if (threads == 1) {
    return DecodeOnThisThread(options, inputs, source, out, fault);
  }
  Pipeline pipeline(options, inputs, source, threads);
  return pipeline.Run(out, fault);
}

CLI::App* AddDecodeCommand(CLI::App& app, DecodeOptions& options) {
  CLI::App* decode = app.add_subcommand("decode", "Decode the words of files or standard input");
  AddCodeOptions(*decode, options.code);
  decode->add_option("--decoder", options.decoder, kDecoderNames)->required();
  decode->add_option("--show", options.show,
                     "errors: add the positions corrected; message: the decoded message "
                     "(both: errors,message)")
      ->delimiter(',')
      // One argument an occurrence (a list with commas, or --show again): a word after it is a
      // file.
      ->allow_extra_args(false)
      ->check(CLI::IsMember({"errors", "message"}));
  decode->add_option("--input", options.input, "bits (default) or llr: n reals a line")
      ->check(CLI::IsMember({"bits", "llr"}));
  decode->add_option("--format", options.format, "text, csv or jsonl")
      ->check(CLI::IsMember({"text", "csv", "jsonl"}));
  decode->add_option("--threads", options.threads, "Threads (default: one per core)")
      ->check(CLI::Range(1, 4096));
  decode->add_option("files", options.files, "Files of words, one per line (- or none: stdin)");
  return decode;
}

int RunDecodeCommand(const DecodeOptions& options) {
  DecodeSettings settings;
  std::string fault;
  if (!ResolveCode(options.code, options.decoder, settings.r, settings.m, settings.decoder,
                   fault)) {
    return UsageFault(fault);
  }
  for (const std::string& shown : options.show) {
    settings.showErrors = settings.showErrors || shown == "errors";
    settings.showMessage = settings.showMessage || shown == "message";
  }
  settings.llrInput = options.input == "llr";
  settings.format = options.format == "csv"     ? DecodeFormat::Csv
                    : options.format == "jsonl" ? DecodeFormat::Jsonl
                                                : DecodeFormat::Text;
  settings.threads = options.threads > 0 ? options.threads : HardwareThreads();
  OpenedInputs opened;
  InputFault inputFault;
  if (!OpenInputs(options.files, opened, inputFault) ||
      !DecodeWords(settings, opened.inputs, std::cout, inputFault)) {
    // The results before the fault go out first, unless the fault is that they cannot.
    if (inputFault.file != "standard output") {
      OutputWritten();
    }
    return DataFault(inputFault);
  }
  return FinishOutput(kLabSuccess);
}

}  // namespace rmcodes
