// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <vector>

// What the kernel tells about a started program and every process it started in turn.
namespace probe {

// The process and its descendants, as /proc lists them now.
std::vector<pid_t> processTree(pid_t root);

// The sum of their peak resident sizes (VmHWM), KiB.
long peakRssKb(const std::vector<pid_t>& processes);

// CPU time they have used so far, user and system, in clock ticks.
long long cpuTicks(const std::vector<pid_t>& processes);

// Time their live threads have spent running, in nanoseconds: finer than the ticks, blind
// to threads that have already ended.
long long runNanoseconds(const std::vector<pid_t>& processes);

// How often their threads have been switched out, voluntarily or not: the wake-ups.
long long contextSwitches(const std::vector<pid_t>& processes);

}  // namespace probe
