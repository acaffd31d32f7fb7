#!/usr/bin/env python3
"""Measures the windowed game beside its floor, in one run on one X display.

The floor is bench_bare_window (a bare SDL2 program mapping a window of the game's size with the
renderer the game asks for); a desktop merge-tile game, when installed, is measured beside both.
Figures, each as a ratio to the floor where one applies:
  - exec to mapped window and exec to the game's first frame in it (the first drawing the X
    server reports on the screen after the map, through the DAMAGE extension), against the floor's
    exec to mapped window: rounds of one start each, the order alternating, so that the load of a
    shared machine falls on both alike; the ratio of each round, then their median and spread.
    The game starts on a store made by an earlier run, as a returning player's does;
  - headless exec to the first interactive frame of the home screen (wall time until the run's
    report appears, the run stopping there), median and spread of several runs;
  - CPU of all threads together, idle on the home screen with its bobbing icon (the daily reward
    claimed first), idle on the daily-reward popup with its pulsing day card (as a first start
    shows it), and the floor's idle window;
  - resident memory while playing (a classic board after its first seconds);
  - game time against wall time (the game's exit report against the run's own clock).

Run it from the repository with a built tree:  tools/measure_window.py [--build build-test]
It starts its own Xvfb (Debian's xvfb package) unless --display is given. Nothing here is a
test: CI does not run it (CI has no display).

Players do not run as root, and libX11 treats root differently (it keeps no compiled compose
table for it, so every program that opens an input method parses the locale's table again): run
as root, the tool starts every program (floor, game, peer) as an ordinary user, `nobody` unless
--user says otherwise (--user root keeps root), with a home folder of its own as on a fresh
account. Each program is started once, untimed, before the timed rounds, so that what a program
keeps between its starts (the game's store, caches) is there as on a returning player's start.
"""
import argparse
import ctypes
import ctypes.util
import json
import os
import pwd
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
DAMAGE_REPORT_RAW_RECTANGLES = 0
IN_MOVED_TO = 0x80

# The measured programs run as this user: a command prefix, and the ids their folders belong to.
RUN_AS = []
OWNER = None


def run_as(argv):
    return RUN_AS + list(argv)


class TempDir(tempfile.TemporaryDirectory):
    """A temporary folder the measured programs can write to."""

    def __init__(self, prefix):
        super().__init__(prefix=prefix)
        if OWNER:
            os.chown(self.name, *OWNER)

    def __enter__(self):
        return self.name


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
        # Drawing anywhere on the screen is reported on the root window (nothing else draws on
        # this display), so the first damage after a map is the first frame shown in it.
        self.damage_event = None
        name = ctypes.util.find_library("Xdamage")
        if name:
            xd = ctypes.cdll.LoadLibrary(name)
            xd.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                                 ctypes.POINTER(ctypes.c_int)]
            xd.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
            xd.XDamageCreate.restype = ctypes.c_ulong
            base, err = ctypes.c_int(), ctypes.c_int()
            if xd.XDamageQueryExtension(self.dpy, ctypes.byref(base), ctypes.byref(err)):
                xd.XDamageCreate(self.dpy, root, DAMAGE_REPORT_RAW_RECTANGLES)
                self.x.XFlush(self.dpy)
                self.damage_event = base.value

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

    def wait_mapped_and_drawn(self, timeout):
        """(map time, first drawing after the map), either None when it did not come."""
        deadline = time.monotonic() + timeout
        mapped = None
        while time.monotonic() < deadline:
            while self.x.XPending(self.dpy):
                self.x.XNextEvent(self.dpy, self.ev)
                kind = ctypes.c_int.from_buffer(self.ev).value
                if kind == MAP_NOTIFY and mapped is None:
                    mapped = time.monotonic()
                elif mapped is not None and kind == self.damage_event:
                    return mapped, time.monotonic()
            if mapped is not None and self.damage_event is None:
                return mapped, None
            select.select([self.fd], [], [], 0.05)
        return mapped, None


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
        p = subprocess.Popen(run_as(self.argv_fn(run_dir)), env=e, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             cwd=run_dir)
        mapped = watcher.wait_mapped(20)
        return p, t0, (mapped - t0) if mapped else None


def measure(prog, env, watcher, starts, idle_from, idle_for, rss_at):
    """Median start time; CPU over [idle_from, idle_from + idle_for]; RSS at rss_at (s after exec)."""
    times = []
    for _ in range(starts):
        with TempDir(prefix="mb-measure-") as d:
            p, _, t = prog.start(env, watcher, d)
            stop(p)
            if t is not None:
                times.append(t)
    out = {"start_s": statistics.median(times) if times else None}
    with TempDir(prefix="mb-measure-") as d:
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


# A walk through the game's screens, one step every few seconds: (input line, the screen it
# leads to). The daily reward is claimed first (the popup a first start shows); the home screen's
# pages are walked twice, so that what the second walk adds shows a cache that only grows; then
# a journey board and a popup over it.
TOUR_FIRST = [("click ButtonClaim", "home")]
TOUR = [("tap 170 1816", "store"), ("tap 830 422", "store, themes"), ("tap 324 1816", "levels"),
        ("tap 756 1816", "calendar"), ("tap 972 1816", "records"), ("tap 540 1816", "home")]
TOUR_LAST = [("click Btn_Play_Journey", "journey board"), ("key escape", "settings popup")]
TOUR_START, TOUR_STEP = 8.0, 3.0


def tour_script():
    """The input script and, per step, (time of the step, label, walk)."""
    steps = [(line, label, 0) for line, label in TOUR_FIRST]
    for walk in (1, 2):
        steps += [(line, label, walk) for line, label in TOUR]
    steps += [(line, label, 3) for line, label in TOUR_LAST]
    lines, plan = [], []
    for i, (line, label, walk) in enumerate(steps):
        t = TOUR_START + i * TOUR_STEP
        lines.append(f"{t:.1f} {line}\n")
        plan.append((t, label, walk))
    return "".join(lines), plan


def memory_tour(exe, env, watcher):
    """RSS on each screen of the walk, read just before the next step."""
    script, plan = tour_script()
    out = []
    with TempDir(prefix="mb-measure-") as d:
        p, t0, _ = Program("game, tour", game_argv(exe, None, script, [])).start(env, watcher, d)
        try:
            for t, label, walk in plan:
                time.sleep(max(0.0, t0 + t + TOUR_STEP - 0.3 - time.monotonic()))
                if p.poll() is not None:
                    break
                out.append({"screen": label, "walk": walk, "rss_mb": status(p.pid, "VmRSS") / 1024.0})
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
    with TempDir(prefix="mb-measure-") as d:
        report = os.path.join(d, "report.json")
        prog = Program("game", game_argv(exe, None, "", ["--run-for", str(seconds), "--report", report]))
        p, t0, _ = prog.start(env, watcher, d)
        p.wait(seconds * 4 + 20)
        wall = time.monotonic() - t0
        with open(report) as f:
            game = json.load(f)["time"]
    return {"game_s": game, "wall_s": wall}


def spread(values):
    """Median, quartiles and range of a list, for printing."""
    v = sorted(values)
    q = statistics.quantiles(v, n=4) if len(v) >= 2 else [v[0], v[0], v[0]]
    return {"median": statistics.median(v), "q1": q[0], "q3": q[2], "min": v[0], "max": v[-1], "n": len(v)}


def fmt_spread(d, unit="", scale=1.0, digits=3):
    f = f"{{:.{digits}f}}"
    return (f"median {f.format(d['median'] * scale)}{unit} (quartiles {f.format(d['q1'] * scale)}-"
            f"{f.format(d['q3'] * scale)}, range {f.format(d['min'] * scale)}-{f.format(d['max'] * scale)}, "
            f"{d['n']} runs)")


def prepare_store(exe, data_dir):
    """One headless run with the measuring prefs, so that timed starts open an existing store."""
    with TempDir(prefix="mb-measure-") as d:
        imp = os.path.join(d, "import.json")
        with open(imp, "w") as f:
            json.dump({"prefs": {"complete_the_tutorial": 1, "consentVerified": 1, "consentAllowed": 1}}, f)
        subprocess.run(run_as([exe, "--headless", "--data-dir", data_dir, "--prefs-import", imp, "--run-for", "0.1"]),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)


def start_rounds(bare_exe, games, data_dir, env, watcher, rounds):
    """Exec to map (all) and to each game's first frame, one start of each per round, the order
    turning from round to round. games: {label: executable}, measured against the same floor."""
    rows = {"bare_map": []}
    programs = {"bare": [bare_exe]}
    for label, exe in games.items():
        programs[label] = [exe, "--data-dir", data_dir]
        for k in ("map", "frame", "map_ratio", "frame_ratio"):
            rows[f"{label}_{k}"] = []
    names = list(programs)
    for name in names:
        # untimed: what each program keeps between starts is made here
        time.sleep(0.1)
        watcher.drain()
        p = subprocess.Popen(run_as(programs[name]), env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        watcher.wait_mapped_and_drawn(20)
        time.sleep(0.3)
        stop(p)
    for r in range(rounds):
        got = {}
        for name in names[r % len(names):] + names[:r % len(names)]:
            time.sleep(0.1)  # the last window's teardown is drawn and drained first
            watcher.drain()
            t0 = time.monotonic()
            p = subprocess.Popen(run_as(programs[name]), env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            mapped, drawn = watcher.wait_mapped_and_drawn(20)
            stop(p)
            got[name] = (mapped - t0 if mapped else None, drawn - t0 if drawn else None)
        bare_map = got["bare"][0]
        if bare_map is None:
            continue
        rows["bare_map"].append(bare_map)
        for label in games:
            game_map, game_frame = got[label]
            if game_map is not None:
                rows[f"{label}_map"].append(game_map)
                rows[f"{label}_map_ratio"].append(game_map / bare_map)
            if game_frame is not None:
                rows[f"{label}_frame"].append(game_frame)
                rows[f"{label}_frame_ratio"].append(game_frame / bare_map)
        if "other" in games and got["game"][1] and got["other"][1]:
            # before/after in the same round, free of the floor's own spread
            rows.setdefault("game_frame_vs_other", []).append(got["game"][1] / got["other"][1])
    return {k: spread(v) for k, v in rows.items() if v}


class ReportWatch:
    """The moment a file is renamed into a folder (the game writes its report so), via inotify."""

    def __init__(self, folder):
        self.libc = ctypes.CDLL(None, use_errno=True)
        self.fd = self.libc.inotify_init1(os.O_NONBLOCK)
        if self.fd < 0 or self.libc.inotify_add_watch(self.fd, folder.encode(), IN_MOVED_TO) < 0:
            raise SystemExit("inotify is not available")

    def wait(self, timeout):
        if select.select([self.fd], [], [], timeout)[0]:
            now = time.monotonic()
            try:
                os.read(self.fd, 65536)
            except BlockingIOError:
                pass
            return now
        return None

    def close(self):
        os.close(self.fd)


def home_interactive_at(exe, data_dir):
    """The game time of the first interactive frame of the home screen, headless."""
    def scene_at(seconds):
        with TempDir(prefix="mb-measure-") as d:
            report = os.path.join(d, "report.json")
            subprocess.run(run_as([exe, "--headless", "--data-dir", data_dir, "--run-for", f"{seconds:.4f}", "--report", report]),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            with open(report) as f:
                return json.load(f)["scene"]
    # The frame the home scene becomes active in, to a frame (the waits are game time), then the
    # scene loader's own tail (0.2 s after activation, then a frame and the popup layer's 0.1 s)
    # before the screen takes input.
    step = 1.0 / 60
    lo, hi = 0.0, 20.0
    if scene_at(hi) != "2_Home":
        raise SystemExit("the home screen was not reached headless")
    while hi - lo > step:
        mid = (lo + hi) / 2
        if scene_at(mid) == "2_Home":
            hi = mid
        else:
            lo = mid
    return hi, hi + 0.2 + 0.1 + 3 * step


def headless_home(games, data_dir, runs):
    """Headless exec to the first interactive frame of the home screen, wall time; the builds take
    turns run by run, so that the load of a shared machine falls on each alike."""
    at = {label: home_interactive_at(exe, data_dir) for label, exe in games.items()}
    times = {label: [] for label in games}
    labels = list(games)
    with TempDir(prefix="mb-measure-") as d:
        watch = ReportWatch(d)
        report = os.path.join(d, "report.json")
        for r in range(runs):
            for label in labels[r % len(labels):] + labels[:r % len(labels)]:
                if os.path.exists(report):
                    os.remove(report)
                t0 = time.monotonic()
                p = subprocess.Popen(run_as([games[label], "--headless", "--data-dir", data_dir, "--run-for",
                                             f"{at[label][1]:.4f}", "--report", report]),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                t = watch.wait(20)
                p.wait()
                if t is not None:
                    times[label].append(t - t0)
        watch.close()
    return {label: {"home_active_s": at[label][0], "interactive_s": at[label][1], "wall": spread(times[label])}
            for label in games}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build-test")
    ap.add_argument("--display", default=None)
    ap.add_argument("--starts", type=int, default=5)
    ap.add_argument("--game", default=None, help="the game executable (default: BUILD/mergeboard)")
    ap.add_argument("--peer", default=shutil.which("gnome-2048") or "/usr/games/gnome-2048")
    ap.add_argument("--rounds", type=int, default=20, help="start rounds (a floor and a game start each)")
    ap.add_argument("--start-only", action="store_true", help="only the start figures (windowed and headless)")
    ap.add_argument("--memory-only", action="store_true",
                    help="only the memory figures (floor, game screens, walk, peer), --memory-runs times")
    ap.add_argument("--memory-runs", type=int, default=1)
    ap.add_argument("--compare", default=None, metavar="EXE",
                    help="another build of the game, started in the same rounds (before/after)")
    ap.add_argument("--user", default=None,
                    help="run the measured programs as this user (default when run as root: nobody)")
    args = ap.parse_args()
    global RUN_AS, OWNER
    user = args.user or ("nobody" if os.geteuid() == 0 else None)
    home = None
    if user and user != pwd.getpwuid(os.geteuid()).pw_name:
        pw = pwd.getpwnam(user)
        OWNER = (pw.pw_uid, pw.pw_gid)
        RUN_AS = ["setpriv", f"--reuid={pw.pw_uid}", f"--regid={pw.pw_gid}", "--clear-groups", "--"]
        home = TempDir(prefix="mb-measure-home-")
        print(f"measured programs run as {user} (home {home.name})", file=sys.stderr)
    exe = os.path.abspath(args.game or os.path.join(args.build, "mergeboard"))
    games = {"game": exe}
    if args.compare:
        games["other"] = os.path.abspath(args.compare)
    store = TempDir(prefix="mb-measure-store-")
    prepare_store(exe, store.name)
    home_start = None if args.memory_only else headless_home(games, store.name, max(5, args.rounds))

    xvfb = None
    display = args.display
    if not display:
        # a free display number of the server's own choosing: others may be measuring beside
        rfd, wfd = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(wfd,))
        os.close(wfd)
        with os.fdopen(rfd) as f:
            display = ":" + f.readline().strip()
        if display == ":":
            raise SystemExit("Xvfb did not start")
    env = dict(os.environ, DISPLAY=display)
    if home:
        env["HOME"] = home.name
        for k in ("XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XCOMPOSECACHE"):
            env.pop(k, None)
    env.pop("SDL_VIDEODRIVER", None)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    try:
        watcher = MapWatcher(display)
        bare_exe = os.path.abspath(os.path.join(args.build, "bench_bare_window"))
        if args.memory_only:
            for _ in range(args.memory_runs):
                print_memory(memory_rows(exe, bare_exe, args.peer, env, watcher))
            return
        starts = start_rounds(bare_exe, games, store.name, env, watcher, args.rounds)
        if args.start_only:
            print_start(starts, home_start)
            return
        bare = Program("bare SDL2 window", lambda d: [bare_exe])
        popup = Program("game, daily-reward popup", game_argv(exe, None, "", []))
        home = Program("game, home", game_argv(exe, None, "8 click ButtonClaim\n", []))
        play = Program("game, play", game_argv(os.path.abspath(exe), None, "8 click ButtonClaim\n10.5 click Btn_Play_Classic\n", []))
        rows = {}
        rows["bare"] = measure(bare, env, watcher, args.starts, 3, 5, 8)
        rows["popup"] = measure(popup, env, watcher, args.starts, 12, 5, 17.5)
        rows["home"] = measure(home, env, watcher, 0, 15, 5, 20.5)
        rows["play"] = measure(play, env, watcher, 0, 3, 1, 14)
        rows["tour"] = memory_tour(exe, env, watcher)
        if os.path.exists(args.peer):
            peer = Program("desktop peer", lambda d: [args.peer], {"HOME": tempfile.gettempdir()})
            rows["peer"] = measure(peer, env, watcher, args.starts, 3, 5, 8)
        clock = wall_clock_check(os.path.abspath(exe), env, watcher, 12)
    finally:
        if xvfb:
            stop(xvfb)

    b = rows["bare"]
    print(json.dumps(rows, indent=1))
    print_start(starts, home_start)
    print(f"idle home CPU (bobbing icon), all threads: {rows['home']['idle_cpu_pct']:.2f}% of a core "
          f"(bare window {b['idle_cpu_pct']:.2f}%; budget 2%), threads {rows['home']['threads']}")
    print(f"idle daily-reward popup CPU (pulsing card), all threads: {rows['popup']['idle_cpu_pct']:.2f}% of a core")
    print(f"play CPU with animations: {rows['play']['play_cpu_pct']:.1f}% of a core")
    print_memory(rows, peer=False)
    if "peer" in rows:
        p = rows["peer"]
        print(f"desktop peer: start {p['start_s']:.3f} s, idle CPU {p['idle_cpu_pct']:.2f}%, RSS {p['rss_mb']:.1f} MB")
    print(f"game time {clock['game_s']:.2f} s in {clock['wall_s']:.2f} s of wall time (includes start and exit)")


def memory_rows(exe, bare_exe, peer_exe, env, watcher):
    rows = {"bare": measure(Program("bare SDL2 window", lambda d: [bare_exe]), env, watcher, 0, 3, 1, 8),
            "popup": measure(Program("game, daily-reward popup", game_argv(exe, None, "", [])), env, watcher, 0, 12, 1, 14),
            "home": measure(Program("game, home", game_argv(exe, None, "8 click ButtonClaim\n", [])), env, watcher, 0, 12, 1, 14),
            "play": measure(Program("game, play", game_argv(exe, None, "8 click ButtonClaim\n10.5 click Btn_Play_Classic\n", [])),
                            env, watcher, 0, 3, 1, 14),
            "tour": memory_tour(exe, env, watcher)}
    if os.path.exists(peer_exe):
        rows["peer"] = measure(Program("desktop peer", lambda d: [peer_exe], {"HOME": tempfile.gettempdir()}), env, watcher, 0, 3, 1, 8)
    return rows


def print_memory(rows, peer=True):
    b = rows["bare"]["rss_mb"]
    print(f"memory while playing (a classic board): {rows['play']['rss_mb']:.1f} MB, bare {b:.1f} MB, "
          f"above the floor {rows['play']['rss_mb'] - b:.1f} MB (budget 30)")
    for key, what in (("home", "home screen"), ("popup", "daily-reward popup over the home screen")):
        print(f"memory on the {what}: {rows[key]['rss_mb']:.1f} MB, above the floor {rows[key]['rss_mb'] - b:.1f} MB")
    tour = rows.get("tour") or []
    for walk in (1, 2, 3):
        seen = [r for r in tour if r["walk"] == walk]
        if not seen:
            continue
        top = max(seen, key=lambda r: r["rss_mb"])
        what = f"walk {walk} through the home pages" if walk < 3 else "then a board"
        print(f"memory, {what}: highest {top['rss_mb']:.1f} MB ({top['screen']}, above the floor "
              f"{top['rss_mb'] - b:.1f} MB), at its end {seen[-1]['rss_mb']:.1f} MB; "
              + ", ".join(f"{r['screen']} {r['rss_mb']:.1f}" for r in seen))
    if peer and "peer" in rows:
        print(f"desktop peer: RSS {rows['peer']['rss_mb']:.1f} MB")


def print_start(starts, homes):
    print(json.dumps({"start": starts, "headless_home": homes}, indent=1))
    if "bare_map" in starts:
        print(f"exec to mapped window, bare SDL2 window: {fmt_spread(starts['bare_map'], ' ms', 1e3, 1)}")
    for label, home in homes.items():
        if f"{label}_map" in starts:
            print(f"{label}: exec to mapped window   {fmt_spread(starts[label + '_map'], ' ms', 1e3, 1)}")
            print(f"{label}:   ratio to the bare map  {fmt_spread(starts[label + '_map_ratio'], digits=2)}")
        if f"{label}_frame" in starts:
            print(f"{label}: exec to its first frame {fmt_spread(starts[label + '_frame'], ' ms', 1e3, 1)}")
            print(f"{label}:   ratio to the bare map  {fmt_spread(starts[label + '_frame_ratio'], digits=2)} (budget 1.1)")
        if label == "other" and "game_frame_vs_other" in starts:
            print(f"game against other, first frame, same round: {fmt_spread(starts['game_frame_vs_other'], digits=3)}")
        print(f"{label}: headless exec to the interactive home screen (game time {home['interactive_s']:.2f} s): "
              f"{fmt_spread(home['wall'], ' ms', 1e3, 1)} (budget 100 ms)")


if __name__ == "__main__":
    main()
