// Memory figures of the running benchmark from /proc/self: what is resident now and the peak since the last reset.
// Linux only; where a file cannot be read a figure is 0 and the reset does nothing.
#pragma once

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace benchmemory {

// A kilobyte figure of /proc/self/status ("VmRSS", "VmHWM").
inline long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
            return std::atol(line.c_str() + n + 1);
    return 0;
}

// Resets the peak resident memory (VmHWM) to what is resident now, where the kernel allows it.
inline void ResetPeak() {
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";
}

} // namespace benchmemory
