// The console's operating-system side in a web page: the page's terminal (xterm.js) in place
// of a POSIX terminal. Built with Emscripten and Asyncify, so that a wait for a key suspends
// the program while the page goes on; the page hands its keys, its width and its output
// sink to the module as the functions named below.
#include <emscripten.h>

#include "console/page_terminal.h"
#include "console/terminal.h"

// A byte the page has queued, without waiting: the byte, -1 when none, -2 after a resize.
EM_JS(int, PageTakeByte, (), { return Module.rmcodesTakeByte(); });

// Waits for a byte from the page: the byte, -1 after timeoutMs (negative: no limit), -2 when
// the terminal was resized.
EM_ASYNC_JS(int, PageWaitByte, (int timeoutMs),
            { return await Module.rmcodesWaitByte(timeoutMs); });

// The bytes are copied out of the heap at once: the terminal parses them later.
EM_JS(void, PageWrite, (const char* data, int size),
      { Module.rmcodesWrite(HEAPU8.slice(data, data + size)); });

EM_JS(int, PageColumns, (), { return Module.rmcodesColumns(); });

namespace rmcodes {

namespace {

constexpr int kNoByte = -1;
constexpr int kResized = -2;

}  // namespace

void WriteToPage(std::string_view bytes) {
  PageWrite(bytes.data(), static_cast<int>(bytes.size()));
}

Terminal::Terminal() = default;

Terminal::~Terminal() = default;

ByteReadResult Terminal::ReadByte(int timeoutMs, std::uint8_t& byte) {
  int got = PageTakeByte();
  if (got == kNoByte) {
    got = PageWaitByte(timeoutMs);
  }
  if (got == kResized) {
    return ByteReadResult::Redraw;
  }
  if (got == kNoByte) {
    return ByteReadResult::Timeout;
  }
  byte = static_cast<std::uint8_t>(got);
  return ByteReadResult::Byte;
}

int Terminal::Width() const {
  return PageColumns();
}

}  // namespace rmcodes
