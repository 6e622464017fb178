// What the benchmarks on the test display share: the X server's process and its CPU time, and a run of ffmpeg's
// x11grab over an area as the peer measured in the same run.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace benchsupport {

struct Cost {
    double programMs = 0; // CPU of the capturing process, per frame
    double serverMs = 0;  // CPU of the X server during the run, per frame
    int frames = 0;
    bool ok = false;
};

// The X server's process, from the lock file of the display number in $DISPLAY (":N" or ":N.S").
inline std::optional<pid_t> ServerPid() {
    const char* display = std::getenv("DISPLAY");
    if (!display || display[0] != ':')
        return std::nullopt;
    const int number = std::atoi(display + 1);
    std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
    long pid = 0;
    if (!(lock >> pid) || pid <= 0)
        return std::nullopt;
    return pid_t(pid);
}

// User plus system CPU seconds of a process, from /proc/PID/stat.
inline std::optional<double> CpuSecondsOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text))
        return std::nullopt;
    // Fields after the command name, which is in parentheses and may hold spaces.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    std::vector<std::string> fields;
    while (rest >> field)
        fields.push_back(field);
    // state is field 3 of the file, so utime (14) and stime (15) are at 11 and 12 here.
    if (fields.size() < 13)
        return std::nullopt;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (std::strtod(fields[11].c_str(), nullptr) + std::strtod(fields[12].c_str(), nullptr)) / ticks;
}

// ffmpeg's x11grab over the area for a number of frames at a frame rate, into the null muxer (no encoding worth
// the name).
inline Cost RunFfmpeg(const std::string& ffmpeg, int x, int y, int width, int height, int fps, int frameCount,
                      std::optional<pid_t> server, bool drawMouse) {
    Cost cost;
    const char* display = std::getenv("DISPLAY");
    const std::string input = std::string(display ? display : ":0") + "+" + std::to_string(x) + "," + std::to_string(y);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string rate = std::to_string(fps);
    const std::string frames = std::to_string(frameCount);
    std::vector<std::string> args = {
        ffmpeg,        "-hide_banner",        "-loglevel",  "error", "-nostdin",    "-f", "x11grab",
        "-draw_mouse", drawMouse ? "1" : "0", "-framerate", rate,    "-video_size", size, "-i",
        input,         "-frames:v",           frames,       "-f",    "null",        "-"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const std::optional<double> server0 = server ? CpuSecondsOf(*server) : std::nullopt;
    pid_t child = 0;
    if (posix_spawnp(&child, ffmpeg.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", ffmpeg.c_str());
        return cost;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "ffmpeg failed\n");
        return cost;
    }
    const std::optional<double> server1 = server ? CpuSecondsOf(*server) : std::nullopt;
    const double cpu = double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6 +
                       double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6;
    cost.frames = frameCount;
    cost.programMs = cpu * 1000.0 / frameCount;
    cost.serverMs = server0 && server1 ? (*server1 - *server0) * 1000.0 / frameCount : -1;
    cost.ok = true;
    return cost;
}

inline void PrintCost(const char* name, const Cost& c) {
    if (!c.ok) {
        std::printf("%-34s %10s\n", name, "failed");
        return;
    }
    if (c.serverMs < 0)
        std::printf("%-34s %10.3f %12s\n", name, c.programMs, "n/a");
    else
        std::printf("%-34s %10.3f %12.3f %10.3f\n", name, c.programMs, c.serverMs, c.programMs + c.serverMs);
}

} // namespace benchsupport
