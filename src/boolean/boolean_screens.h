// SPDX-License-Identifier: MIT
#pragma once

#include "console/console.h"

namespace rmcodes {

// The Boolean-polynomials submenu; returns on its choice 3.
void BooleanPolynomialsMenu(Console& console);
// A polynomial in v1..vm to its truth vector.
void PolynomialToVector(Console& console);
// A typed truth vector to its polynomial.
void VectorToPolynomial(Console& console);

}  // namespace rmcodes
