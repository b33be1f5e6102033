#include "lab/decode_command.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "lab/line_blocks.h"

namespace rmcodes {

namespace {

// A block of whole lines of one input, the share of the work a thread takes at a time, and
// what its decoding gave.
struct Block {
  std::unique_ptr<char[]> text;
  std::size_t size = 0;
  std::size_t input = 0;
  bool startsInput = false;  // its first line is line 1
  std::string output;        // its room is kept from block to block
  std::size_t lines = 0;     // read so far, blank ones included
  bool faulty = false;
  InputFault fault;  // its line counted from the block's first
  bool done = false;
};

// The inputs in turn, each read in blocks.
class InputBlocks {
 public:
  InputBlocks(const std::vector<NamedInput>& inputs, std::size_t blockBytes)
      : inputs_(inputs), blockBytes_(blockBytes) {}

  std::size_t BlockRoom() const { return kMaxLineBytes + blockBytes_; }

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
      if (reader_->Failed()) {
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

void AppendQuotedName(const DecodeOptions& options, const std::string& name, std::string& out) {
  out += '"';
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (options.format == DecodeFormat::Csv) {
      out += c == '"' ? std::string("\"\"") : std::string(1, c);  // as CSV quotes a field
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendBits(const std::uint8_t* bits, int positions, std::string& out) {
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(positions));
  char* to = out.data() + at;
  for (int p = 0; p < positions; ++p) {
    to[p] = static_cast<char>('0' + bits[p]);
  }
}

void AppendNumber(std::size_t number, std::string& out) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, end);
}

void WriteResult(const DecodeOptions& options, const std::string& name, std::size_t lineNumber,
                 const std::uint8_t* received, const WordDecoder& decoder, bool decoded,
                 std::string& out) {
  const int positions = decoder.Positions();
  const std::uint8_t* bits = decoder.Decoded();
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
  switch (options.format) {
    case DecodeFormat::Text:
      if (!decoded) {
        out += "undecodable";
      } else {
        AppendBits(bits, positions, out);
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
      out += decoded ? ",decoded," : ",undecodable,";
      if (decoded) {
        AppendBits(bits, positions, out);
      }
      if (options.showErrors) {
        out += ',';
        if (decoded) {
          appendCorrected(' ');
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
        AppendBits(bits, positions, out);
        out += '"';
        if (options.showErrors) {
          out += ",\"corrected\":[";
          appendCorrected(',');
          out += ']';
        }
      } else {
        out += ",\"result\":\"undecodable\"";
      }
      out += '}';
      break;
  }
  out += '\n';
}

// Decodes the block's words, numbering its lines from firstLine (for the CSV and JSON rows),
// until its end, its first fault, or stop.
void DecodeBlock(const DecodeOptions& options, const std::string& name, std::size_t firstLine,
                 WordDecoder& decoder, std::uint8_t* received, const std::atomic<bool>* stop,
                 Block& block) {
  block.output.clear();
  block.lines = 0;
  block.faulty = false;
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
    const std::string_view line(at, std::min<std::size_t>(lineEnd - at, kMaxLineBytes));
    at = lineEnd + (found == nullptr ? 0 : 1);
    ++block.lines;
    if (IsBlankLine(line)) {
      continue;
    }
    if (!ReadWord(line, positions, received, fault)) {
      block.faulty = true;
      block.fault = fault;
      block.fault.file = name;
      block.fault.line = static_cast<int>(block.lines);
      return;
    }
    const bool decoded = decoder.Decode(received);
    WriteResult(options, name, firstLine + block.lines - 1, received, decoder, decoded,
                block.output);
  }
}

// Writes a decoded block's results; false at its fault, or when the output fails. lineBase:
// the lines of its input before it, kept up to date.
bool WriteBlock(Block& block, std::size_t& lineBase, std::ostream& out, InputFault& fault) {
  if (block.startsInput) {
    lineBase = 0;
  }
  out.write(block.output.data(), static_cast<std::streamsize>(block.output.size()));
  if (block.faulty) {
    fault = block.fault;
    fault.line += static_cast<int>(lineBase);
    return false;
  }
  if (!out) {
    fault = InputFault{"standard output", 0, 0, "cannot be written"};
    return false;
  }
  lineBase += block.lines;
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

std::unique_ptr<char[]> BlockText(const InputBlocks& source) {
  return std::unique_ptr<char[]>(new char[source.BlockRoom()]);
}

// One thread reads, decodes and writes each block in turn: no hand-offs.
bool DecodeOnThisThread(const DecodeOptions& options, const std::vector<NamedInput>& inputs,
                        InputBlocks& source, std::ostream& out, InputFault& fault) {
  WordDecoder decoder(options.decoder, options.r, options.m);
  std::vector<std::uint8_t> received(static_cast<std::size_t>(decoder.Positions()));
  Block block;
  block.text = BlockText(source);
  std::size_t lineBase = 0;
  InputFault readFault;
  while (source.Next(block, readFault)) {
    DecodeBlock(options, inputs[block.input].name, block.startsInput ? 1 : lineBase + 1, decoder,
                received.data(), nullptr, block);
    if (!WriteBlock(block, lineBase, out, fault)) {
      return false;
    }
  }
  return ReadToTheEnd(readFault, fault);
}

// This thread reads the blocks into a ring and writes their results in order; the workers take
// the blocks in order as they come free, so that a worker held up (by the machine's other work)
// delays only its own block. The ring bounds the memory: a block's room is read into again
// only once its results are written.
class Pipeline {
 public:
  Pipeline(const DecodeOptions& options, const std::vector<NamedInput>& inputs, InputBlocks& source,
           int threads)
      : options_(options),
        inputs_(inputs),
        source_(source),
        numbered_(options.format != DecodeFormat::Text),
        blocks_(2 * static_cast<std::size_t>(threads) + 2) {
    for (Block& block : blocks_) {
      block.text = BlockText(source);
    }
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
    blockReady_.notify_all();
    chainMoved_.notify_all();
    for (std::thread& worker : workers_) {
      worker.join();
    }
  }

  bool Run(std::ostream& out, InputFault& fault) {
    std::size_t lineBase = 0;
    InputFault readFault;
    std::unique_lock lock(mutex_);
    for (;;) {
      blockDone_.wait(lock, [&] { return NextDone() || RoomToRead() || AllWritten(); });
      if (NextDone()) {
        Block& block = At(written_);
        lock.unlock();
        if (!WriteBlock(block, lineBase, out, fault)) {
          return false;  // the destructor stops the workers
        }
        lock.lock();
        block.done = false;
        ++written_;
      } else if (RoomToRead()) {
        Block& block = At(read_);
        lock.unlock();
        const bool more = source_.Next(block, readFault);
        lock.lock();
        if (more) {
          ++read_;
          blockReady_.notify_one();
        } else {
          inputsEnded_ = true;
          blockReady_.notify_all();
        }
      } else {
        break;
      }
    }
    return ReadToTheEnd(readFault, fault);
  }

 private:
  Block& At(std::size_t index) { return blocks_[index % blocks_.size()]; }
  bool NextDone() { return written_ < read_ && At(written_).done; }
  bool RoomToRead() const { return !inputsEnded_ && read_ < written_ + blocks_.size(); }
  bool AllWritten() const { return inputsEnded_ && written_ == read_; }

  void Work() {
    WordDecoder decoder(options_.decoder, options_.r, options_.m);
    std::vector<std::uint8_t> received(static_cast<std::size_t>(decoder.Positions()));
    for (;;) {
      std::unique_lock lock(mutex_);
      blockReady_.wait(lock, [&] { return stop_ || taken_ < read_ || inputsEnded_; });
      if (stop_ || taken_ == read_) {
        return;
      }
      const std::size_t index = taken_++;
      Block& block = At(index);
      lock.unlock();
      std::size_t firstLine = 1;
      if (numbered_) {
        // The rows need the numbers of the lines: each block waits only for the one before it
        // to have counted its lines, which takes little beside decoding them.
        const std::size_t lines = CountLines({block.text.get(), block.size});
        lock.lock();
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
      DecodeBlock(options_, inputs_[block.input].name, firstLine, decoder, received.data(), &stop_,
                  block);
      lock.lock();
      block.done = true;
      lock.unlock();
      blockDone_.notify_one();
    }
  }

  const DecodeOptions& options_;
  const std::vector<NamedInput>& inputs_;
  InputBlocks& source_;
  const bool numbered_;
  std::vector<Block> blocks_;
  std::vector<std::thread> workers_;

  std::mutex mutex_;
  std::condition_variable blockReady_;  // for the workers: a block read, or the end
  std::condition_variable blockDone_;   // for this thread: a block decoded
  std::condition_variable chainMoved_;  // for the workers: a block's lines numbered
  std::atomic<bool> stop_{false};       // also read without the lock, line by line
  bool inputsEnded_ = false;
  std::size_t read_ = 0;      // blocks read
  std::size_t taken_ = 0;     // blocks taken by a worker
  std::size_t written_ = 0;   // blocks written
  std::size_t chained_ = 0;   // blocks whose lines are numbered
  std::size_t chainEnd_ = 0;  // the number of the last line numbered, in its input
};

// The size of a read: on one thread large, to cost few calls; on several, enough words that a
// hand-off costs little beside their decoding, yet few enough that the slow second-type
// decoder's blocks spread over every thread.
std::size_t BlockBytes(const DecodeOptions& options, int threads) {
  if (options.blockBytes > 0) {
    return options.blockBytes;
  }
  constexpr std::size_t kOneThread = std::size_t{1} << 20;
  if (threads == 1) {
    return kOneThread;
  }
  const std::size_t words = options.decoder == DecoderKind::SecondType ? 32 : 256;
  const std::size_t lineBytes = (std::size_t{1} << options.m) + 1;
  return std::clamp(words * lineBytes, std::size_t{1} << 16, kOneThread);
}

}  // namespace

bool DecodeWords(const DecodeOptions& options, const std::vector<NamedInput>& inputs,
                 std::ostream& out, InputFault& fault) {
  const int threads = std::max(1, options.threads);
  if (options.format == DecodeFormat::Csv) {
    out << (options.showErrors ? "file,line,result,word,corrected\n" : "file,line,result,word\n");
  }
  InputBlocks source(inputs, BlockBytes(options, threads));
  if (threads == 1) {
    return DecodeOnThisThread(options, inputs, source, out, fault);
  }
  Pipeline pipeline(options, inputs, source, threads);
  return pipeline.Run(out, fault);
}

}  // namespace rmcodes
