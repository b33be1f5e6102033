// SPDX-License-Identifier: MIT
// Uses the codes library through its installed headers alone, and checks what it gets.
#include <rmcodes/rmcodes.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int failures = 0;

void Check(bool holds, const char* what) {
  if (!holds) {
    std::printf("FAILED: %s\n", what);
    ++failures;
  }
}

std::string Bits(const std::uint8_t* word, int size) {
  std::string text;
  for (int i = 0; i < size; ++i) {
    text += static_cast<char>('0' + word[i]);
  }
  return text;
}

std::vector<std::uint8_t> Word(const std::string& bits) {
  std::vector<std::uint8_t> word;
  for (const char c : bits) {
    word.push_back(static_cast<std::uint8_t>(c - '0'));
  }
  return word;
}

// The second-type decoding of a word, as the tool runs it: position by position over the
// pair table; empty when a position is undecided.
std::string DecodeSecondType(int m, const std::vector<std::uint8_t>& received) {
  rmcodes::PairDecisionTable table;
  if (!table.Create(1 << m)) {
    return "no memory";
  }
  rmcodes::FlatDecoder decoder(m, received, table);
  std::vector<std::uint8_t> decoded(received.size());
  if (!decoder.DecideWord(decoded)) {
    return "";
  }
  return Bits(decoded.data(), 1 << m);
}

}  // namespace

int main() {
  Check(rmcodes::Version() == RMCODES_VERSION_STRING,
        "the library linked is the version of its headers");
  rmcodes::PolynomialEvaluator evaluator;
  Check(evaluator.Evaluate(3, "v1+v2v3"), "v1+v2v3 is read");
  Check(Bits(evaluator.Result().data(), 8) == "00011110", "the truth vector of v1+v2v3");
  rmcodes::PolynomialOfVector polynomial;
  Check(polynomial.Compute(3, std::span(evaluator.Result()).first(8)) == "v1+v2v3", "and back");

  // RM(2,5) = [32,16,8], correcting 3 errors.
  rmcodes::ResetBinomialTable();
  const std::int32_t k = rmcodes::Binomial(5, 0) + rmcodes::Binomial(5, 1) + rmcodes::Binomial(5, 2);
  const std::int32_t d = 1 << (5 - 2);
  Check(k == 16 && d == 8 && rmcodes::CorrectableErrors(d) == 3, "RM(2,5) is [32,16,8], t = 3");
  const rmcodes::CodeParameters p = rmcodes::ParametersOf(rmcodes::Code{2, 5});
  Check(p.n == 32 && p.k == k && p.d == d && p.t == 3, "ParametersOf agrees");

  // The codeword v1v2 + v3 of RM(2,4) with one error at position 5.
  rmcodes::PolynomialEvaluator code;
  code.Evaluate(4, "v1v2+v3");
  const std::string sent = Bits(code.Result().data(), 16);
  std::vector<std::uint8_t> received = Word(sent);
  received[5] ^= 1;
  rmcodes::ReedDecoder reed;
  Check(reed.Decode(rmcodes::Code{2, 4}, received) && Bits(reed.Decoded().data(), 16) == sent,
        "Reed corrects one error in RM(2,4)");
  Check(DecodeSecondType(4, received) == sent, "the flat votes correct it too");

  // Two errors in RM(1,3), at distance 4 from two codewords: the vote ties.
  std::vector<std::uint8_t> tied = Word("11000000");
  Check(!reed.Decode(rmcodes::Code{1, 3}, tied), "a tied vote is reported, not decided");

  std::printf(failures == 0 ? "all checks passed\n" : "%d checks failed\n", failures);
  return failures == 0 ? 0 : 1;
}
