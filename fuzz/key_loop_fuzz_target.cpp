// SPDX-License-Identifier: MIT
// The whole dialogue through the terminal port, in the key loop the tool runs: bytes, time
// passing, resizes and resumptions from the input, each redraw interrupting whatever key is
// half decoded. What must hold besides no fault: a wait for the rest of a key is never longer
// than the lone-Esc time, and a redraw writes no more than the screen holds.
//
// Input: byte 0 the width (1 to 200), byte 1 the height (0: it cannot be told, else 1 to 64);
// then events: 0xF0 w resizes to width w, 0xF1 t lets t milliseconds pass, 0xF2 resumes (a
// redraw at the same size), any other byte is typed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <streambuf>

#include "app/main_menu.h"
#include "console/console.h"
#include "console/terminal_port.h"

namespace {

void Check(bool holds) {
  if (!holds) {
    std::abort();
  }
}

// Output that is counted but not kept.
class CountingBuffer : public std::streambuf {
 public:
  std::size_t count = 0;

 protected:
  int_type overflow(int_type c) override {
    ++count;
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char*, std::streamsize n) override {
    count += static_cast<std::size_t>(n);
    return n;
  }
};

struct Script {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t at = 2;
  int width = 80;
  int rows = 0;
  std::int64_t now = 0;
  std::int64_t pause = 0;  // time that passes before the next event
  CountingBuffer* output = nullptr;
  bool redrawing = false;  // the last read asked for a redraw
  std::size_t countAtRedraw = 0;
};

Script& Of(void* context) {
  return *static_cast<Script*>(context);
}

// A screen of `rows` lines at `width` columns: each line its characters and a line end.
std::size_t ScreenBytes(int width, int rows) {
  const int shownRows = rows > 0 ? rows : rmcodes::kRedrawRowsUnknownHeight;
  return rmcodes::kClearScreen.size() +
         static_cast<std::size_t>(shownRows) * static_cast<std::size_t>(width + 1);
}

rmcodes::ByteReadResult ReadByte(void* context, int timeoutMs, std::uint8_t& byte) {
  Script& s = Of(context);
  Check(timeoutMs >= -1 && timeoutMs <= rmcodes::KeyDecoder::kLoneEscapeMs);
  if (s.redrawing) {
    Check(s.output->count - s.countAtRedraw <= ScreenBytes(s.width, s.rows));
    s.redrawing = false;
  }
  while (s.at + 1 < s.size && s.data[s.at] == 0xF1) {
    s.pause += s.data[s.at + 1];
    s.at += 2;
  }
  if (timeoutMs >= 0 && s.pause >= timeoutMs) {
    s.now += timeoutMs;
    s.pause -= timeoutMs;
    return rmcodes::ByteReadResult::Timeout;
  }
  s.now += s.pause;
  s.pause = 0;
  if (s.at >= s.size) {
    return rmcodes::ByteReadResult::End;
  }
  const std::uint8_t event = s.data[s.at++];
  if (event == 0xF0 || event == 0xF2) {
    if (event == 0xF0 && s.at < s.size) {
      s.width = 1 + s.data[s.at++] % 200;
    }
    s.redrawing = true;
    s.countAtRedraw = s.output->count;
    return rmcodes::ByteReadResult::Redraw;
  }
  byte = event;
  return rmcodes::ByteReadResult::Byte;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  CountingBuffer counted;
  std::ostream output(&counted);
  Script script;
  script.data = data;
  script.size = size;
  script.width = 1 + data[0] % 200;
  script.rows = data[1] % 65;
  script.output = &counted;
  rmcodes::TerminalPort port;
  port.context = &script;
  port.readByte = ReadByte;
  port.error = [](void*) { return 0; };
  port.width = [](void* context) { return Of(context).width; };
  port.rows = [](void* context) { return Of(context).rows; };
  port.nowMs = [](void* context) { return Of(context).now; };
  rmcodes::Console console(port, rmcodes::ByteOutput(output));
  rmcodes::RunMainLoop(console);
  return 0;
}
