# Sourced by the benchmark scripts that measure ffmpeg's x11grab beside us: installs ffmpeg when it is missing
# (apt-get; this is the benchmarks' own set-up, CI never runs them).
EnsureFfmpeg() {
    command -v ffmpeg >/dev/null && return 0
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ffmpeg
}
