// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace rmcodes {

enum class KeyKind { None, Printable, Enter, Backspace, Escape, Ignored };

struct Key {
  KeyKind kind = KeyKind::None;
  char character = 0;  // set for Printable only
};

// Turns the bytes a terminal sends into keys. It owns no file descriptor and never sleeps:
// the caller reports how long it waited without a byte, so a lone Esc is told from the start
// of an escape sequence by time, as terminal libraries do. The same decoder reads a stream,
// where no time passes between bytes and the end of the input settles a lone Esc.
class KeyDecoder {
 public:
  // Long enough for the bytes of one key sent over a slow remote link.
  static constexpr int kLoneEscapeMs = 100;
  static constexpr int kMaxSequenceLength = 32;
  // A terminal's string (a colour reply, a clipboard string of any length) has no cap: it is
  // swallowed whole and nothing of it is kept. One whose terminator never comes ends after the
  // lone-Esc wait, like any key begun, or at a control byte.

  // One byte arrived. Returns the key it completes, or a key of kind None.
  Key Feed(std::uint8_t byte);
  // A byte that cut a key short is a key of its own: after each Feed, the key it makes, if
  // any (kind None otherwise).
  Key Resume();
  // No byte arrived for elapsedMs since the last one.
  Key Wait(int elapsedMs);
  // True while a key is begun but not complete, so the caller should wait with a timeout.
  bool Pending() const { return state_ != State::Ground; }

 private:
  enum class State {
    Ground,
    Escape,
    ControlSequence,
    LinuxFunctionKey,
    SingleShift,
    Utf8,
    String,        // OSC, DCS, APC, PM or SOS: up to BEL or to ST, which is Esc and a backslash
    StringEscape,  // an Esc inside a string, perhaps the start of ST
    MouseReport,   // X10: ESC [ M and three bytes of any value
  };

  Key FeedGround(std::uint8_t byte);
  Key Finish(KeyKind kind);
  // Ends the key begun with `kind` and keeps the byte to be read again as a key of its own.
  Key CutShort(KeyKind kind, std::uint8_t byte);

  State state_ = State::Ground;
  int length_ = 0;     // bytes of the current escape sequence
  int remaining_ = 0;  // bytes still due for a UTF-8 character or a mouse report
  bool afterCarriageReturn_ = false;
  bool hasResumed_ = false;
  std::uint8_t resumed_ = 0;
};

}  // namespace rmcodes
