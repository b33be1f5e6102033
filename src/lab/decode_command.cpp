#include "lab/decode_command.h"

#include <algorithm>
#include <memory>
#include <thread>

namespace rmcodes {

namespace {

// Words per chunk: enough that the threads' start costs little beside the decoding.
constexpr int kChunkLines = 4096;

struct Line {
  int input = 0;
  int number = 0;  // 1-based in its input
  std::string text;
};

// One worker's share of a chunk: its results, and the first fault in it, if any.
struct Share {
  std::string output;
  bool faulty = false;
  std::size_t faultLine = 0;  // index into the chunk
  InputFault fault;
};

void WriteResult(const DecodeOptions& options, const NamedInput& input, const Line& line,
                 const std::uint8_t* received, const WordDecoder& decoder, bool decoded,
                 std::string& out) {
  const int positions = decoder.Positions();
  std::string word;
  std::string corrected;  // positions separated by blanks (text, CSV) or commas (JSON)
  if (decoded) {
    word.resize(static_cast<std::size_t>(positions));
    const char separator = options.format == DecodeFormat::Jsonl ? ',' : ' ';
    for (int p = 0; p < positions; ++p) {
      word[p] = static_cast<char>('0' + decoder.Decoded()[p]);
      if (options.showErrors && decoder.Decoded()[p] != received[p]) {
        if (!corrected.empty()) {
          corrected += separator;
        }
        corrected += std::to_string(p);
      }
    }
  }
  switch (options.format) {
    case DecodeFormat::Text:
      out += decoded ? word : "undecodable";
      if (decoded && options.showErrors) {
        out += corrected.empty() ? " corrected none" : " corrected " + corrected;
      }
      break;
    case DecodeFormat::Csv:
      // File names are quoted as CSV quotes a field.
      out += '"';
      for (const char c : input.name) {
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
      }
      out += "\"," + std::to_string(line.number) + (decoded ? ",decoded," : ",undecodable,") + word;
      if (options.showErrors) {
        out += "," + corrected;
      }
      break;
    case DecodeFormat::Jsonl: {
      std::string name;
      for (const char c : input.name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
          name += '\\';
          name += c;
        } else if (byte < 0x20) {
          static constexpr char kHex[] = "0123456789abcdef";
          name += "\\u00";
          name += kHex[byte >> 4];
          name += kHex[byte & 15];
        } else {
          name += c;
        }
      }
      out += "{\"file\":\"" + name + "\",\"line\":" + std::to_string(line.number);
      if (decoded) {
        out += ",\"result\":\"decoded\",\"word\":\"" + word + "\"";
        if (options.showErrors) {
          out += ",\"corrected\":[" + corrected + "]";
        }
      } else {
        out += ",\"result\":\"undecodable\"";
      }
      out += "}";
      break;
    }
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
  std::vector<Line> lines(kChunkLines);
  std::vector<Share> shares(static_cast<std::size_t>(threads));
  std::size_t input = 0;
  int lineNumber = 0;
  for (;;) {
    // Read a chunk of non-blank lines.
    std::size_t count = 0;
    while (count < lines.size() && input < inputs.size()) {
      Line& line = lines[count];
      if (!std::getline(*inputs[input].stream, line.text)) {
        if (inputs[input].stream->bad()) {
          fault = InputFault{inputs[input].name, 0, 0, "cannot be read"};
          return false;
        }
        ++input;
        lineNumber = 0;
        continue;
      }
      ++lineNumber;
      if (IsBlankLine(line.text)) {
        continue;
      }
      line.input = static_cast<int>(input);
      line.number = lineNumber;
      ++count;
    }
    if (count == 0) {
      return true;
    }
    // Contiguous shares, so that their outputs follow each other in the input's order.
    const int used = static_cast<int>(std::min<std::size_t>(threads, (count + 63) / 64));
    const std::size_t step = (count + used - 1) / used;
    std::vector<std::thread> workers;
    for (int t = 0; t < used; ++t) {
      shares[t] = Share{};
      const std::size_t begin = std::min(count, t * step);
      const std::size_t end = std::min(count, begin + step);
      if (t == used - 1) {
        DecodeShare(options, inputs, lines, begin, end, *decoders[t], shares[t]);
      } else {
        workers.emplace_back(DecodeShare, std::cref(options), std::cref(inputs), std::cref(lines),
                             begin, end, std::ref(*decoders[t]), std::ref(shares[t]));
      }
    }
    for (std::thread& worker : workers) {
      worker.join();
    }
    for (int t = 0; t < used; ++t) {
      out << shares[t].output;
      if (shares[t].faulty) {
        fault = shares[t].fault;
        return false;
      }
    }
    if (!out) {
      fault = InputFault{"standard output", 0, 0, "cannot be written"};
      return false;
    }
  }
}

}  // namespace rmcodes
