// SPDX-License-Identifier: MIT
// The console's operating-system side in a web page: the page's terminal (xterm.js) in place
// of a POSIX terminal. Built with Emscripten and Asyncify, so that a wait for a key suspends
// the program while the page goes on; the page hands its keys, its width, its output sink and
// its status line to the module as the functions named below.
#include <emscripten.h>

#include "console/page_terminal.h"
#include "console/terminal.h"

// Tells the page the codes that stand for what is not a byte (see kNoByte below); this file
// is the one place they are defined.
EM_JS(void, PageStart, (int noByte, int resized, int loneEscape),
      { Module.rmcodesStart({noByte : noByte, resized : resized, loneEscape : loneEscape}); });

// A byte the page has queued, without waiting: the byte or one of the codes.
EM_JS(int, PageTakeByte, (), { return Module.rmcodesTakeByte(); });

// Waits for a byte from the page, at most timeoutMs (negative: no limit): the byte or a code.
EM_ASYNC_JS(int, PageWaitByte, (int timeoutMs),
            { return await Module.rmcodesWaitByte(timeoutMs); });

// The bytes are copied out of the heap at once: the terminal parses them later.
EM_JS(void, PageWrite, (const char* data, int size),
      { Module.rmcodesWrite(HEAPU8.slice(data, data + size)); });

EM_JS(void, PageNote, (const char* data, int size),
      { Module.rmcodesNote(new TextDecoder().decode(HEAPU8.slice(data, data + size))); });

EM_JS(int, PageColumns, (), { return Module.rmcodesColumns(); });

namespace rmcodes {

namespace {

// What the page hands over in place of a byte.
constexpr int kNoByte = -1;      // nothing queued, or the wait ran out
constexpr int kResized = -2;     // the terminal changed size
constexpr int kLoneEscape = -3;  // follows an Esc that was a key of its own, not a sequence

}  // namespace

void ShowPageNote(std::string_view note) {
  PageNote(note.data(), static_cast<int>(note.size()));
}

void WriteToPage(std::string_view bytes) {
  PageWrite(bytes.data(), static_cast<int>(bytes.size()));
}

Terminal::Terminal() {
  PageStart(kNoByte, kResized, kLoneEscape);
}

Terminal::~Terminal() = default;

ByteReadResult Terminal::ReadByte(int timeoutMs, std::uint8_t& byte) {
  for (;;) {
    int got = PageTakeByte();
    if (got == kNoByte) {
      got = PageWaitByte(timeoutMs);
    }
    if (got == kResized) {
      return ByteReadResult::Redraw;
    }
    if (got == kLoneEscape) {
      // The page knows the Esc stood alone, so the wait that would tell is over at once.
      // Without an Esc pending there is no such wait; the mark then means nothing.
      if (timeoutMs < 0) {
        continue;
      }
      return ByteReadResult::LoneEscape;
    }
    if (got == kNoByte) {
      return ByteReadResult::Timeout;
    }
    byte = static_cast<std::uint8_t>(got);
    return ByteReadResult::Byte;
  }
}

int Terminal::Width() const {
  return PageColumns();
}

}  // namespace rmcodes
