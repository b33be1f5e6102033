// SPDX-License-Identifier: MIT
// The extension module rmcodes._rmcodes: the codes library over numpy arrays. Every argument is
// checked here before it reaches the library, whose preconditions abort: a Python caller gets
// a TypeError for a wrong type or shape and a ValueError for bad data instead.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "batch_decode.h"
#include "bit_arrays.h"
#include "rmcodes/algebra/code_matrices.h"
#include "rmcodes/algebra/weight_distribution.h"
#include "rmcodes/base/contract.h"
#include "rmcodes/boolean/monomial_term.h"
#include "rmcodes/boolean/polynomial_evaluation.h"
#include "rmcodes/boolean/polynomial_of_vector.h"
#include "rmcodes/boolean/polynomial_text.h"
#include "rmcodes/decoding/trace_json.h"
#include "rmcodes/decoding/word_decoder.h"
#include "rmcodes/params/binomial_table.h"
#include "rmcodes/params/code.h"
#include "rmcodes/params/code_parameters.h"
#include "rmcodes/reed/reed_decoder.h"
#include "rmcodes/sim/rm_encoder.h"
#include "rmcodes/soft/soft_trace.h"
#include "simulation_rows.h"

namespace py = pybind11;

namespace rmcodes::python {

namespace {

// Writes a code the way the error texts and both __repr__ methods show it: r = 2, m = 5 gives
// "RM(2,5)", with no blank after the comma.
std::string CodeText(Code code) {
  return "RM(" + std::to_string(code.r) + "," + std::to_string(code.m) + ")";
}

// The gate for each Code that Python builds: the constructor of RM and its unpickling both come
// through here, and r and m are read-only afterwards. The functions below therefore take a Code to
// satisfy IsCode and check only their own narrower limits.
Code CheckedCode(int r, int m) {
  const Code code{r, m};
  if (!IsCode(code)) {
    throw py::value_error(CodeText(code) + " is no code: 0 <= r <= m <= " +
                          std::to_string(kMaxVariables) + " is needed");
  }
  return code;
}

// The words of a code that a program holds in arrays: the decoders' and the encoder's range.
void CheckWordLength(Code code, const char* what) {
  // This bound is RmEncoder's, not the kMaxVariables of CheckedCode. A code may be valid, and give
  // its n, k, d and t, yet be too long for arrays: RM(1,20) can be constructed but not encoded.
  // Call this before sizing an array by 2^m.
  if (code.m > RmEncoder::kMaxVariables) {
    throw py::value_error(CodeText(code) + ": " + what + " is for words of 2^m bits, m <= " +
                          std::to_string(RmEncoder::kMaxVariables));
  }
}

// Turns a decoder's name into its kind in two steps with separate errors: a name that cannot be
// read, then a name that is read but does not take this code. "hadamard" with RM(2,5) passes the
// first step and fails the second, because that decoder is for r = 1.
DecoderKind CheckedDecoder(Code code, const std::string& name) {
  // Only a starting value: DecoderFromName writes the kind named, and a name it refuses throws
  // before this one is used.
  DecoderKind decoder = DecoderKind::Reed;
  if (!DecoderFromName(name, decoder)) {
    throw py::value_error("decoder: '" + name + "' is none of " + kDecoderNames);
  }
  // An empty text means the decoder takes the code; otherwise the text is the reason, and it goes
  // into the error after the code's name.
  const std::string_view range = DecoderRangeFault(decoder, code);
  if (!range.empty()) {
    throw py::value_error(CodeText(code) + ": " + std::string(range));
  }
  return decoder;
}

// What decode returns: the arrays, and the messages worked out when first asked for.
struct DecodeResult {
  Code code;
  py::array_t<std::uint8_t> codewords;
  py::array_t<bool> ok;
  // None marks messages not yet worked out. The Messages function tests for it and then stores the
  // array here, so a caller who reads only codewords and ok does not pay for them.
  py::object messages = py::none();
};

// Maps messages of shape [..., k] to codewords of shape [..., 2^m], keeping the leading axes. For
// RM(2,5), an input of shape (3, 4, 16) gives a result of shape (3, 4, 32).
py::array_t<std::uint8_t> Encode(Code code, const py::handle& messages) {
  CheckWordLength(code, "encode");
  const std::int64_t k = ParametersOf(code).k;
  const BitBatch batch = ReadBitBatch(messages, k, "messages");
  py::array_t<std::uint8_t> codewords = NewBitArray(batch.leading, std::int64_t{1} << code.m);
  // The raw pointer is taken while the interpreter's lock is still held, because mutable_data
  // looks into a Python object. The block below then works on plain memory.
  std::uint8_t* out = codewords.mutable_data();
  {
    // The lock is given up for this block only. Its end takes the lock back, which must happen
    // before codewords, a Python object, is returned.
    py::gil_scoped_release released;
    EncodeBatch(code, batch.Data(), batch.count, out);
  }
  return codewords;
}

// Decodes a batch as read, bits or LLRs: the result's arrays in the batch's shape, the words
// decoded without the interpreter's lock, and a fault named as the batch's reader names it.
template <typename Batch, typename Entry>
DecodeResult DecodeRead(Code code, DecoderKind decoder, const Batch& batch, const Entry* words,
                        std::optional<int> threads,
                        py::value_error (*fault)(const Batch&, std::int64_t, const char*),
                        const char* name) {
  // For a batch with leading axes (3, 4) and words of 32 positions, codewords gets the shape (3,
  // 4, 32) and ok the shape (3, 4). A single word has no leading axes, so its ok is an array of no
  // dimensions holding one entry. The messages stay None.
  DecodeResult result{code, NewBitArray(batch.leading, batch.length),
                      py::array_t<bool>(batch.leading)};
  std::uint8_t* codewords = result.codewords.mutable_data();
  bool* ok = result.ok.mutable_data();
  // The caller's thread count wins; without one, BatchThreads picks a number from the count of
  // words in the batch.
  const int used = threads.value_or(BatchThreads(batch.count));
  // Stays negative when every entry was good; otherwise DecodeBatch returns an index, which the
  // fault function turns into the message that names the place.
  std::int64_t bad = -1;
  {
    // Nothing in this block may touch a Python object. The words pointer must stay valid
    // throughout: batch belongs to the caller, Decode, and lives until this function has returned.
    py::gil_scoped_release released;
    bad = DecodeBatch(decoder, code, words, batch.count, used, codewords, ok);
  }
  // The exception is built here, after the block, because making it needs the interpreter's lock
  // again. The arrays filled so far are dropped with result, so a bad entry gives the caller no
  // partial answer.
  if (bad >= 0) {
    throw fault(batch, bad, name);
  }
  return result;
}

// Checks the code, the decoder and the threads before looking at the words, then picks the reader
// by the kind of array. Both branches end in DecodeRead, each with the fault function and the
// argument name that suit its entries.
DecodeResult Decode(Code code, const py::handle& words, const std::string& decoderName,
                    std::optional<int> threads) {
  CheckWordLength(code, "decode");
  const DecoderKind decoder = CheckedDecoder(code, decoderName);
  if (threads && (*threads < 1 || *threads > 4096)) {
    throw py::value_error("threads: " + std::to_string(*threads) + " is not in 1..4096");
  }
  const std::int64_t n = std::int64_t{1} << code.m;
  // The array's type, not the decoder's name, decides how the input is read: real numbers are LLRs
  // and anything else goes to the reader of bits. A hard decoder may thus be given LLRs and a soft
  // decoder bits.
  if (IsRealArray(words)) {
    const LlrBatch batch = ReadLlrBatch(words, n, "llrs");
    return DecodeRead(code, decoder, batch, batch.array.data(), threads, LlrFault, "llrs");
  }
  // Each word is checked as it is decoded, while it is in the cache.
  const BitBatch batch = ReadBitBatch(words, n, "words", false);
  return DecodeRead(code, decoder, batch, batch.Data(), threads, BitFault, "words");
}

// The getter behind DecodeResult.messages. The first call works the array out from codewords and
// ok and stores it; later calls return that same object. Changing codewords afterwards does not
// change the stored messages.
py::object Messages(DecodeResult& result) {
  if (result.messages.is_none()) {
    // The leading axes are read back from ok, whose shape is exactly the batch's shape without the
    // positions. The new array puts k entries where codewords has n.
    std::vector<py::ssize_t> leading(result.ok.shape(), result.ok.shape() + result.ok.ndim());
    py::array_t<std::uint8_t> messages = NewBitArray(leading, ParametersOf(result.code).k);
    std::uint8_t* out = messages.mutable_data();
    const std::uint8_t* codewords = result.codewords.data();
    const bool* ok = result.ok.data();
    // For an ok array without dimensions the size is 1, so a single word is handled like a batch
    // of one.
    const std::int64_t count = result.ok.size();
    {
      py::gil_scoped_release released;
      MessagesOf(result.code, codewords, ok, count, out);
    }
    // Stored only once the array is filled and the lock is held again, so a reader never gets an
    // array still being written.
    result.messages = messages;
  }
  return result.messages;
}

// Copies a library matrix into a new numpy array of the same rows and columns. The copy is flat,
// so matrix.bits has to hold its entries row after row, as the array does. A matrix without rows
// gives an array of shape (0, columns), which is what the parity check of RM(m, m) needs.
py::array_t<std::uint8_t> MatrixArray(const CodeMatrix& matrix) {
  py::array_t<std::uint8_t> array(
      {static_cast<py::ssize_t>(matrix.Rows()), static_cast<py::ssize_t>(matrix.columns)});
  std::copy(matrix.bits.begin(), matrix.bits.end(), array.mutable_data());
  return array;
}

py::array_t<std::uint8_t> Generator(Code code) {
  CheckWordLength(code, "generator_matrix");
  return MatrixArray(GeneratorMatrix(code));
}

py::array_t<std::uint8_t> ParityCheck(Code code) {
  CheckWordLength(code, "parity_check_matrix");
  return MatrixArray(ParityCheckMatrix(code));
}

// The positions come back as a Python list of ints, not as an array: pybind11/stl.h converts the
// vector when the call returns.
std::vector<std::uint32_t> InformationSet(Code code) {
  CheckWordLength(code, "information_set");
  return InformationPositions(code);
}

// The weight distribution by the method named (None: the first that reaches the code), as
// rmcodes-lab weights gives it: the weights of nonzero count, each an exact Python int.
py::tuple Weights(Code code, const std::optional<std::string>& name, std::optional<int> threads) {
  CheckWordLength(code, "weight_distribution");
  if (threads && (*threads < 1 || *threads > 4096)) {
    throw py::value_error("threads: " + std::to_string(*threads) + " is not in 1..4096");
  }
  // Only a starting value. Each way through the chain below either throws or leaves in method the
  // one to run, and its name is also returned to the caller.
  WeightMethod method = WeightMethod::ClosedForm;
  // Three cases. Without a name, the library chooses a method or the error gives its reasons. A
  // name that cannot be read is refused with the list of names. A name that is read must still
  // reach this code, and reach holds the reason when it does not.
  if (!name) {
    if (!ChooseWeightMethod(code, method)) {
      throw py::value_error(CodeText(code) + ": no method here reaches its weight distribution (" +
                            NoWeightMethodReach(code) + ")");
    }
  } else if (!WeightMethodFromName(*name, method)) {
    throw py::value_error("method: '" + *name +
                          "' is none of closed-form, dual-closed-form, split, dual-split, "
                          "enumeration, dual-enumeration");
  } else if (const std::string reach = WeightMethodReach(code, method); !reach.empty()) {
    throw py::value_error("method " + *name + " cannot reach " + CodeText(code) + ": " + reach);
  }
  // hardware_concurrency may return 0 when the number of cores is unknown, so at least one thread
  // is used.
  const int used =
      threads.value_or(static_cast<int>(std::max(1U, std::thread::hardware_concurrency())));
  WeightDistribution distribution;
  {
    // ComputeWeightDistribution may run for long, so other Python threads go on meanwhile. The
    // dict is built only after this block, with the lock held again.
    py::gil_scoped_release released;
    distribution = ComputeWeightDistribution(code, method, used, {});
  }
  py::dict counts;
  // The index in counts is the weight itself. For RM(1,3) the entries that are not zero stand at
  // 0, 4 and 8 and give {0: 1, 4: 14, 8: 1}; the other weights are left out.
  for (std::size_t w = 0; w < distribution.counts.size(); ++w) {
    const std::string digits = distribution.counts[w].ToString();
    if (digits != "0") {
      // The count travels as decimal digits because it may be larger than any built-in integer
      // type. PyLong_FromString returns a new reference, which reinterpret_steal takes over;
      // borrowing it instead would leak one int for each weight.
      counts[py::int_(w)] =
          py::reinterpret_steal<py::int_>(PyLong_FromString(digits.c_str(), nullptr, 10));
    }
  }
  return py::make_tuple(counts, std::string(WeightMethodName(method)));
}

// Checks the text first and evaluates it second. CheckPolynomial leaves the checked text in
// compact, or the column and reason in fault, and the evaluator is given compact rather than the
// caller's text.
py::array_t<std::uint8_t> PolynomialToVector(const std::string& text, int m) {
  if (m < 0 || m > PolynomialEvaluator::kMaxVariables) {
    throw py::value_error("m: " + std::to_string(m) + " is not in 0.." +
                          std::to_string(PolynomialEvaluator::kMaxVariables));
  }
  std::string compact;
  TextFault fault{"polynomial", 0, 0, ""};
  if (!CheckPolynomial(text, m, compact, fault)) {
    throw py::value_error("polynomial, column " + std::to_string(fault.column) + ": " +
                          fault.message);
  }
  PolynomialEvaluator evaluator;
  evaluator.Evaluate(m, compact);  // the grammar checked leaves no bad term
  py::array_t<std::uint8_t> vector(py::ssize_t{1} << m);
  // The result is copied out of the evaluator, a local object that ends with this call. The
  // array's size, 2^m, sets how much is copied: 8 entries for m = 3.
  std::copy_n(evaluator.Result().data(), vector.size(), vector.mutable_data());
  return vector;
}

std::string VectorToPolynomial(const py::handle& bits) {
  // ReadVectorArgument sets m from the length of the input, so the caller never passes it: 8 bits
  // give m = 3.
  int m = 0;
  const std::vector<std::uint8_t> vector =
      ReadVectorArgument(bits, PolynomialOfVector::kMaxVariables, m, "bits");
  PolynomialOfVector polynomial;
  return polynomial.Compute(m, vector);
}

using CodeRow = std::tuple<int, int, std::int64_t, std::int64_t, std::int64_t, std::int64_t>;

// One row (r, m, n, k, d, t) for each r from 0 to m, in that order, so m = 5 gives six rows and
// the one for r = 2 is (2, 5, 32, 16, 8, 3).
std::vector<CodeRow> Parameters(int m) {
  if (m < 0 || m > kMaxVariables) {
    throw py::value_error("m: " + std::to_string(m) + " is not in 0.." +
                          std::to_string(kMaxVariables));
  }
  std::vector<CodeRow> rows;
  for (int r = 0; r <= m; ++r) {
    const CodeParameters p = ParametersOf(Code{r, m});
    rows.emplace_back(r, m, p.n, p.k, p.d, p.t);
  }
  return rows;
}

// Returns the first codes that SearchCodes finds for t, in the library's order, as rows laid out
// like those of Parameters. No limit means the whole list.
std::vector<CodeRow> Search(std::int32_t t, std::optional<int> limit) {
  if (limit && *limit < 0) {
    throw py::value_error("limit: " + std::to_string(*limit) + " is negative");
  }
  auto list = std::make_unique<CodeList>();
  SearchCodes(t, *list);
  std::vector<CodeRow> rows;
  // A limit above the number found is cut to that number, so the loop stays inside the filled
  // entries. A limit of 0 gives an empty list.
  const int count = limit ? std::min(*limit, list->count) : list->count;
  for (int i = 0; i < count; ++i) {
    const CodeEntry& e = list->entries[i];
    rows.emplace_back(e.r, e.m, std::int64_t{1} << e.m, e.k, e.d, e.t);
  }
  return rows;
}

// The bound on m is the Hadamard decoder's, not the one for polynomials, although the same reader
// takes the vector.
std::string WalshText(const py::handle& bits) {
  int m = 0;
  const std::vector<std::uint8_t> vector =
      ReadVectorArgument(bits, HadamardDecoder::kMaxVariables, m, "bits");
  return WalshJson(m, vector);
}

// Decodes one word with the decoder named and returns its steps as JSON text. The hard decoders
// each have their own trace function; the soft ones share TraceSoft.
std::string TraceText(const py::handle& word, Code code, const std::string& decoderName,
                      bool checkSums) {
  const DecoderKind decoder = CheckedDecoder(code, decoderName);
  // Refused rather than ignored, since only the Reed trace below receives the flag.
  if (checkSums && decoder != DecoderKind::Reed) {
    throw py::value_error("check_sums lists the check sums of the reed decoder");
  }
  const std::vector<std::uint8_t> received =
      ReadWordArgument(word, std::int64_t{1} << code.m, "word");
  // The second-type and Hadamard traces are given m alone: their decoders are for one order each,
  // r = 2 and r = 1, which CheckedDecoder has already held the code to. Other kinds leave the
  // switch for the soft case below.
  switch (decoder) {
    case DecoderKind::Reed:
      return ReedTraceJson(code, received, checkSums);
    case DecoderKind::SecondType: {
      std::string json = SecondTypeTraceJson(code.m, received);
      if (json.empty()) {
        throw std::bad_alloc();  // the pair table found no memory
      }
      return json;
    }
    case DecoderKind::Hadamard:
      return HadamardTraceJson(code.m, received);
    default:
      break;
  }
  // A soft decoder traces the bits as LLRs of +1 and -1, as rmcodes-lab trace does.
  if (SoftChoice choice; SoftChoiceOf(decoder, choice)) {
    std::vector<double> llrs(received.size());
    for (std::size_t j = 0; j < received.size(); ++j) {
      // A positive LLR means that 0 is the likelier bit, hence the signs: the bits 0, 1, 1 become
      // 1.0, -1.0, -1.0. All have the same size, so no position counts as more reliable than
      // another.
      llrs[j] = received[j] != 0 ? -1.0 : 1.0;
    }
    return SoftTraceJson(TraceSoft(choice, code, llrs));
  }
  return "";
}

// Python shows this text as the help of RM. The limits in it are written by hand and do not follow
// the constants in the code, so a change to kMaxVariables has to be made here too.
constexpr const char* kRmDoc = R"(The Reed-Muller code RM(r, m), 0 <= r <= m <= 30.

Its words are the truth vectors of the Boolean polynomials of degree at most r in the
variables v1..vm: n = 2^m positions, position j giving vi the value of bit (m - i) of j.

Attributes: r, m; n (length), k (dimension), d = 2^(m - r) (minimum distance),
t = (d - 1) // 2 (errors corrected); monomials, the terms of a message in order.

Words are numpy arrays of uint8 bits (0 or 1; bool arrays are taken too), the last axis
holding the positions and any leading axes holding words: encode and decode work on a whole
batch at once, outside the interpreter's lock.

>>> code = RM(2, 5)
>>> code.n, code.k, code.d, code.t
(32, 16, 8, 3)
)";

// The signature in the first line is typed by hand. Its defaults, "reed" and None, must agree with
// the py::arg defaults where decode is bound.
constexpr const char* kDecodeDoc = R"(decode(words, decoder="reed", threads=None) -> DecodeResult

Decodes each word of words, a uint8 array of shape [..., n] (bits), or a float array of
shape [..., n] (LLRs; float64, float32 converted), with the decoder named:
"reed" (majority logic, m <= 10), "second-type" (flat votes, RM(2, m), 3 <= m <= 9),
"hadamard" (maximum likelihood, RM(1, m), 1 <= m <= 10), or a soft decoder: "soft-reed",
"recursive", "list:L" (L = 1, 2, 4, ..., 1024 paths), "ensemble:M" (M = 1, 2, 4, ..., 64),
"ensemble:M/list:L" (M list decoders) or "ml" (maximum likelihood, for codes of few cosets).

LLRs: L = ln P(y | 0) / P(y | 1) per position, so positive means 0 is the likelier bit and
|L| how much likelier; over BPSK (0 sent as +1) and Gaussian noise of variance sigma^2,
L = 2 y / sigma^2 (the received reals y themselves decide the same). A hard decoder
("reed", "second-type") decides on their signs, 1 exactly where L < 0 (0 for L = 0), as
rmcodes-lab decode --input llr does; the others weigh them. Given bits, a soft decoder
takes them as LLRs of +1 (bit 0) and -1 (bit 1).

The result has .codewords (uint8, [..., n]), .ok (bool, [...]) and .messages (uint8,
[..., k]). ok is False where the word is undecodable: a vote tied, a detected failure; its
codeword and message then hold 2 in every entry (undecided), never a codeword.

threads: the threads to decode on; None: every core for a large batch (one thread for
each 1024 words, at most one per core). The interpreter's lock is released meanwhile.
Raises TypeError for another dtype or shape, ValueError naming the first entry that is
not a bit ("words: word 3, position 17: 2 is not a bit") or not a finite LLR ("llrs: word 3,
position 17: nan is not a finite LLR") or beyond the bound |L| <= 1e300 that keeps the
decoders' sums finite.
)";

constexpr const char* kEncodeDoc = R"(encode(messages) -> numpy.ndarray

The codewords, uint8 [..., n], of messages, uint8 [..., k]: each message holds the
coefficients of the monomials of degree <= r in the order of RM.monomials (1, v1, ..., vm,
v1v2, v1v3, v2v3, v1v4, ...: the rows of generator_matrix()), and its codeword is the truth vector of that polynomial. m <= 10.
)";

}  // namespace

}  // namespace rmcodes::python

// Runs once, when the extension is first imported. The name _rmcodes must match the file name of
// the built extension, because Python looks for an init function made from it.
PYBIND11_MODULE(_rmcodes, module) {
  using namespace rmcodes;
  using namespace rmcodes::python;
  module.doc() = "The codes library of rmcodes over numpy arrays (use the package rmcodes).";

  // Before RM, whose decode's signature names it.
  py::class_<DecodeResult>(module, "DecodeResult",
                           "What RM.decode returns: codewords, ok and messages.")
      .def_readonly("codewords", &DecodeResult::codewords,
                    "uint8 [..., n]: the decoded words; 2 everywhere where not ok.")
      .def_readonly("ok", &DecodeResult::ok,
                    "bool [...]: False where the word is undecodable (a tied vote).")
      .def_property_readonly("messages", &Messages,
                             "uint8 [..., k]: the messages of the codewords (RM.monomials' "
                             "order); 2 everywhere where not ok.")
      .def_readonly("code", &DecodeResult::code)
      .def("__repr__", [](const DecodeResult& r) {
        // The number shown is the size of ok, thus the words over all leading axes: a batch of
        // shape (3, 4) counts as 12 words.
        return "DecodeResult(" + CodeText(r.code) + ", " + std::to_string(r.ok.size()) + " words)";
      });

  // The constructor is the function CheckedCode, so bad numbers raise ValueError and no object
  // comes into being. Equality and hash both rest on r and m alone, so equal codes find the same
  // dict entry; pickling stores the same pair.
  py::class_<Code>(module, "RM", kRmDoc)
      .def(py::init(&CheckedCode), py::arg("r"), py::arg("m"))
      .def_readonly("r", &Code::r)
      .def_readonly("m", &Code::m)
      .def_property_readonly(
          "n", [](Code c) { return ParametersOf(c).n; }, "Length, 2^m.")
      .def_property_readonly(
          "k", [](Code c) { return ParametersOf(c).k; }, "Dimension.")
      .def_property_readonly(
          "d", [](Code c) { return ParametersOf(c).d; }, "Minimum distance.")
      .def_property_readonly(
          "t", [](Code c) { return ParametersOf(c).t; }, "Errors corrected.")
      .def_property_readonly(
          "monomials",
          [](Code c) {
            // The list has k terms, which grows quickly with m, so it keeps to the same limit as
            // the arrays whose entries it names.
            CheckWordLength(c, "monomials");
            std::vector<std::string> terms;
            // Each p stands for one monomial and MonomialTerm writes it as text. The order is kept
            // as MessageMonomials gives it, because callers match terms to message entries by
            // index.
            for (const std::uint32_t p : MessageMonomials(c)) {
              terms.push_back(MonomialTerm(c.m, p));
            }
            return terms;
          },
          "The terms of a message's entries, which name the rows of generator_matrix(), in "
          "order: degree by degree, and within a degree by the highest variable, then the next "
          "('1', 'v1', ..., 'vm', 'v1v2', 'v1v3', 'v2v3', 'v1v4', ...). m <= 10.")
      .def("__repr__", [](Code c) { return CodeText(c); })
      .def("__eq__", [](Code a, Code b) { return a == b; })
      .def("__hash__", [](Code c) { return py::hash(py::make_tuple(c.r, c.m)); })
      .def(py::pickle([](Code c) { return py::make_tuple(c.r, c.m); },
                      [](const py::tuple& state) {
                        // Unpickling checks the pair again instead of trusting the stored state,
                        // so it cannot make a code that the constructor would refuse.
                        return CheckedCode(state[0].cast<int>(), state[1].cast<int>());
                      }))
      .def("encode", &Encode, py::arg("messages"), kEncodeDoc)
      .def("decode", &Decode, py::arg("words"), py::arg("decoder") = "reed",
           py::arg("threads") = py::none(), kDecodeDoc)
      .def("generator_matrix", &Generator, R"(generator_matrix() -> numpy.ndarray

The generator matrix G, uint8 [k, n]: row i is the truth vector of monomials[i], so that
encode(message) is message @ G mod 2. m <= 10 (as rmcodes-lab matrix).)")
      .def("parity_check_matrix", &ParityCheck, R"(parity_check_matrix() -> numpy.ndarray

The parity-check matrix H, uint8 [n - k, n]: the generator matrix of the dual code
RM(m - r - 1, m), its rows in the dual's monomial order, so that G @ H.T = 0 mod 2; no rows
for RM(m, m). m <= 10 (as rmcodes-lab matrix --parity).)")
      .def("information_set", &InformationSet, R"(information_set() -> list of int

An information set: k positions, increasing, at which the codewords take every k bits once
(the columns of G there are independent): the positions j with at least m - r of their m
bits set. m <= 10.)")
      .def("weight_distribution", &Weights, py::arg("method") = py::none(),
           py::arg("threads") = py::none(),
           R"(weight_distribution(method=None, threads=None) -> (dict, str)

The exact weight distribution, as rmcodes-lab weights computes it: a dict {weight: count}
of the weights that occur (Python ints, exact however large), and the name of the method
that counted them. method: None (the first that reaches the code, in this order),
"closed-form", "dual-closed-form" (through MacWilliams), "enumeration" (every codeword, k <=
36), "dual-enumeration", "split" (the (u | u + v) split: RM(3,7), RM(3,8)) or "dual-split"
(RM(4,8)). threads: for the enumerations (None: one per core); the interpreter's lock is
released meanwhile. m <= 10.

Raises ValueError saying why the code is out of reach: each method's reason when none
reaches it, or the named method's.

>>> RM(1, 3).weight_distribution()
({0: 1, 4: 14, 8: 1}, 'closed-form')
)");

  module.def("polynomial_to_vector", &PolynomialToVector, py::arg("text"), py::arg("m"),
             R"(polynomial_to_vector(text, m) -> numpy.ndarray

The truth vector (uint8, 2^m bits) of a polynomial in v1..vm, m <= 9, written as the tool
takes it: terms joined by "+", each "1", "0" or a product such as "v1v3"; blanks are
passed over. ValueError names the column of a fault.)");
  module.def("vector_to_polynomial", &VectorToPolynomial, py::arg("bits"),
             R"(vector_to_polynomial(bits) -> str

The polynomial (algebraic normal form) of a truth vector of 2^m bits, m <= 9, a uint8 array
or a string of 0 and 1, in the tool's term order and text ("1+v1+v2v3"; "0" for none).)");
  // The functions with a leading underscore give plain tuples, lists or text. Their arguments have
  // no defaults, so a caller who wants no limit passes None for it.
  module.def("_parameters", &Parameters, py::arg("m"));
  module.def("_search", &Search, py::arg("t"), py::arg("limit"));
  module.def("_walsh_json", &WalshText, py::arg("bits"));
  // The code argument is an RM object, which pybind11 converts through the class bound above; r
  // and m are not passed separately.
  module.def("_trace_json", &TraceText, py::arg("word"), py::arg("code"), py::arg("decoder"),
             py::arg("check_sums"));
  AddSimulation(module);
}
