#pragma once
// The machine's load beside a benchmark's figures. Budgets in time hold on a
// machine whose load stays within its cores: beyond, the runnable processes
// share the cores and a tick that loses its core for one slice of the
// scheduler lasts milliseconds more on the clock, whatever the code does.
// The thread's CPU time (TThreadCpuClock) leaves that out.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace benchsupport {

// The load of the last minute (/proc/loadavg); -1 when unknown.
inline double MachineLoad() {
    std::ifstream file("/proc/loadavg");
    double load = -1;
    file >> load;
    return file ? load : -1;
}

// Counters "load" and "cores", and a label that says how to read the wall
// clock's figures under that load.
inline void ReportMachineLoad(benchmark::State& state) {
    const double load = MachineLoad();
    const unsigned cores = std::thread::hardware_concurrency();
    state.counters["load"] = load;
    state.counters["cores"] = cores;
    std::ostringstream label;
    label << "load " << load << " on " << cores << " cores: goals judged on the clock at a load "
          << (load >= 0 && load <= cores ? "within" : "BEYOND (figures overstated; see cpu_*)")
          << " the cores";
    state.SetLabel(label.str());
}

} // namespace benchsupport
