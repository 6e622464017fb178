// What the benchmarks read from their command lines.
#pragma once

#include <cstdlib>
#include <cstring>
#include <vector>

// The numbers of a comma-separated list ("1000,20000").
inline std::vector<int> ParseIntList(const char* text) {
    std::vector<int> out;
    for (const char* p = text; *p;) {
        out.push_back(std::atoi(p));
        p = std::strchr(p, ',');
        if (!p)
            break;
        ++p;
    }
    return out;
}
