#!/usr/bin/env python3
"""Measures the windowed game beside its floor, in one run on one X display.

The floor is bench_bare_window (a bare SDL2 program mapping a window of the game's size with the
renderer the game asks for); a desktop merge-tile game, when installed, is measured beside both.
Figures, each as a ratio to the floor where one applies:
  - exec to mapped window (median of several starts), from the X server's MapNotify;
  - CPU of all threads together, idle on the home screen with its bobbing icon (the daily reward
    claimed first), idle on the daily-reward popup with its pulsing day card (as a first start
    shows it), and the floor's idle window;
  - resident memory while playing (a classic board after its first seconds);
  - game time against wall time (the game's exit report against the run's own clock).

Run it from the repository with a built tree:  tools/measure_window.py [--build build-test]
It starts its own Xvfb (Debian's xvfb package) unless --display is given. Nothing here is a
test: CI does not run it (CI has no display).
"""
import argparse
import ctypes
import ctypes.util
import json
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

CLK_TCK = os.sysconf("SC_CLK_TCK")
MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


class MapWatcher:
    """Reports the moment a top-level window is mapped on the display."""

    def __init__(self, display):
        self.x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        self.x.XPending.argtypes = [ctypes.c_void_p]
        self.x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        self.dpy = self.x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise SystemExit(f"cannot open display {display}")
        root = self.x.XDefaultRootWindow(self.dpy)
        self.x.XSelectInput(self.dpy, root, SUBSTRUCTURE_NOTIFY_MASK)
        self.x.XFlush(self.dpy)
        self.fd = self.x.XConnectionNumber(self.dpy)
        self.ev = (ctypes.c_long * 24)()

    def drain(self):
        while self.x.XPending(self.dpy):
            self.x.XNextEvent(self.dpy, self.ev)

    def wait_mapped(self, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            while self.x.XPending(self.dpy):
                self.x.XNextEvent(self.dpy, self.ev)
                if ctypes.c_int.from_buffer(self.ev).value == MAP_NOTIFY:
                    return time.monotonic()
            select.select([self.fd], [], [], 0.05)
        return None


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime, all threads


def status(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def stop(p):
    if p.poll() is None:
        p.terminate()
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()


class Program:
    def __init__(self, name, argv_fn, env_extra=None):
        self.name = name
        self.argv_fn = argv_fn  # (run dir) -> argv
        self.env_extra = env_extra or {}

    def start(self, env, watcher, run_dir):
        watcher.drain()
        e = dict(env, **self.env_extra)
        t0 = time.monotonic()
        p = subprocess.Popen(self.argv_fn(run_dir), env=e, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             cwd=run_dir)
        mapped = watcher.wait_mapped(20)
        return p, t0, (mapped - t0) if mapped else None


def measure(prog, env, watcher, starts, idle_from, idle_for, rss_at):
    """Median start time; CPU over [idle_from, idle_from + idle_for]; RSS at rss_at (s after exec)."""
    times = []
    for _ in range(starts):
        with tempfile.TemporaryDirectory(prefix="mb-measure-") as d:
            p, _, t = prog.start(env, watcher, d)
            stop(p)
            if t is not None:
                times.append(t)
    out = {"start_s": statistics.median(times) if times else None}
    with tempfile.TemporaryDirectory(prefix="mb-measure-") as d:
        p, t0, _ = prog.start(env, watcher, d)
        try:
            time.sleep(max(0.0, t0 + idle_from - time.monotonic()))
            c0, w0 = cpu_ticks(p.pid), time.monotonic()
            time.sleep(idle_for)
            c1, w1 = cpu_ticks(p.pid), time.monotonic()
            out["idle_cpu_pct"] = 100.0 * (c1 - c0) / CLK_TCK / (w1 - w0)
            out["threads"] = status(p.pid, "Threads")
            if rss_at is not None:
                time.sleep(max(0.0, t0 + rss_at - time.monotonic()))
                out["rss_mb"] = status(p.pid, "VmRSS") / 1024.0
                c2, w2 = cpu_ticks(p.pid), time.monotonic()
                time.sleep(3)
                out["play_cpu_pct"] = 100.0 * (cpu_ticks(p.pid) - c2) / CLK_TCK / (time.monotonic() - w2)
        finally:
            stop(p)
    return out


def game_argv(exe, data_dir, script, extra):
    def argv(run_dir):
        imp = os.path.join(run_dir, "import.json")
        with open(imp, "w") as f:
            json.dump({"prefs": {"complete_the_tutorial": 1, "consentVerified": 1, "consentAllowed": 1}}, f)
        inp = os.path.join(run_dir, "input.txt")
        with open(inp, "w") as f:
            f.write(script)
        args = [exe, "--data-dir", os.path.join(run_dir, "data"), "--prefs-import", imp, "--input", inp]
        return args + extra
    return argv


def wall_clock_check(exe, env, watcher, seconds):
    """Game time at exit against the wall time of a windowed run of `seconds` of game time."""
    with tempfile.TemporaryDirectory(prefix="mb-measure-") as d:
        report = os.path.join(d, "report.json")
        prog = Program("game", game_argv(exe, None, "", ["--run-for", str(seconds), "--report", report]))
        p, t0, _ = prog.start(env, watcher, d)
        p.wait(seconds * 4 + 20)
        wall = time.monotonic() - t0
        with open(report) as f:
            game = json.load(f)["time"]
    return {"game_s": game, "wall_s": wall}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build-test")
    ap.add_argument("--display", default=None)
    ap.add_argument("--starts", type=int, default=5)
    ap.add_argument("--game", default=None, help="the game executable (default: BUILD/mergeboard)")
    ap.add_argument("--peer", default=shutil.which("gnome-2048") or "/usr/games/gnome-2048")
    args = ap.parse_args()

    xvfb = None
    display = args.display
    if not display:
        display = ":57"
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
    env = dict(os.environ, DISPLAY=display)
    env.pop("SDL_VIDEODRIVER", None)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    try:
        watcher = MapWatcher(display)
        exe = args.game or os.path.join(args.build, "mergeboard")
        bare = Program("bare SDL2 window", lambda d: [os.path.abspath(os.path.join(args.build, "bench_bare_window"))])
        popup = Program("game, daily-reward popup", game_argv(os.path.abspath(exe), None, "", []))
        home = Program("game, home", game_argv(os.path.abspath(exe), None, "8 click ButtonClaim\n", []))
        play = Program("game, play", game_argv(os.path.abspath(exe), None, "10.5 click Btn_Play_Classic\n", []))
        rows = {}
        rows["bare"] = measure(bare, env, watcher, args.starts, 3, 5, 8)
        rows["popup"] = measure(popup, env, watcher, args.starts, 12, 5, None)
        rows["home"] = measure(home, env, watcher, 0, 15, 5, None)
        rows["play"] = measure(play, env, watcher, 0, 3, 1, 14)
        if os.path.exists(args.peer):
            peer = Program("desktop peer", lambda d: [args.peer], {"HOME": tempfile.gettempdir()})
            rows["peer"] = measure(peer, env, watcher, args.starts, 3, 5, 8)
        clock = wall_clock_check(os.path.abspath(exe), env, watcher, 12)
    finally:
        if xvfb:
            stop(xvfb)

    b = rows["bare"]
    print(json.dumps(rows, indent=1))
    print(f"start: game {rows['popup']['start_s']:.3f} s, bare {b['start_s']:.3f} s, "
          f"ratio {rows['popup']['start_s'] / b['start_s']:.2f} (budget 1.1)")
    print(f"idle home CPU (bobbing icon), all threads: {rows['home']['idle_cpu_pct']:.2f}% of a core "
          f"(bare window {b['idle_cpu_pct']:.2f}%; budget 2%), threads {rows['home']['threads']}")
    print(f"idle daily-reward popup CPU (pulsing card), all threads: {rows['popup']['idle_cpu_pct']:.2f}% of a core")
    print(f"play CPU with animations: {rows['play']['play_cpu_pct']:.1f}% of a core")
    print(f"memory while playing: {rows['play']['rss_mb']:.1f} MB, bare {b['rss_mb']:.1f} MB, "
          f"above the floor {rows['play']['rss_mb'] - b['rss_mb']:.1f} MB (budget 30)")
    if "peer" in rows:
        p = rows["peer"]
        print(f"desktop peer: start {p['start_s']:.3f} s, idle CPU {p['idle_cpu_pct']:.2f}%, RSS {p['rss_mb']:.1f} MB")
    print(f"game time {clock['game_s']:.2f} s in {clock['wall_s']:.2f} s of wall time (includes start and exit)")


if __name__ == "__main__":
    main()
