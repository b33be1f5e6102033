// SPDX-License-Identifier: MIT
#pragma once

#include <pybind11/pybind11.h>

namespace rmcodes::python {

// simulate, the CSV of its rows and the merge of shards: the lab's runner and merge over rows
// that Python holds as dicts of the CSV's columns.
void AddSimulation(pybind11::module_& module);

}  // namespace rmcodes::python
