// SPDX-License-Identifier: MIT
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "lab/lab_options.h"
#include "rmcodes/algebra/weight_distribution.h"

namespace rmcodes {

// rmcodes-lab weights: the exact weight distribution A_0 .. A_n of RM(r,m), with the method
// that found it and the time it took; or, where no method reaches, why, and A_d.
struct WeightsOptions {
  CodeArguments code;
  std::string method = "auto";
  std::string format = "text";  // text, csv or json
  int threads = 0;              // 0: one per core
};

CLI::App* AddWeightsCommand(CLI::App& app, WeightsOptions& options);
int RunWeightsCommand(const WeightsOptions& options);

// The method named ("auto": the first that reaches), or why none does; shared with bound.
// False with the fault and its exit status.
bool ResolveWeightMethod(Code code, const std::string& name, WeightMethod& method,
                         std::string& fault, int& status);

// The distribution by that method, with a progress line on standard error when it is a
// terminal; seconds set to the time taken.
WeightDistribution WeightsWithProgress(Code code, WeightMethod method, int threads,
                                       double& seconds);

}  // namespace rmcodes
