#!/usr/bin/python3
"""The presenter's path: ORVControl started as a user starts it (a fresh profile with the default options, the frame
rate set, the view at original size or scaled to fit), presenting started with Ctrl+Shift+9, the viewer it starts
showing the whole presenting monitor on the audience monitor. Measured from the outside over S seconds per row, on a
changing screen (bench/screen_animator repainting the whole monitor every frame) and on a still one: the CPU
milliseconds per second of the viewer and of the X server (from /proc), the frames that reached the viewer's window
(bursts of X DAMAGE on it, bench/audience_frames) and the viewer's peak resident memory. Beside it in the same run:
ffmpeg's x11grab capturing only (null output) and ffplay's x11grab capturing and showing it on the audience monitor.

Runs on a display whose first monitor (DUMMY0) is the presenting one and whose second (DUMMY1) is the audience; the
script makes DUMMY0 1920x1080 and DUMMY1 1920x1080 for 100 % and the peers, 1280x720 for "scaled to fit" (a real
scale, 2/3). Start it through bench/run-presenter-path-bench.sh.

    presenter_path_bench.py BIN_DIR [--seconds S] [--fps F] [--runs N] [--no-peers]
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SOURCE = (0, 0, 1920, 1080)
AUDIENCE_MODES = {"actual": "1920x1080", "fit": "1280x720"}


def bench_row(row, value, unit):
    """One machine-readable row (see bench/BenchRows.h), when ORV_BENCH_ROWS names a file."""
    path = os.environ.get("ORV_BENCH_ROWS")
    if path:
        with open(path, "a") as f:
            f.write("presenter_path_bench\t%s\t%.6g\t%s\n" % (row, value, unit))


def load():
    return "%.1f" % os.getloadavg()[0]


def cpu_seconds(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            text = f.read()
    except OSError:
        return None
    fields = text[text.rfind(")") + 2:].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_rss_mib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return None


def server_pid():
    number = os.environ["DISPLAY"].lstrip(":").split(".")[0]
    with open(f"/tmp/.X{number}-lock") as f:
        return int(f.read().strip())


def run(*args, **kw):
    return subprocess.run([str(a) for a in args], check=True, capture_output=True, text=True, **kw).stdout


def wait_until(fn, timeout, what):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = fn()
        if value:
            return value
        time.sleep(0.1)
    raise RuntimeError(f"timed out waiting for {what}")


def set_monitors(audience_mode):
    for output, mode in (("DUMMY0", "1920x1080"), ("DUMMY1", audience_mode)):
        subprocess.run(["xrandr", "--addmode", output, mode], capture_output=True)
    run("xrandr", "--output", "DUMMY0", "--mode", "1920x1080", "--pos", "0x0", "--primary")
    run("xrandr", "--output", "DUMMY1", "--mode", audience_mode, "--right-of", "DUMMY0")
    time.sleep(1)


def audience_rect():
    out = run("xrandr", "--query")
    m = re.search(r"^DUMMY1 connected (?:primary )?(\d+)x(\d+)\+(\d+)\+(\d+)", out, re.M)
    return tuple(int(v) for v in (m.group(3), m.group(4), m.group(1), m.group(2)))


def pids_on_display(program):
    """Our display's processes of the program (other test displays run programs of the same name)."""
    out = subprocess.run(["pgrep", "-x", program], capture_output=True, text=True).stdout
    mine = []
    for pid in (int(p) for p in out.split()):
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                if b"DISPLAY=" + os.environ["DISPLAY"].encode() in f.read().split(b"\0"):
                    mine.append(pid)
        except OSError:
            pass
    return mine


def window_on(pid, rect):
    """A visible window of the process that covers the rectangle's middle (the viewer's frame, ffplay's window)."""
    out = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), ""],
                         capture_output=True, text=True).stdout
    cx, cy = rect[0] + rect[2] // 2, rect[1] + rect[3] // 2
    best = None
    for wid in out.split():
        geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], capture_output=True, text=True).stdout
        g = dict(line.split("=", 1) for line in geo.split() if "=" in line)
        try:
            x, y, w, h = int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])
        except (KeyError, ValueError):
            continue
        if x <= cx < x + w and y <= cy < y + h and (best is None or w * h > best[1]):
            best = (int(wid), w * h)
    return best[0] if best else None


class Animator:
    def __init__(self, bin_dir, fps):
        area = "%dx%d+%d+%d" % (SOURCE[2], SOURCE[3], SOURCE[0], SOURCE[1])
        self.proc = subprocess.Popen([os.path.join(bin_dir, "screen_animator"), "--area", area, "--fps", str(fps)],
                                     stdout=subprocess.PIPE, text=True)
        if self.proc.stdout.readline().strip() != "ready":
            raise RuntimeError("the animator did not start")

    def window(self):
        out = subprocess.run(["xdotool", "search", "--name", "^screen_animator$"], capture_output=True,
                             text=True).stdout.split()
        return int(out[-1]) if out else None

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


class FrameCounter:
    def __init__(self, bin_dir, window):
        self.proc = None
        if window:
            self.proc = subprocess.Popen([os.path.join(bin_dir, "audience_frames"), hex(window)],
                                         stdout=subprocess.PIPE, text=True)
            if self.proc.stdout.readline().strip() != "ready":
                raise RuntimeError("the frame counter did not start")

    def stop(self):
        if not self.proc:
            return None
        self.proc.send_signal(signal.SIGTERM)
        out = self.proc.stdout.read()
        self.proc.wait()
        return int(out.split()[-1]) if out.split() else None


def measure(pids, seconds, counter_window=None, bin_dir=None, animator=None):
    """CPU seconds per second of each pid over the time, and the frames counted on the window (with an animator:
    beside the pictures the animator drew in the same time, as "shown of drawn")."""
    xpid = server_pid()
    counter = FrameCounter(bin_dir, counter_window) if counter_window else None
    drawn = FrameCounter(bin_dir, animator.window()) if counter_window and animator else None
    before = {p: cpu_seconds(p) for p in pids + [xpid]}
    time.sleep(seconds)
    after = {p: cpu_seconds(p) for p in pids + [xpid]}
    frames = counter.stop() if counter else None
    if drawn:
        frames = (frames, drawn.stop())
    cost = {p: (after[p] - before[p]) / seconds if before[p] is not None and after[p] is not None else None
            for p in before}
    return cost, frames


class Table:
    def __init__(self, fps, seconds):
        self.fps, self.seconds = fps, seconds
        print(f"presenting {SOURCE[2]}x{SOURCE[3]}+{SOURCE[0]}+{SOURCE[1]} (DUMMY0) at {fps} fps, {seconds} s per "
              "row; CPU milliseconds per second (X server: less the animator's own drawing on a changing screen)")
        print("frames: the program's pictures counted as X damage on its window, \"shown of drawn\" against the "
              "animator's own pictures in the same time; ffmpeg: its output frames")
        print("%-46s %8s %9s %8s %11s %8s %6s" % ("", "program", "X server", "total", "frames", "peakRSS", "load"))

    def row(self, name, program, server, frames=None, rss=None):
        if isinstance(frames, tuple):
            frames_text = "%d of %d" % frames
        else:
            frames_text = "-" if frames is None else f"{min(frames, self.fps * self.seconds)}/{self.fps * self.seconds}"
        rss_text = "-" if rss is None else "%.0f MiB" % rss
        print("%-46s %8.1f %9.1f %8.1f %11s %8s %6s" % (name, program * 1000, server * 1000,
                                                          (program + server) * 1000, frames_text, rss_text, load()),
              flush=True)
        row = name if name.startswith("viewer") else "peer: " + name
        bench_row(row + ": program CPU", program * 1000, "ms/s")
        bench_row(row + ": program + X server CPU", (program + server) * 1000, "ms/s")
        return program + server


def present_rows(args, table, zoom, alone):
    """One controller from start to end: changing and still screen at one zoom. Returns the two totals."""
    set_monitors(AUDIENCE_MODES[zoom])
    audience = audience_rect()
    root = tempfile.mkdtemp(prefix="orv-presenter-bench-")
    env = dict(os.environ)
    env.update({"XDG_CONFIG_HOME": os.path.join(root, "config"), "XDG_STATE_HOME": os.path.join(root, "state"),
                "XDG_RUNTIME_DIR": os.path.join(root, "runtime"), "QT_QPA_PLATFORM": "xcb"})
    for d in ("config", "state", "runtime"):
        os.makedirs(os.path.join(root, d), mode=0o700)
    run(os.path.join(args.bin, "presenter_options"), os.path.join(root, "config", "Orvanta"), "--fps", args.fps,
        "--zoom", zoom)
    # The session bus starts the viewer for the controller with this profile, as a user's bus does.
    run("dbus-update-activation-environment", *(f"{n}={env[n]}" for n in
                                                ("DISPLAY", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR",
                                                 "QT_QPA_PLATFORM")))
    log = open(os.path.join(root, "controller.log"), "wb")
    controller = subprocess.Popen([os.path.join(args.bin, "ORVControl")], env=env, stdout=log, stderr=log)
    totals = None
    try:
        viewer = wait_until(lambda: pids_on_display("ORVViewer"), 30, "the viewer")[0]
        wait_until(lambda: "boolean true" in subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
             "org.freedesktop.DBus.NameHasOwner", "string:ORVViewer.ORVVControl"],
            capture_output=True, text=True).stdout, 30, "the viewer on the session bus")
        time.sleep(4)
        # The pointer rests on the presenting monitor, where the audience sees it.
        run("xdotool", "mousemove", "--sync", SOURCE[0] + SOURCE[2] * 3 // 4, SOURCE[1] + SOURCE[3] * 3 // 4)
        # A hot key pressed before the controller has taken it (a loaded machine) does nothing: pressed once more.
        window = None
        for wait in (10, 20):
            run("xdotool", "key", "--clearmodifiers", "ctrl+shift+9")
            try:
                window = wait_until(lambda: window_on(viewer, audience), wait, "the viewer's window")
                break
            except RuntimeError:
                continue
        if not window:
            raise RuntimeError("presenting did not start: no viewer window on the audience monitor")
        time.sleep(2)
        name = "100 %" if zoom == "actual" else "scaled to fit"
        animator = Animator(args.bin, args.fps)
        time.sleep(1)
        cost, frames = measure([viewer], args.seconds, window, args.bin, animator)
        animator.stop()
        xpid = server_pid()
        changing = table.row(f"viewer {name}, changing screen", cost[viewer], cost[xpid] - alone, frames)
        time.sleep(2)
        cost, frames = measure([viewer], args.seconds, window, args.bin)
        still = table.row(f"viewer {name}, still screen", cost[viewer], cost[xpid], frames, peak_rss_mib(viewer))
        totals = (changing, still)
        run("xdotool", "key", "--clearmodifiers", "ctrl+shift+0")
        time.sleep(1)
    finally:
        controller.terminate()
        try:
            controller.wait(10)
        except subprocess.TimeoutExpired:
            controller.kill()
            controller.wait()
        try:
            wait_until(lambda: not pids_on_display("ORVViewer"), 10, "the viewer to end with the controller")
        except RuntimeError:
            for pid in pids_on_display("ORVViewer"):
                os.kill(pid, signal.SIGKILL)
        shutil.rmtree(root, ignore_errors=True)
    return totals


def ffmpeg_measured(args, table, alone, screen):
    """ffmpeg x11grab into the null muxer: its own CPU (children's rusage) and the server's over its run."""
    size = "%dx%d" % (SOURCE[2], SOURCE[3])
    grab_input = "%s+%d,%d" % (os.environ["DISPLAY"], SOURCE[0], SOURCE[1])
    animator = Animator(args.bin, args.fps) if screen == "changing" else None
    time.sleep(1)
    xpid = server_pid()
    x0 = cpu_seconds(xpid)
    t0 = time.monotonic()
    proc = subprocess.Popen(["ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-stats", "-f", "x11grab",
                             "-draw_mouse", "1", "-framerate", str(args.fps), "-video_size", size, "-i", grab_input,
                             "-t", str(args.seconds), "-f", "null", "-"],
                            stderr=subprocess.PIPE, stdout=subprocess.DEVNULL)
    err = proc.stderr.read().decode(errors="replace")
    _, status, usage = os.wait4(proc.pid, 0)
    elapsed = time.monotonic() - t0
    x1 = cpu_seconds(xpid)
    if animator:
        animator.stop()
    frames = re.findall(r"frame=\s*(\d+)", err)
    program = (usage.ru_utime + usage.ru_stime) / args.seconds
    server = (x1 - x0) / max(elapsed, args.seconds) - (alone if screen == "changing" else 0)
    return table.row(f"ffmpeg x11grab capture only, {screen} screen", program, server,
                     int(frames[-1]) if frames else None, usage.ru_maxrss / 1024.0)


def ffplay_measured(args, table, alone):
    """ffplay x11grab capturing and showing the monitor in a borderless window on the audience monitor."""
    set_monitors(AUDIENCE_MODES["actual"])
    audience = audience_rect()
    size = "%dx%d" % (SOURCE[2], SOURCE[3])
    grab_input = "%s+%d,%d" % (os.environ["DISPLAY"], SOURCE[0], SOURCE[1])
    animator = Animator(args.bin, args.fps)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    proc = subprocess.Popen(["ffplay", "-hide_banner", "-loglevel", "error", "-an", "-noborder", "-left",
                             str(audience[0]), "-top", str(audience[1]), "-x", str(audience[2]), "-y",
                             str(audience[3]), "-f", "x11grab", "-draw_mouse", "1", "-framerate", str(args.fps),
                             "-video_size", size, "-i", grab_input], env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = wait_until(lambda: window_on(proc.pid, audience), 20, "ffplay's window")
        time.sleep(2)
        cost, frames = measure([proc.pid], args.seconds, window, args.bin, animator)
        rss = peak_rss_mib(proc.pid)
    finally:
        proc.terminate()
        proc.wait()
        animator.stop()
    xpid = server_pid()
    return table.row("ffplay x11grab capture and show, changing screen", cost[proc.pid], cost[xpid] - alone, frames,
                     rss)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin")
    parser.add_argument("--seconds", type=int, default=10)
    parser.add_argument("--fps", type=int, default=50)
    parser.add_argument("--runs", type=int, default=2)
    parser.add_argument("--no-peers", action="store_true")
    args = parser.parse_args()
    table = Table(args.fps, args.seconds)
    set_monitors(AUDIENCE_MODES["actual"])
    summary = []
    for run_number in range(args.runs):
        if args.runs > 1:
            print(f"-- run {run_number + 1} of {args.runs}", flush=True)
        animator = Animator(args.bin, args.fps)
        xpid = server_pid()
        time.sleep(1)
        cost, _ = measure([], args.seconds)
        animator.stop()
        alone = cost[xpid]
        print("%-46s %8s %9.1f %8s %11s %8s %6s" % ("animator alone (X server)", "", alone * 1000, "", "", "", load()),
              flush=True)
        ffmpeg = None
        if not args.no_peers:
            ffmpeg = ffmpeg_measured(args, table, alone, "changing")
            ffmpeg_measured(args, table, alone, "still")
        for zoom in ("actual", "fit"):
            totals = present_rows(args, table, zoom, alone)
            if totals:
                summary.append((zoom, totals, ffmpeg))
        if not args.no_peers:
            ffplay_measured(args, table, alone)
    print()
    for zoom, (changing, still), ffmpeg in summary:
        name = "100 %" if zoom == "actual" else "scaled to fit"
        ratio = still / changing if changing > 0 else float("nan")
        line = "%-14s still / changing %5.1f %% (goal <= 5 %%: %s)" % (name, 100 * ratio,
                                                                       "met" if ratio <= 0.05 else "not met")
        if ffmpeg:
            line += "; changing / ffmpeg capture %.2fx (goal <= 1.3x: %s)" % (
                changing / ffmpeg, "met" if changing <= 1.3 * ffmpeg else "not met")
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
