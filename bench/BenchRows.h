// Machine-readable rows of the benchmarks, for bench/compare: when the environment variable ORV_BENCH_ROWS names a
// file, every figure a benchmark prints in its table is also appended to that file as one line
//
//     bench<TAB>row<TAB>value<TAB>unit[<TAB>peer]
//
// bench: the program's name (or what BenchRowsProgram set); row: what the figure is, unique within the program's run
// (the table's row and column names joined); value: our figure; unit: "ms" for times, or what the figure counts
// (lower is better unless the unit says otherwise, see bench/compare); peer: the figure of the peer measured beside
// it in the same run, when the row has one. Without the variable nothing is written and the tables are as before.
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace benchrows {

// The name the rows are filed under; the program's name unless set.
inline std::string& Program() {
    static std::string name = program_invocation_short_name;
    return name;
}

inline std::string Clean(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

} // namespace benchrows

inline void BenchRowsProgram(const std::string& name) {
    benchrows::Program() = name;
}

// One figure, with the peer's figure of the same run when there is one (NaN: none).
inline void BenchRow(const std::string& row, double value, const char* unit = "ms", double peer = NAN) {
    const char* path = std::getenv("ORV_BENCH_ROWS");
    if (!path || !*path)
        return;
    std::FILE* file = std::fopen(path, "a");
    if (!file)
        return;
    if (std::isnan(peer))
        std::fprintf(file, "%s\t%s\t%.6g\t%s\n", benchrows::Clean(benchrows::Program()).c_str(),
                     benchrows::Clean(row).c_str(), value, unit);
    else
        std::fprintf(file, "%s\t%s\t%.6g\t%s\t%.6g\n", benchrows::Clean(benchrows::Program()).c_str(),
                     benchrows::Clean(row).c_str(), value, unit, peer);
    std::fclose(file);
}
