// SPDX-License-Identifier: MIT
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rmcodes {
namespace {

// Keys as letters: P<c> printable, E enter, B backspace, X esc, I ignored.
std::string Describe(const Key& key) {
  // A byte that only continues a sequence gives None and adds no letter, so the expected strings
  // list finished keys alone.
  switch (key.kind) {
    case KeyKind::Printable:
      return std::string("P") + key.character;
    case KeyKind::Enter:
      return "E";
    case KeyKind::Backspace:
      return "B";
    case KeyKind::Escape:
      return "X";
    case KeyKind::Ignored:
      return "I";
    case KeyKind::None:
      return "";
  }
  // Reached only for a value outside the enumeration; the question mark matches no expected
  // string, so the test would fail.
  return "?";
}

// Feeds the bytes in chunks of the given size; between chunks no time passes, and after the
// last one the decoder has waited long enough to settle a lone Esc.
std::string Decode(const std::string& bytes, std::size_t chunk) {
  KeyDecoder decoder;
  std::string keys;
  for (std::size_t start = 0; start < bytes.size(); start += chunk) {
    for (std::size_t i = start; i < std::min(bytes.size(), start + chunk); ++i) {
      keys += Describe(decoder.Feed(static_cast<std::uint8_t>(bytes[i])));
      // One byte can settle two keys while Feed returns one: a CR after Esc proves the Esc was
      // alone and is also Enter. Resume is asked after every byte for the other key.
      keys += Describe(decoder.Resume());
    }
    // No time has passed, so a sequence split between chunks must stay open here; an Esc settled
    // at this point would break every escape case fed byte by byte.
    keys += Describe(decoder.Wait(0));
  }
  keys += Describe(decoder.Wait(KeyDecoder::kLoneEscapeMs));
  EXPECT_FALSE(decoder.Pending());
  return keys;
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::string keys;
};

TEST(KeyDecoderTest, TurnsBytesIntoKeysWholeAndSplit) {
  const std::vector<DecodeCase> cases = {
      {"letters", "a1 ", "PaP1P "},
      {"enter as CR, as LF, and as CR LF", "\r.\n.\r\n", "EP.EP.E"},
      {"LF CR and CR CR are two line ends", "\n\r\r\r", "EEEE"},
      {"backspace as DEL and as BS", "\x7f\x08", "BB"},
      {"lone escape", "\x1b", "X"},
      {"cursor up",
       "\x1b[A"
       "a",
       "IPa"},
      {"F5 leaves no tilde",
       "\x1b[15~"
       "b",
       "IPb"},
      {"ctrl+right",
       "\x1b[1;5C"
       "c",
       "IPc"},
      {"F1 as single shift",
       "\x1bOP"
       "d",
       "IPd"},
      {"alt+x",
       "\x1bx"
       "e",
       "IPe"},
      {"two escapes", "\x1b\x1b", "XX"},
      {"two-byte character",
       "\xc3\xa9"
       "f",
       "IPf"},
      {"three-byte character",
       "\xe2\x82\xac"
       "g",
       "IPg"},
      {"four-byte character",
       "\xf0\x9f\x98\x80"
       "h",
       "IPh"},
      {"control character", "\x01\x04\t", "III"},
      {"stray continuation byte", "\x80", "I"},
      {"Linux console F1 and F5",
       "\x1b[[A"
       "a\x1b[[E"
       "b",
       "IPaIPb"},
      {"character cut short by ASCII",
       "\xe9"
       "12",
       "P1P2"},
      {"character cut short by a line end", "\xc3\n", "E"},
      {"escape then enter", "\x1b\r", "XE"},
      {"escape then ctrl+h", "\x1b\x08", "XB"},
      {"alt+backspace", "\x1b\x7f", "I"},
      {"sequence cut short by a line end", "\x1b[1\n", "IE"},
      {"single shift cut short by a line end", "\x1bO\r", "IE"},
      {"colour reply ended by BEL",
       "\x1b]11;rgb:ffff/ffff/ffff\x07"
       "a",
       "IPa"},
      {"colour reply ended by ST",
       "\x1b]11;rgb:0000/0000/0000\x1b\\"
       "b",
       "IPb"},
      {"DCS reply", "\x1bP1$r0m\x1b\\c", "IPc"},
      {"APC, PM and SOS strings", "\x1b_ab\x1b\\\x1b^cd\x07\x1bXef\x1b\\g", "IIIPg"},
      {"string ended by another escape sequence", "\x1b]0;t\x1b[Ah", "IPh"},
      {"string cut short by a line end", "\x1b]0;t\r", "IE"},
      {"clipboard string of 2000 bytes", "\x1b]52;c;" + std::string(2000, 'Q') + "\x07x", "IPx"},
      {"X10 mouse report", "\x1b[M !!z", "IPz"},
      {"X10 mouse report with bytes past ASCII", "\x1b[M\xe0\xff\x80y", "IPy"},
      {"X10 mouse report cut short by a line end", "\x1b[M \n", "IE"},
  };
  for (const auto& c : cases) {
    // Each case runs once as a single chunk and once byte by byte, and the keys must be the same.
    for (std::size_t chunk : {c.bytes.size(), std::size_t{1}}) {
      EXPECT_EQ(Decode(c.bytes, chunk), c.keys) << c.name << ", chunk " << chunk;
    }
  }
}

TEST(KeyDecoderTest, LoneEscapeIsToldByTime) {
  KeyDecoder decoder;
  EXPECT_EQ(decoder.Feed(0x1b).kind, KeyKind::None);
  // One millisecond short of the limit the Esc is still undecided, since a following byte could
  // make it a sequence.
  EXPECT_EQ(decoder.Wait(KeyDecoder::kLoneEscapeMs - 1).kind, KeyKind::None);
  EXPECT_TRUE(decoder.Pending());
  EXPECT_EQ(decoder.Wait(KeyDecoder::kLoneEscapeMs).kind, KeyKind::Escape);
  EXPECT_FALSE(decoder.Pending());
}

TEST(KeyDecoderTest, RunawaySequenceEndsAtTheCap) {
  KeyDecoder decoder;
  decoder.Feed(0x1b);
  decoder.Feed('[');
  // Counts the Esc and the bracket already fed. The bound of 100 in the loop stops the test if the
  // decoder never gives up.
  int fed = 2;
  Key key;
  while (key.kind == KeyKind::None && fed < 100) {
    key = decoder.Feed('1');
    ++fed;
  }
  EXPECT_EQ(key.kind, KeyKind::Ignored);
  EXPECT_LE(fed, KeyDecoder::kMaxSequenceLength + 1);
  // The decoder must have left the sequence, or this z would be taken as its final byte.
  EXPECT_EQ(decoder.Feed('z').character, 'z');
}

// A string of any length is swallowed whole; one never terminated ends with the wait.
TEST(KeyDecoderTest, StringsOfAnyLengthAreSwallowedWhole) {
  // The 100000 letters go far past the cap that ends a runaway sequence, so strings must not be
  // held to it. With no terminator the z belongs to the string as well, and the wait ends it as a
  // single ignored key.
  for (const std::string terminator : {"\x07", "\x1b\\", ""}) {
    KeyDecoder decoder;
    std::string keys;
    for (char c : "\x1b]52;c;" + std::string(100000, 'A') + terminator + "z") {
      keys += Describe(decoder.Feed(static_cast<std::uint8_t>(c)));
    }
    keys += Describe(decoder.Wait(KeyDecoder::kLoneEscapeMs));
    EXPECT_EQ(keys, terminator.empty() ? "I" : "IPz") << "terminator of " << terminator.size();
    EXPECT_FALSE(decoder.Pending());
    // However the string ended, the next byte is an ordinary key again.
    EXPECT_EQ(decoder.Feed('y').character, 'y');
  }
}

}  // namespace
}  // namespace rmcodes
