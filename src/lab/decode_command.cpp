#include "lab/decode_command.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

namespace rmcodes {

namespace {

// Words per chunk: enough that the threads' start costs little beside the decoding; and per
// batch, the share a thread takes at a time.
constexpr std::size_t kChunkLines = 8192;
constexpr std::size_t kBatchLines = 64;

struct Line {
  int input = 0;
  int number = 0;  // 1-based in its input
  std::string text;
};

// The lines of one input, read in large blocks: far faster than a character at a time, which
// would cost as much as decoding a word. A line is kept to its first 64 KiB, far more than
// any word with its blanks, so that a chunk's memory stays bounded whatever the input.
constexpr std::size_t kMaxLineBytes = std::size_t{1} << 16;

class LineSource {
 public:
  explicit LineSource(std::istream& stream) : stream_(stream), block_(kBlockBytes) {}

  // False at the end of the input, or when it cannot be read (then Failed()).
  bool Next(std::string& line) {
    line.clear();
    bool cut = false;
    for (;;) {
      const char* start = block_.data() + begin_;
      const void* end = std::memchr(start, '\n', end_ - begin_);
      if (end != nullptr) {
        const std::size_t length = static_cast<const char*>(end) - start;
        if (!cut) {
          line.assign(start, std::min(length, kMaxLineBytes));
        }
        begin_ += length + 1;
        return true;
      }
      if (begin_ == 0 && end_ == block_.size()) {  // a whole block without a line end
        if (!cut) {
          line.assign(block_.data(), std::min(end_, kMaxLineBytes));
          cut = true;
        }
        end_ = 0;
      }
      if (!Refill()) {
        if (end_ > begin_ && !cut) {  // a last line without a line end
          line.assign(block_.data() + begin_, std::min(end_ - begin_, kMaxLineBytes));
          begin_ = end_;
          return true;
        }
        return cut;
      }
    }
  }
  bool Failed() const { return stream_.bad(); }

 private:
  static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

  bool Refill() {
    std::memmove(block_.data(), block_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    if (stream_.eof() || stream_.bad()) {
      return false;
    }
    stream_.read(block_.data() + end_, static_cast<std::streamsize>(block_.size() - end_));
    const auto got = static_cast<std::size_t>(stream_.gcount());
    end_ += got;
    return got > 0;
  }

  std::istream& stream_;
  std::vector<char> block_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

// One batch of a chunk: its results, and the first fault in it, if any.
struct Share {
  std::string output;
  bool faulty = false;
  std::size_t faultLine = 0;  // index into the chunk
  InputFault fault;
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

void WriteResult(const DecodeOptions& options, const NamedInput& input, const Line& line,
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
        out += std::to_string(p);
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
      AppendQuotedName(options, input.name, out);
      out += "," + std::to_string(line.number) + (decoded ? ",decoded," : ",undecodable,");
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
      AppendQuotedName(options, input.name, out);
      out += ",\"line\":" + std::to_string(line.number);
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

void DecodeShare(const DecodeOptions& options, const std::vector<NamedInput>& inputs,
                 const std::vector<Line>& lines, std::size_t begin, std::size_t end,
                 WordDecoder& decoder, Share& share) {
  std::vector<std::uint8_t> received(static_cast<std::size_t>(decoder.Positions()));
  for (std::size_t i = begin; i < end; ++i) {
    const Line& line = lines[i];
    InputFault fault;
    if (!ReadWord(line.text, decoder.Positions(), received.data(), fault)) {
      share.faulty = true;
      share.faultLine = i;
      share.fault = fault;
      share.fault.file = inputs[line.input].name;
      share.fault.line = line.number;
      return;
    }
    const bool decoded = decoder.Decode(received.data());
    WriteResult(options, inputs[line.input], line, received.data(), decoder, decoded, share.output);
  }
}

// Reads the next chunk of non-blank lines of the inputs; false when an input cannot be read.
class ChunkReader {
 public:
  explicit ChunkReader(const std::vector<NamedInput>& inputs) : inputs_(inputs) {}

  bool Read(std::vector<Line>& lines, std::size_t& count, InputFault& fault) {
    count = 0;
    while (count < lines.size() && input_ < inputs_.size()) {
      Line& line = lines[count];
      if (!source_) {
        source_ = std::make_unique<LineSource>(*inputs_[input_].stream);
      }
      if (!source_->Next(line.text)) {
        if (source_->Failed()) {
          fault = InputFault{inputs_[input_].name, 0, 0, "cannot be read"};
          return false;
        }
        ++input_;
        lineNumber_ = 0;
        source_.reset();
        continue;
      }
      ++lineNumber_;
      if (IsBlankLine(line.text)) {
        continue;
      }
      line.input = static_cast<int>(input_);
      line.number = lineNumber_;
      ++count;
    }
    return true;
  }

 private:
  const std::vector<NamedInput>& inputs_;
  std::size_t input_ = 0;
  int lineNumber_ = 0;
  std::unique_ptr<LineSource> source_;
};

}  // namespace

bool DecodeWords(const DecodeOptions& options, const std::vector<NamedInput>& inputs,
                 std::ostream& out, InputFault& fault) {
  const int threads = std::max(1, options.threads);
  std::vector<std::unique_ptr<WordDecoder>> decoders;
  for (int t = 0; t < threads; ++t) {
    decoders.push_back(std::make_unique<WordDecoder>(options.decoder, options.r, options.m));
  }
  if (options.format == DecodeFormat::Csv) {
    out << (options.showErrors ? "file,line,result,word,corrected\n" : "file,line,result,word\n");
  }
  // Two chunks: while the workers decode one, this thread reads the next.
  std::vector<Line> current(kChunkLines);
  std::vector<Line> next(kChunkLines);
  ChunkReader reader(inputs);
  std::size_t count = 0;
  if (!reader.Read(current, count, fault)) {
    return false;
  }
  // A chunk is cut into batches that the threads take in turn as they come free, so that a
  // thread held up (by the machine's other work) delays only its own batch; the batches'
  // outputs are written in the input's order.
  const std::size_t batchCount = (kChunkLines + kBatchLines - 1) / kBatchLines;
  std::vector<Share> batches(batchCount);
  while (count > 0) {
    const std::size_t used = (count + kBatchLines - 1) / kBatchLines;
    for (std::size_t b = 0; b < used; ++b) {
      batches[b].output.clear();  // its room is kept from chunk to chunk
      batches[b].faulty = false;
    }
    std::atomic<std::size_t> nextBatch{0};
    const auto work = [&](WordDecoder& decoder) {
      for (std::size_t b = nextBatch++; b < used; b = nextBatch++) {
        const std::size_t begin = b * kBatchLines;
        DecodeShare(options, inputs, current, begin, std::min(count, begin + kBatchLines),
                    decoder, batches[b]);
      }
    };
    std::vector<std::thread> workers;
    const std::size_t helpers = std::min<std::size_t>(threads, used);
    for (std::size_t t = 0; threads > 1 && t < helpers; ++t) {
      workers.emplace_back(work, std::ref(*decoders[t]));
    }
    if (threads == 1) {
      work(*decoders[0]);
    }
    std::size_t nextCount = 0;
    InputFault readFault;
    const bool read = reader.Read(next, nextCount, readFault);
    for (std::thread& worker : workers) {
      worker.join();
    }
    for (std::size_t b = 0; b < used; ++b) {
      out << batches[b].output;
      if (batches[b].faulty) {
        fault = batches[b].fault;
        return false;
      }
    }
    if (!out) {
      fault = InputFault{"standard output", 0, 0, "cannot be written"};
      return false;
    }
    if (!read) {
      fault = readFault;
      return false;
    }
    std::swap(current, next);
    count = nextCount;
  }
  return true;
}

}  // namespace rmcodes
