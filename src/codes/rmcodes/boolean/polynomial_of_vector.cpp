// SPDX-License-Identifier: MIT
#include "rmcodes/boolean/polynomial_of_vector.h"

#include "rmcodes/base/contract.h"
#include "rmcodes/words/packed_words.h"

namespace rmcodes {

// Finds the polynomial's coefficients degree by degree and writes each term as soon as its
// coefficient proves to be 1. VisitMonomials recurses to pick a monomial's bit indices, then
// AddSubMonomials recurses over subsets of them; both work through shared members, so one object
// handles one call at a time.
std::string PolynomialOfVector::Compute(int m, std::span<const std::uint8_t> vector) {
  RMCODES_EXPECTS(m >= 0 && m <= kMaxVariables);
  RMCODES_EXPECTS(vector.size() == (std::size_t{1} << m) && packed::AreBits(vector));
  m_ = m;
  for (int p = 0; p < (1 << m); ++p) {
    vector_[p] = vector[p];
  }
  coefficients_.fill(0);
  monomial_[0] = 0;
  text_.clear();
  for (degree_ = 0; degree_ <= m_; ++degree_) {
    VisitMonomials(1);
  }
  return text_.empty() ? "0" : text_;
}

void PolynomialOfVector::VisitMonomials(int p) {
  if (p <= degree_) {
    // Counting down puts low variable numbers first: for m = 3, degree 2 gives v1v2, v1v3, v2v3.
    for (int w = m_; w >= monomial_[p - 1] + 1; --w) {
      monomial_[p] = w;
      VisitMonomials(p + 1);
    }
    return;
  }
  int pos = 0;
  for (int k = 1; k <= degree_; ++k) {
    pos += 1 << (monomial_[k] - 1);
  }
  sum_ = vector_[pos];
  if (pos != 0) {
    sum_ = (coefficients_[0] + sum_) % 2;  // the constant is a sub-monomial of every other
  }
  subset_[0] = 0;
  // The empty subset was added above, and the full one is the coefficient being computed, so both
  // sizes are left out.
  for (subsetSize_ = 1; subsetSize_ <= degree_ - 1; ++subsetSize_) {
    AddSubMonomials(1);
  }
  coefficients_[pos] = static_cast<std::uint8_t>(sum_);
  if (coefficients_[pos] != 1) {
    return;
  }
  if (degree_ == 0) {
    text_ += "1";
    return;
  }
  if (!text_.empty()) {
    text_ += "+";
  }
  for (int k = degree_; k >= 1; --k) {
    text_ += 'v';
    text_ += std::to_string(m_ + 1 - monomial_[k]);
  }
}

void PolynomialOfVector::AddSubMonomials(int q) {
  if (q <= subsetSize_) {
    for (int t = subset_[q - 1] + 1; t <= degree_; ++t) {
      subset_[q] = t;
      AddSubMonomials(q + 1);
    }
    return;
  }
  int sub = 0;
  for (int u = 1; u <= subsetSize_; ++u) {
    sub += 1 << (monomial_[subset_[u]] - 1);
  }
  sum_ = (coefficients_[sub] + sum_) % 2;
}

}  // namespace rmcodes
