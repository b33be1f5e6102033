// SPDX-License-Identifier: MIT
#include "console/key_decoder.h"

namespace rmcodes {

Key KeyDecoder::Finish(KeyKind kind) {
  state_ = State::Ground;
  length_ = 0;
  remaining_ = 0;
  return Key{kind, 0};
}

Key KeyDecoder::CutShort(KeyKind kind, std::uint8_t byte) {
  hasResumed_ = true;
  resumed_ = byte;
  return Finish(kind);
}

Key KeyDecoder::Resume() {
  if (!hasResumed_) {
    return {};
  }
  hasResumed_ = false;
  return Feed(resumed_);
}

Key KeyDecoder::FeedGround(std::uint8_t byte) {
  if (byte == 0x1B) {
    state_ = State::Escape;
    length_ = 1;
    return {};
  }
  if (byte == '\r' || byte == '\n') {
    return Key{KeyKind::Enter, 0};
  }
  if (byte == 0x7F || byte == 0x08) {
    return Key{KeyKind::Backspace, 0};
  }
  if (byte >= 0x20 && byte < 0x7F) {
    return Key{KeyKind::Printable, static_cast<char>(byte)};
  }
  // A non-ASCII character is ignored whole: its lead byte says how many bytes follow.
  if (byte >= 0xC2 && byte <= 0xDF) {
    remaining_ = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    remaining_ = 2;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    remaining_ = 3;
  }
  if (remaining_ > 0) {
    state_ = State::Utf8;
    return {};
  }
  return Key{KeyKind::Ignored, 0};
}

Key KeyDecoder::Feed(std::uint8_t byte) {
  // CR LF is one line end, whichever port the pair comes through.
  const bool lineFeedAfterReturn = afterCarriageReturn_ && byte == '\n';
  afterCarriageReturn_ = state_ == State::Ground && byte == '\r';
  if (lineFeedAfterReturn && state_ == State::Ground) {
    return {};
  }
  // A control byte never belongs to a key begun before it: it ends that key and is read
  // again as its own, so that a line end or a Backspace is never swallowed.
  const bool control = byte < 0x20 && byte != 0x1B;
  switch (state_) {
    case State::Ground:
      return FeedGround(byte);
    case State::Escape:
      if (byte == '[') {
        state_ = State::ControlSequence;
        ++length_;
        return {};
      }
      if (byte == 'O') {
        state_ = State::SingleShift;
        ++length_;
        return {};
      }
      if (byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X') {
        state_ = State::String;
        ++length_;
        return {};
      }
      if (byte == 0x1B) {
        // Esc pressed twice: the first one stands alone, the second may begin a sequence.
        length_ = 1;
        return Key{KeyKind::Escape, 0};
      }
      if (control) {
        return CutShort(KeyKind::Escape, byte);
      }
      return Finish(KeyKind::Ignored);  // Alt with a key
    case State::ControlSequence:
      if (control) {
        return CutShort(KeyKind::Ignored, byte);
      }
      if (byte == '[' && length_ == 2) {
        // The Linux console's F1..F5: ESC [ [ A .. ESC [ [ E.
        state_ = State::LinuxFunctionKey;
        return {};
      }
      if (byte == 'M' && length_ == 2) {
        state_ = State::MouseReport;
        remaining_ = 3;
        return {};
      }
      // Parameters and intermediates run up to a final byte in 0x40..0x7E, so that keys like
      // F5 (ESC [ 1 5 ~) or Ctrl+Right (ESC [ 1 ; 5 C) leave nothing behind.
      if (byte >= 0x40 && byte <= 0x7E) {
        return Finish(KeyKind::Ignored);
      }
      if (byte < 0x20 || byte > 0x3F || ++length_ >= kMaxSequenceLength) {
        return Finish(KeyKind::Ignored);
      }
      return {};
    case State::LinuxFunctionKey:
    case State::SingleShift:
      return control ? CutShort(KeyKind::Ignored, byte) : Finish(KeyKind::Ignored);
    case State::String:
      if (byte == 0x07) {
        return Finish(KeyKind::Ignored);
      }
      if (byte == 0x1B) {
        state_ = State::StringEscape;
        return {};
      }
      if (control) {
        return CutShort(KeyKind::Ignored, byte);
      }
      return {};
    case State::StringEscape:
      if (byte == '\\') {
        return Finish(KeyKind::Ignored);
      }
      if (control) {
        return CutShort(KeyKind::Ignored, byte);
      }
      // Any other Esc ends the string too, and begins a key of its own.
      Finish(KeyKind::Ignored);
      state_ = State::Escape;
      length_ = 1;
      return Feed(byte);
    case State::MouseReport:
      // The report's bytes are 32 plus a value, so a control byte is no part of it.
      if (control) {
        return CutShort(KeyKind::Ignored, byte);
      }
      return --remaining_ == 0 ? Finish(KeyKind::Ignored) : Key{};
    case State::Utf8:
      if (byte < 0x80 || byte > 0xBF) {
        // Not a continuation: the character is dropped and this byte begins the next key.
        Finish(KeyKind::Ignored);
        return Feed(byte);
      }
      if (--remaining_ == 0) {
        return Finish(KeyKind::Ignored);
      }
      return {};
  }
  return {};
}

Key KeyDecoder::Wait(int elapsedMs) {
  if (state_ == State::Ground || elapsedMs < kLoneEscapeMs) {
    return {};
  }
  return Finish(state_ == State::Escape ? KeyKind::Escape : KeyKind::Ignored);
}

}  // namespace rmcodes
