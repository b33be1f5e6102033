// SPDX-License-Identifier: MIT
#include "bit_arrays.h"

#include <cmath>
#include <string_view>

#include "batch_decode.h"
#include "rmcodes/soft/llr.h"
#include "rmcodes/words/word_text.h"

namespace rmcodes::python {

namespace {

// A 0-d array has an empty shape and gives "[]"; {4, 32} gives "[4, 32]". WordName relies on there
// being exactly one bracket at each end.
std::string ShapeText(const std::vector<py::ssize_t>& shape) {
  std::string text = "[";
  for (std::size_t i = 0; i < shape.size(); ++i) {
    text += (i == 0 ? "" : ", ") + std::to_string(shape[i]);
  }
  return text + "]";
}

// The sign of length picks the reader: negative means any 2^m up to maxVariables, with m set by
// ReadVector; otherwise exactly length bits through ReadWord, and m is left alone.
std::vector<std::uint8_t> ReadText(std::string_view text, int maxVariables, std::int64_t length,
                                   int& m, const char* name) {
  // With the length still unknown, the buffer takes the longest word allowed, 2^maxVariables, and
  // is cut to 2^m after reading.
  std::vector<std::uint8_t> bits(length >= 0 ? static_cast<std::size_t>(length)
                                             : std::size_t{1} << maxVariables);
  TextFault fault{name, 0, 0, ""};
  const bool read = length < 0 ? ReadVector(text, maxVariables, bits.data(), m, fault)
                               : ReadWord(text, static_cast<int>(length), bits.data(), fault);
  if (!read) {
    // A column of 0 stands for a fault with no place in the text, so it is left out of the
    // message.
    throw py::value_error(std::string(name) +
                          (fault.column > 0 ? ", column " + std::to_string(fault.column) : "") +
                          ": " + fault.message);
  }
  if (length >= 0) {
    bits.resize(static_cast<std::size_t>(length));
  } else {
    bits.resize(std::size_t{1} << m);
  }
  return bits;
}

}  // namespace

std::string WordName(const std::vector<py::ssize_t>& leading, std::int64_t flat) {
  if (leading.empty()) {
    return "";
  }
  if (leading.size() == 1) {
    return "word " + std::to_string(flat);
  }
  // Undoes row-major order from the last axis back: with leading {2, 3} and flat 5, 5 % 3 = 2
  // leaves 1, then 1 % 2 = 1, giving "word (1, 2)". No axis may be 0 here; a batch with such an
  // axis has no entry to report.
  std::vector<py::ssize_t> index(leading.size());
  for (std::size_t i = leading.size(); i-- > 0;) {
    index[i] = flat % leading[i];
    flat /= leading[i];
  }
  std::string text = ShapeText(index);
  return "word (" + text.substr(1, text.size() - 2) + ")";
}

// The flat index splits by the word length: with length 32, at 113 is word 3, position 17. The
// byte is promoted to int by to_string, so it prints as a number and not as a character.
py::value_error BitFault(const BitBatch& batch, std::int64_t at, const char* name) {
  const std::string word = WordName(batch.leading, at / batch.length);
  return py::value_error(std::string(name) + ": " + word + (word.empty() ? "" : ", ") +
                         "position " + std::to_string(at % batch.length) + ": " +
                         std::to_string(batch.Data()[at]) + " is not a bit");
}

BitBatch ReadBitBatch(const py::handle& words, std::int64_t length, const char* name,
                      bool checkBits) {
  const std::string expected = std::string(name) +
                               ": expected a numpy array of uint8 bits of shape [..., " +
                               std::to_string(length) + "]";
  if (!py::isinstance<py::array>(words)) {
    throw py::type_error(expected + ", got " + std::string(py::str(py::type::of(words))));
  }
  const auto given = py::reinterpret_borrow<py::array>(words);
  const py::dtype dtype = given.dtype();
  const bool boolean = dtype.kind() == 'b';
  // Other integer dtypes are refused, not converted: narrowing could turn 256 into 0 and hide a
  // bad entry.
  if (!(dtype.is(py::dtype::of<std::uint8_t>()) || boolean)) {
    throw py::type_error(expected + ", got dtype " +
                         std::string(py::str(static_cast<const py::handle&>(dtype))));
  }
  std::vector<py::ssize_t> shape(given.shape(), given.shape() + given.ndim());
  // The empty test must come first, since back() on the shape of a 0-d array is undefined.
  if (shape.empty() || shape.back() != length) {
    throw py::type_error(expected + ", got shape " + ShapeText(shape));
  }
  BitBatch batch;
  // A bool array has the layout of uint8 0/1; the view costs nothing.
  py::array contiguous = py::array::ensure(given, py::array::c_style);
  batch.array = boolean ? contiguous.attr("view")(py::dtype::of<std::uint8_t>()).cast<py::array>()
                        : contiguous;
  batch.leading.assign(shape.begin(), shape.end() - 1);
  // Starting from 1 makes a plain 1-D array a batch of one word; a leading axis of 0 makes the
  // batch empty.
  batch.count = 1;
  for (const py::ssize_t axis : batch.leading) {
    batch.count *= axis;
  }
  batch.length = length;
  // Bools need no scan. A caller that passes checkBits false takes over the check, which
  // DecodeBatch makes word by word as it decodes.
  if (boolean || !checkBits) {
    return batch;
  }
  std::int64_t bad = -1;
  {
    // The scan reads only raw bytes, so other Python threads may run meanwhile. The block must end
    // before BitFault, which creates Python objects and needs the GIL.
    py::gil_scoped_release released;
    bad = FirstNonBit(batch.Data(), static_cast<std::size_t>(batch.count * length));
  }
  if (bad >= 0) {
    throw BitFault(batch, bad, name);
  }
  return batch;
}

// The isinstance test guards the borrow, which checks nothing itself. Integer and bool arrays have
// other kinds and give false.
bool IsRealArray(const py::handle& words) {
  return py::isinstance<py::array>(words) &&
         py::reinterpret_borrow<py::array>(words).dtype().kind() == 'f';
}

// The caller must know already that words is an array, as IsRealArray tells. Only the shape is
// checked here; bad values are found by DecodeBatch, whose index LlrFault turns into a message.
LlrBatch ReadLlrBatch(const py::handle& words, std::int64_t length, const char* name) {
  const auto given = py::reinterpret_borrow<py::array>(words);
  std::vector<py::ssize_t> shape(given.shape(), given.shape() + given.ndim());
  if (shape.empty() || shape.back() != length) {
    throw py::type_error(std::string(name) + ": expected a numpy array of LLRs of shape [..., " +
                         std::to_string(length) + "], got shape " + ShapeText(shape));
  }
  LlrBatch batch;
  // A float32 array is converted into a new float64 one; forcecast also lets wider floats be
  // narrowed to double.
  batch.array = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(given);
  batch.leading.assign(shape.begin(), shape.end() - 1);
  batch.count = 1;
  for (const py::ssize_t axis : batch.leading) {
    batch.count *= axis;
  }
  batch.length = length;
  return batch;
}

py::value_error LlrFault(const LlrBatch& batch, std::int64_t at, const char* name) {
  const std::string word = WordName(batch.leading, at / batch.length);
  const double llr = batch.array.data()[at];
  // Python's own text for a float keeps 1e+308 short, where std::to_string would write out over
  // 300 digits.
  const std::string value = py::str(py::float_(llr));
  return py::value_error(std::string(name) + ": " + word + (word.empty() ? "" : ", ") +
                         "position " + std::to_string(at % batch.length) + ": " + value +
                         (std::isfinite(llr) ? std::string(" is beyond the bound of an LLR, |L| <= ") +
                                                   llr::kMaxLlrMagnitudeText
                                             : std::string(" is not a finite LLR")));
}

std::vector<std::uint8_t> ReadVectorArgument(const py::handle& bits, int maxVariables, int& m,
                                             const char* name) {
  if (py::isinstance<py::str>(bits)) {
    return ReadText(bits.cast<std::string>(), maxVariables, -1, m, name);
  }
  if (py::isinstance<py::array>(bits)) {
    const auto given = py::reinterpret_borrow<py::array>(bits);
    // An array that is not 1-D gets length -1, which no power of two equals, so it ends in the
    // shape error below.
    const py::ssize_t length = given.ndim() == 1 ? given.shape(0) : -1;
    // The search leaves its answer in the output m: length 8 stops at 3, while 0 or 6 runs on to
    // maxVariables + 1.
    for (m = 0; m <= maxVariables && (py::ssize_t{1} << m) != length; ++m) {
    }
    if (m > maxVariables) {
      throw py::type_error(
          std::string(name) + ": expected a numpy array of uint8 bits of shape " +
          "[2^m], m <= " + std::to_string(maxVariables) + ", got shape " +
          ShapeText(std::vector<py::ssize_t>(given.shape(), given.shape() + given.ndim())));
    }
    const BitBatch batch = ReadBitBatch(bits, length, name);
    // Copied out, so that the result does not depend on the array, which batch holds only until
    // the return.
    return std::vector<std::uint8_t>(batch.Data(), batch.Data() + batch.length);
  }
  throw py::type_error(std::string(name) + ": expected a string of bits or a numpy array of " +
                       "uint8 bits of shape [2^m], got " +
                       std::string(py::str(py::type::of(bits))));
}

std::vector<std::uint8_t> ReadWordArgument(const py::handle& word, std::int64_t length,
                                           const char* name) {
  if (py::isinstance<py::str>(word)) {
    // This m is only a placeholder: with a length given, ReadText uses neither it nor the
    // maxVariables of 0.
    int m = 0;
    return ReadText(word.cast<std::string>(), 0, length, m, name);
  }
  const BitBatch batch = ReadBitBatch(word, length, name);
  // ReadBitBatch also takes shape [1, length] or [0, length]; refusing any leading axis ensures
  // there is exactly one word to copy.
  if (!batch.leading.empty()) {
    throw py::type_error(std::string(name) + ": expected one word of shape [" +
                         std::to_string(length) + "]");
  }
  return std::vector<std::uint8_t>(batch.Data(), batch.Data() + length);
}

// The entries are not initialised, so the caller must write each one before the array is handed to
// Python.
py::array_t<std::uint8_t> NewBitArray(const std::vector<py::ssize_t>& leading,
                                      std::int64_t length) {
  std::vector<py::ssize_t> shape = leading;
  shape.push_back(static_cast<py::ssize_t>(length));
  return py::array_t<std::uint8_t>(shape);
}

}  // namespace rmcodes::python
