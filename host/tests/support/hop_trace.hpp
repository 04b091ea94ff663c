#pragma once
#include <memory>

#include "shell/bridge_timing.hpp"

namespace kesto::test_support {

// The bridge benchmark's observer: one line per JSON call, "<command> <received> <started> <finished> <answered>"
// in steady-clock (CLOCK_MONOTONIC) nanoseconds, appended to the file KESTO_HOP_TRACE names; `started` and
// `finished` bound the group command's job, 0 when the call ran none. Nothing when the variable is unset.
std::unique_ptr<shell::BridgeTimingObserver> open_hop_trace();

}  // namespace kesto::test_support
