#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Runs Klikora's benchmarks and writes bench/RESULTS.md.

    bench.py BUILD_DIR RESULTS_FILE [--windows WINDOWS_BUILD_DIR] [--web WEB_BUILD_DIR]
                                               start-up and where it goes, click cost, idle
                                               cost, sizes; the Windows build under Wine;
                                               the page in Chromium (bench_browser.py)
    bench.py BUILD_DIR RESULTS_FILE --peers    the programs a user would pick instead

Start-up runs from fork/exec to the first complete paint: the first instant the window's
pixels on the X server equal a reference picture of it grabbed once, after it settled
(bench/paint_probe watches from outside, at every damage report). Klikora runs in pairs
with each baseline, back to back in random order, in two environments: bare (a private Xvfb
alone) and desktop-like (the same with a private session bus and openbox). Ratios are taken
per pair. The click cost is counted in instructions under callgrind; that is the one figure
that fails the run when it misses its target. Each run rewrites only its own part of
RESULTS.md. Every wait is bounded."""
import collections
import os
import platform
import random
import re
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

import bench_browser

RUNS = 30  # pairs of Klikora and each baseline, in each environment
PEER_RUNS = 11  # pairs of Klikora and each peer
WINE_RUNS = 15  # pairs of klikora.exe and the bare window under Wine
CLICKS = 11000  # wall-clock clicks in process: a thousand rounds of eleven
CALLGRIND_CLICKS = 220  # twenty rounds
PROBE_CLICKS = 44  # clicks from outside, on Klikora and on the peers
IDLE_SECONDS = 10
TIMEOUT = 120  # seconds for any one helper; the probe gives up on a program after 30

CLICK_TARGET = 850_000  # instructions per click: the gate
EXE_TARGET = 10 * 1024 * 1024  # klikora.exe, stripped, bytes
ZIP_TARGET = 5 * 1024 * 1024  # the zip users download, bytes
START_TARGET = 1.05  # painted time, Klikora / Qt with text
CPU_TARGET = 1.05  # CPU until painted, Klikora / Qt with text
RSS_TARGET = 1.03  # peak RSS at paint, Klikora / Qt with text

BASELINES = ("Qt with text", "bare Qt", "bare Xlib")

# Where start-up goes. Callgrind writes its counts at each boundary: on entering a "before"
# function or on leaving an "after" one. A phase ends at its boundary's first call after the
# previous phase ended, so a function that also runs earlier (addTab, setTabText) ends one
# phase per call, in order. The names are the symbols of the unstripped builds.
FLUSH = "QBackingStore::flush(QRegion const&, QWindow*, QPoint const&)"
PHASE_BOUNDARIES = {
    "klikora": (
        ("libraries", "before", "main"),
        ("application", "after", "QApplication::QApplication(int&, char**, int)"),
        ("before window", "before", "TForm1::TForm1(QWidget*)"),
        ("window", "before", "controls::RaisedBevel::RaisedBevel(QWidget*)"),
        ("trainer page", "after", "QTabWidget::addTab(QWidget*, QString const&)"),
        ("about page", "after", "QTabWidget::addTab(QWidget*, QString const&)"),
        ("status bar", "before", "QLabel::setText(QString const&)"),
        ("trainer texts", "after", "QTabWidget::setTabText(int, QString const&)"),
        ("about texts", "after", "QTabWidget::setTabText(int, QString const&)"),
        ("window rest", "after", "TForm1::TForm1(training::TrainingState&, TimeSources, QWidget*)"),
        ("show", "before", "QCoreApplication::exec()"),
        ("events", "before", "QWidgetRepaintManager::paintAndFlush()"),
        ("paint", "after", FLUSH),
    ),
    "Qt with text": (
        ("libraries", "before", "main"),
        ("application", "after", "QApplication::QApplication(int&, char**, int)"),
        ("window", "after", "QLabel::QLabel(QString const&, QWidget*, QFlags<Qt::WindowType>)"),
        ("measure", "before", "QWidget::show()"),
        ("show", "before", "QCoreApplication::exec()"),
        ("events", "before", "QWidgetRepaintManager::paintAndFlush()"),
        ("paint", "after", FLUSH),
    ),
}
PHASE_ROWS = (
    ("libraries", "process and libraries: exec to main (loading, relocation, static constructors)"),
    ("application", "application object: platform plugin, X connection, session bus"),
    ("before window", "… Klikora: style object, window icon, held keys' setting"),
    ("window", "… Klikora: window font (the font database), scroll area, tab widget; Qt with "
               "text: the label"),
    ("trainer page", "… Klikora: trainer page, its controls"),
    ("about page", "… Klikora: about page, its controls"),
    ("status bar", "… Klikora: status bar"),
    ("trainer texts", "… Klikora: trainer page's texts and tab"),
    ("about texts", "… Klikora: about page's texts (the memo's) and tab"),
    ("window rest", "… Klikora: the window's place, the labels' fonts, scaling, status bar, "
                    "locale"),
    ("measure", "… Qt with text: the label's text measured"),
    ("show", "show: polish, layout, native window, map"),
    ("events", "event loop until the paint: expose, resize"),
    ("paint", "first paint and flush"),
)
# The rows that build the window, different in each program, and their sum.
WINDOW_ROWS = ("before window", "window", "trainer page", "about page", "status bar",
               "trainer texts", "about texts", "window rest", "measure")
# What runs across phases: the font database and font engines, the style's creation and its
# polish. The font database is read inside the first engine's load where nothing asked
# for it earlier, so that nested part is counted once.
FONT_LOAD = "QFontDatabasePrivate::load(QFontPrivate const*, int)"
FONT_DATABASE = "QFontDatabasePrivate::ensureFontDatabase()"
FONT_FIND = "QFontDatabasePrivate::findFont(QFontDef const&, int, bool)"
STYLE_FUNCTIONS = ("QStyleFactory::create(QString const&)", "QWidget::ensurePolished() const")
PEERS_MARKER = "<!-- The part below is written by `make bench-peers`; `make bench` keeps it. -->"
# The peers' pictures may differ from run to run in a few pixels (GCompris renders some
# text pixels differently each time); in the peers' part every program gets this allowance.
PEER_TOLERANCE = 100

Peer = collections.namedtuple(
    "Peer", "name package command first_run setup click button clicks what_clicked")

# Window coordinates were read off screenshots at 1024 x 768 under openbox's default theme.
PEERS = (
    Peer("GCompris", "gcompris-qt", ["/usr/games/gcompris-qt"],
         first_run=((975, 47), (511, 597)), setup=(), click=(160, 50), button=1, clicks=5,
         what_clicked="the first category icon of its menu"),
    Peer("GNOME Mines", "gnome-mines", ["/usr/games/gnome-mines"],
         first_run=(), setup=((203, 162),), click=(47, 94), button=3, clicks=PROBE_CLICKS,
         what_clicked="right clicks on a cell of the 8 × 8 board: flag, unflag"),
    Peer("KMines", "kmines", ["/usr/games/kmines"],
         first_run=(), setup=(), click=(124, 85), button=3, clicks=PROBE_CLICKS,
         what_clicked="right clicks on a cell of the easy board: flag, and on"),
)
FIRST_RUN_NOTE = ("GCompris shows two dialogs on its first start: its welcome (closed with its "
                  "X at the top right) and an offer to download voices and images (answered "
                  "No); one unmeasured first start in the run's private HOME clicks them, so "
                  "the measured starts show its menu. It still tries to download them at each "
                  "start; there is no route to its server here, and that fails at once.")


class BenchError(Exception):
    pass


def fail(message):
    print(f"bench: {message}", file=sys.stderr)
    sys.exit(1)


def run(command, env, timeout=TIMEOUT, cwd=None):
    try:
        result = subprocess.run(command, env=env, cwd=cwd, capture_output=True, text=True,
                                timeout=timeout)
    except subprocess.TimeoutExpired:
        raise BenchError(f"{os.path.basename(command[0])} did not finish within {timeout} s")
    if result.returncode != 0:
        lines = [line for line in result.stderr.splitlines() if line.startswith(
            os.path.basename(command[0]) + ":")] or result.stderr.strip().splitlines()
        raise BenchError(lines[-1] if lines else
                         f"{os.path.basename(command[0])} exited with {result.returncode}")
    return result.stdout


def stop(process, timeout=5, kill=False):
    """Ends a process this script started, and what it started in turn, by their ids; with
    kill, at once (a program under callgrind would write its counts on the way out)."""
    if process.poll() is not None:
        return
    for child in descendants(process.pid):
        try:
            os.kill(child, signal.SIGKILL if kill else signal.SIGTERM)
        except ProcessLookupError:
            pass
    if kill:
        process.kill()
    else:
        process.terminate()
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout)


def descendants(pid):
    children = collections.defaultdict(list)
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                fields = open(f"/proc/{entry}/stat").read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            children[int(fields[1])].append(int(entry))
    found, queue = [], [pid]
    while queue:
        for child in children[queue.pop()]:
            found.append(child)
            queue.append(child)
    return found


def read_line(stream, timeout, what):
    """A line from a child's pipe, or an error once `timeout` seconds have passed."""
    deadline = time.monotonic() + timeout
    data = b""
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([stream], [], [], left)[0]:
            raise BenchError(f"{what} did not start within {timeout} s")
        chunk = os.read(stream.fileno() if hasattr(stream, "fileno") else stream, 256)
        if not chunk:
            raise BenchError(f"{what} ended at start")
        data += chunk
    return data.decode().strip()


class Xvfb:
    """A private X server on a display number it picks itself (-displayfd)."""

    def __enter__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-noreset",
             "-nolisten", "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write)
        try:
            self.display = ":" + read_line(read, 10, "Xvfb")
        except BenchError:
            stop(self.process)
            raise
        finally:
            os.close(read)
        return self.display

    def __exit__(self, *exception):
        stop(self.process)


class Desktop:
    """A private session bus and openbox on the display: what a desktop gives a program."""

    def __init__(self, env, probe, runtime):
        self.env, self.probe, self.runtime = env, probe, runtime
        self.processes = []

    def __enter__(self):
        bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1",
             f"--address=unix:dir={self.runtime}"], env=self.env, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL)
        self.processes.append(bus)
        try:
            env = dict(self.env, DBUS_SESSION_BUS_ADDRESS=read_line(bus.stdout, 10, "dbus-daemon"))
            self.processes.append(subprocess.Popen(
                ["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL))
            run([self.probe, "--wait-wm", "10"], env)
        except BenchError:
            self.__exit__()
            raise
        return env

    def __exit__(self, *exception):
        for process in reversed(self.processes):
            stop(process)


class Wine:
    """A Wine prefix of the run's own, its server kept running between programs, so that each
    start measured is the program's and not the server's."""

    def __init__(self, env, runtime):
        self.env = dict(env, WINEPREFIX=os.path.join(runtime, "wine"), WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        self.server = None

    def quietly(self, command, timeout):
        # Wine's services outlive the command that started them and would hold its pipes.
        try:
            subprocess.run(command, env=self.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise BenchError(f"{' '.join(command)} did not finish within {timeout} s")

    def __enter__(self):
        self.quietly(["wine", "wineboot", "--init"], 300)
        self.quietly(["wineserver", "-k"], TIMEOUT)
        self.quietly(["wineserver", "-w"], TIMEOUT)
        self.server = subprocess.Popen(["wineserver", "-f", "-p"], env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The services start with the first program, and stay up with the server.
        self.quietly(["wine", "cmd", "/c", "exit"], 300)
        return self.env

    def __exit__(self, *exception):
        self.quietly(["wineserver", "-k"], TIMEOUT)
        stop(self.server)


class Bench:
    def __init__(self, build, runtime, seed):
        self.build = build
        self.runtime = runtime
        self.home = os.path.join(runtime, "home")
        os.makedirs(self.home)
        self.rng = random.Random(seed)
        self.probe_path = f"{build}/bench/paint_probe"

    def probe(self, env, command, reference, write=False, options=()):
        output = run([self.probe_path, "--reference" if write else "--expect", reference,
                      *options, "--", *command], env, cwd=self.home)
        figures = {}
        for pair in output.split():
            name, value = pair.split("=", 1)
            figures[name] = [int(v) for v in value.split(",")] if "," in value or name in (
                "click_us", "repaints") else int(value)
        return figures

    def reference(self, env, label, name, command, options=()):
        path = os.path.join(self.runtime, re.sub(r"\W+", "-", f"{label}-{name}") + ".ref")
        self.probe(env, command, path, write=True, options=options)  # also warms caches
        return path

    def paired(self, env, label, commands, partners, runs, options=()):
        """Klikora and each partner back to back, in random order; ratios per pair."""
        references = {name: self.reference(env, label, name, command)
                      for name, command in commands.items()}
        samples = {name: [] for name in commands}
        ratios = {name: {"painted": [], "rss": [], "cpu": []} for name in partners}
        for _ in range(runs):
            for partner in self.rng.sample(partners, len(partners)):
                pair = self.rng.sample(["klikora", partner], 2)
                figures = {name: self.probe(env, commands[name], references[name],
                                            options=options) for name in pair}
                for name in pair:
                    samples[name].append(figures[name])
                ratios[partner]["painted"].append(
                    figures["klikora"]["painted_us"] / figures[partner]["painted_us"])
                ratios[partner]["rss"].append(
                    figures["klikora"]["rss_kb"] / figures[partner]["rss_kb"])
                ratios[partner]["cpu"].append(
                    figures["klikora"]["cpu_us"] / figures[partner]["cpu_us"])
        return references, samples, ratios

    def phases(self, env):
        """Start-up phases of Klikora and Qt with text, on the unstripped builds."""
        commands = {"klikora": f"{self.build}/src/klikora",
                    "Qt with text": f"{self.build}/bench/text_qt"}
        return {name: startup_phases([command], PHASE_BOUNDARIES[name], env, self.runtime,
                                     self.home) for name, command in commands.items()}

    def target_places(self, env):
        lines = run([f"{self.build}/bench/target_places", str(PROBE_CLICKS)], env).split()
        return lines[0], lines[1:]


def quartiles(values):
    if len(values) < 2:
        return values[0], values[0], values[0]
    return tuple(statistics.quantiles(values, n=4, method="inclusive"))


def spread(values, digits=2):
    low, median, high = quartiles(values)
    return (f"{median:.{digits}f} ({low:.{digits}f}–{high:.{digits}f}; "
            f"{min(values):.{digits}f}–{max(values):.{digits}f})")


def summary(values, digits=1):
    return (f"{min(values):.{digits}f} / {statistics.median(values):.{digits}f} / "
            f"{max(values):.{digits}f}")


def beside(value, target):
    """The value with as many decimals as it takes to show which side of the target it is."""
    for digits in range(3, 7):
        if round(value, digits) != round(target, digits):
            return f"{value:.{digits}f}"
    return f"{value:.3f}"


def verdict(value, target):
    shown = beside(value, target)
    digits = len(shown.split(".")[1])
    gap = f"{abs(value - target):.{digits}f}"
    if float(gap) == 0:
        gap = f"less than {10 ** -digits:.{digits}f}"
    if value == target:
        return f"{shown}: met"
    if value < target:
        return f"{shown}: met, {gap} under"
    return f"{shown}: missed by {gap}"


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def check_build(build):
    needed = ["src/klikora", "bench/bare_qt", "bench/text_qt", "bench/bare_xlib",
              "bench/paint_probe", "bench/click_latency", "bench/target_places"]
    for path in needed:
        if not os.access(os.path.join(build, path), os.X_OK):
            fail(f"{os.path.join(build, path)} is missing: build the benchmarks first "
                 f"(make bench)")
    for tool in ("Xvfb", "dbus-daemon", "openbox", "valgrind", "strip"):
        if shutil.which(tool) is None:
            fail(f"{tool} is not installed: scripts/install-deps bench")


def stripped_copies(build, folder):
    programs = {
        "klikora": f"{build}/src/klikora",
        "bare Qt": f"{build}/bench/bare_qt",
        "Qt with text": f"{build}/bench/text_qt",
        "bare Xlib": f"{build}/bench/bare_xlib",
    }
    copies = {}
    for name, path in programs.items():
        copy = os.path.join(folder, os.path.basename(path))
        shutil.copy(path, copy)
        run(["strip", copy], None)
        copies[name] = [copy]
    return copies


def plain_env(display, runtime, home):
    """The caller's environment less any session it belongs to, on the private display."""
    env = {name: value for name, value in os.environ.items()
           if not name.startswith(("DBUS_", "XDG_", "QT_", "WAYLAND", "SESSION_MANAGER"))}
    env.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime, HOME=home, QT_QPA_PLATFORM="xcb")
    return env


def machine_line():
    cpu = next((line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo")
                if line.startswith("model name")), platform.machine())
    qt = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "libqt6core6"],
                        capture_output=True, text=True).stdout or "?"
    return (f"{cpu}, {os.cpu_count()} cores, {platform.system()} {platform.release()}, "
            f"Qt {qt}, Xvfb 1024 x 768 -noreset, {time.strftime('%Y-%m-%d')}")


# ---- make bench ------------------------------------------------------------------------

def instructions_per_click(build, env):
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "callgrind.out")
        run(["valgrind", "--tool=callgrind", "--collect-atstart=no",
             f"--callgrind-out-file={out}", f"{build}/bench/click_latency",
             str(CALLGRIND_CLICKS)], env, timeout=900)
        text = open(out).read()
    return int(re.search(r"^(?:summary|totals): (\d+)", text, re.M).group(1)) / CALLGRIND_CLICKS


def callgrind_part(path, names, arcs=()):
    """One callgrind dump: its trigger, total, the inclusive cost of the named functions
    (their outermost calls) and of the named caller -> callee arcs."""
    functions, inclusive, arc_cost = {}, dict.fromkeys(names, 0), dict.fromkeys(arcs, 0)
    total = trigger = current = callee = None
    call_cost_next = False
    with open(path) as text:
        for line in text:
            if call_cost_next:
                call_cost_next = False
                cost = int(line.split()[1])
                if current in inclusive:
                    inclusive[current] += cost
                if (current, callee) in arc_cost:
                    arc_cost[(current, callee)] += cost
            elif line.startswith(("fn=(", "cfn=(")):
                match = re.match(r"c?fn=\((\d+)\)(?: (.*))?", line.rstrip("\n"))
                if match.group(2) is not None:
                    functions[match.group(1)] = match.group(2)
                if line[0] == "f":
                    current = functions.get(match.group(1))
                else:
                    callee = functions.get(match.group(1))
            elif line.startswith("calls="):
                call_cost_next = True
            elif line[:1].isdigit() or line[:1] in ("+", "-", "*"):
                if current in inclusive:
                    inclusive[current] += int(line.split()[1])
            elif line.startswith("summary:"):
                total = int(line.split()[1])
            elif line.startswith("desc: Trigger:"):
                trigger = line.split(":", 2)[2].strip()
    return trigger, total, inclusive, arc_cost


def startup_phases(command, boundaries, env, runtime, cwd):
    """Instructions of each start-up phase up to the first flush of a paint, under callgrind,
    with the fonts and the style counted within each phase."""
    folder = tempfile.mkdtemp(dir=runtime)
    triggers = sorted({(kind, function) for _, kind, function in boundaries})
    process = subprocess.Popen(
        ["valgrind", "--tool=callgrind", f"--callgrind-out-file={folder}/out.%p"] +
        [f"--dump-{kind}={function}" for kind, function in triggers] + command,
        env=env, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        # Each dump is a file of its own, out.PID.1, out.PID.2 ..., complete once its totals
        # line is written; the flush's dump ends the run.
        out = f"{folder}/out.{process.pid}"
        deadline, seen, flushed = time.monotonic() + 600, 0, False
        while not flushed:
            if process.poll() is not None:
                raise BenchError(f"{os.path.basename(command[0])} ended under callgrind "
                                 "before its first paint")
            if time.monotonic() > deadline:
                raise BenchError(f"{os.path.basename(command[0])} did not paint under "
                                 "callgrind within 600 s")
            try:
                with open(f"{out}.{seen + 1}") as part:
                    text = part.read()
            except FileNotFoundError:
                text = ""
            if re.search(r"^totals: \d+\n\Z", text, re.M):
                seen += 1
                flushed = f"--dump-after={FLUSH}" in text[:2000]
            else:
                time.sleep(0.05)
        stop(process, kill=True)
        names = (FONT_LOAD, FONT_DATABASE) + STYLE_FUNCTIONS
        arcs = ((FONT_FIND, FONT_DATABASE),)
        phases = {name: {"instructions": 0, "fonts": 0, "style": 0} for name, _, _ in boundaries}
        step = 0
        for index in range(1, seen + 1):
            trigger, total, inclusive, arc_cost = callgrind_part(f"{out}.{index}", names, arcs)
            if step == len(boundaries):
                break
            name, kind, function = boundaries[step]
            phase = phases[name]
            phase["instructions"] += total
            phase["fonts"] += (inclusive[FONT_LOAD] + inclusive[FONT_DATABASE] -
                               arc_cost[(FONT_FIND, FONT_DATABASE)])
            phase["style"] += sum(inclusive[f] for f in STYLE_FUNCTIONS)
            if trigger == f"--dump-{kind}={function}":
                step += 1
        if step != len(boundaries):
            raise BenchError(f"{os.path.basename(command[0])}: start-up phase "
                             f"'{boundaries[step][0]}' never ended under callgrind")
        return phases
    finally:
        stop(process, kill=True)
        shutil.rmtree(folder, ignore_errors=True)


def click_wall_clock(build, env):
    line = run([f"{build}/bench/click_latency", str(CLICKS)], env)
    return [float(value) for value in line.split()]


def libraries_and_threads(command, env, home):
    process = subprocess.Popen(command, env=env, cwd=home, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        time.sleep(2)
        libraries = {line.split()[-1] for line in open(f"/proc/{process.pid}/maps")
                     if ".so" in line.split()[-1]}
        threads = len(os.listdir(f"/proc/{process.pid}/task"))
    finally:
        stop(process)
    return len(libraries), threads


def startup_section(title, env_note, samples, ratios):
    lines = [
        f"### {title}",
        "",
        env_note,
        "",
        "| program | mapped ms, median | painted ms, min / median / max | CPU ms until painted, "
        "median | peak RSS at paint MiB, min / median / max |",
        "|---|---|---|---|---|",
    ]
    for name in ("klikora",) + BASELINES:
        runs = samples[name]
        lines.append(
            f"| {name} | {statistics.median(r['mapped_us'] for r in runs) / 1000:.1f} "
            f"| {summary([r['painted_us'] / 1000 for r in runs])} "
            f"| {statistics.median(r['cpu_us'] for r in runs) / 1000:.1f} "
            f"| {summary([r['rss_kb'] / 1024 for r in runs])} |")
    lines += [
        "",
        "| Klikora ÷ baseline, per pair | painted: median (IQR; min–max) | CPU until painted: "
        "median (IQR; min–max) | peak RSS at paint: median (IQR; min–max) |",
        "|---|---|---|---|",
    ]
    for name in BASELINES:
        digits = 1 if name == "bare Xlib" else 2
        lines.append(f"| ÷ {name} | {spread(ratios[name]['painted'], digits)} "
                     f"| {spread(ratios[name]['cpu'], digits)} "
                     f"| {spread(ratios[name]['rss'], digits)} |")
    return lines + [""]


def phase_section(title, phases, cpu_ms):
    """Klikora's phases beside Qt with text's: instructions, and the CPU time each would take
    at the program's measured CPU until painted (its share of the instructions)."""
    totals = {name: sum(p["instructions"] for p in phases[name].values()) for name in phases}
    fonts = {name: sum(p["fonts"] for p in phases[name].values()) for name in phases}
    style = {name: sum(p["style"] for p in phases[name].values()) for name in phases}
    phases = {name: dict(phases[name]) for name in phases}

    def cells(name, row):
        phase = phases[name].get(row)
        if phase is None:
            return ["—", "—", "—"]
        share = phase["instructions"] / totals[name]
        return [f"{phase['instructions'] / 1e6:.2f}", f"{share * cpu_ms[name]:.1f}",
                f"{phase['fonts'] / 1e6:.2f}"]

    lines = [
        f"### {title}",
        "",
        "| phase | Klikora: M instructions | CPU ms | of which fonts, M | Qt with text: M "
        "instructions | CPU ms | of which fonts, M | difference, M |",
        "|---|---|---|---|---|---|---|---|",
    ]
    for name in phases:
        phases[name]["window sum"] = {key: sum(phases[name][row][key] for row in WINDOW_ROWS
                                               if row in phases[name])
                                      for key in ("instructions", "fonts", "style")}
    rows = list(PHASE_ROWS[:2]) + [("window sum", "window, built and measured until shown: "
                                    "the rows marked … below")] + list(PHASE_ROWS[2:])
    for row, label in rows:
        if not any(row in phases[name] for name in phases):
            continue
        both = all(row in phases[name] for name in phases)
        difference = phases["klikora"].get(row, {}).get("instructions", 0) - phases[
            "Qt with text"].get(row, {}).get("instructions", 0)
        difference = f"{difference / 1e6:+.2f}" if both else ""
        lines.append(f"| {label} | " + " | ".join(cells("klikora", row) + cells(
            "Qt with text", row)) + f" | {difference} |")
    lines += [
        f"| **until the first flush** | **{totals['klikora'] / 1e6:.2f}** | "
        f"**{cpu_ms['klikora']:.1f}** | {fonts['klikora'] / 1e6:.2f} | "
        f"**{totals['Qt with text'] / 1e6:.2f}** | **{cpu_ms['Qt with text']:.1f}** | "
        f"{fonts['Qt with text'] / 1e6:.2f} | "
        f"{(totals['klikora'] - totals['Qt with text']) / 1e6:+.2f} |",
        "",
        f"Instructions: Klikora {totals['klikora'] / totals['Qt with text']:.3f} × Qt with "
        f"text. Fonts (the font database and the font engines, wherever they load): "
        f"{fonts['klikora'] / 1e6:.2f} M against {fonts['Qt with text'] / 1e6:.2f} M. Style "
        f"(the style's creation and every widget's polish, within the phases above): "
        f"{style['klikora'] / 1e6:.2f} M against {style['Qt with text'] / 1e6:.2f} M.",
        "",
    ]
    return lines


def measure_main(bench, programs, display_env, seed, windows=None):
    print("start-up, bare ...", flush=True)
    _, bare_samples, bare_ratios = bench.paired(display_env, "bare", programs, BASELINES, RUNS)
    print("start-up phases, bare ...", flush=True)
    bare_phases = bench.phases(display_env)
    with Desktop(display_env, bench.probe_path, bench.runtime) as desktop_env:
        print("start-up, desktop-like ...", flush=True)
        references, desk_samples, desk_ratios = bench.paired(
            desktop_env, "desktop", programs, BASELINES, RUNS)
        print("start-up phases, desktop-like ...", flush=True)
        desk_phases = bench.phases(desktop_env)
        print("idle ...", flush=True)
        idle = bench.probe(desktop_env, programs["klikora"], references["klikora"],
                           options=("--idle", str(IDLE_SECONDS)))
    offscreen = dict(display_env, QT_QPA_PLATFORM="offscreen")
    print("instructions per click ...", flush=True)
    per_click = instructions_per_click(bench.build, offscreen)
    print("click wall clock ...", flush=True)
    latency_offscreen = click_wall_clock(bench.build, offscreen)
    latency_x = click_wall_clock(bench.build, display_env)
    print("sizes ...", flush=True)
    sizes = {name: (os.path.getsize(command[0]),) + libraries_and_threads(
        command, display_env, bench.home) for name, command in programs.items()}

    tick_ms = 1000 / os.sysconf("SC_CLK_TCK")
    lines = [
        "# Benchmark results",
        "",
        f"Machine: {machine_line()}. Written by `make bench` (shuffle seed {seed}). The "
        "machine is shared, so times vary between batches; ratios within pairs much less.",
        "",
        "## Start-up: from fork/exec to the first complete paint",
        "",
        "`bench/paint_probe` starts each program (stripped -O3 builds) and watches the X "
        "server from outside. *Painted* is the first instant at which the window's pixels on "
        "the server equal a reference picture of that window, grabbed once per program and "
        "environment after it had not changed for a second (the check runs at every damage "
        "report and every 5 ms, with shared-memory grabs); *mapped*, the map event, comes "
        "before anything is drawn. Peak RSS is the kernel's VmHWM at the paint instant; CPU "
        "until painted is the time the program's threads had run by then (schedstat), which "
        "the machine's other load disturbs less than the clock. "
        f"Klikora runs in pairs with one baseline, back to back in random order, {RUNS} pairs "
        "per baseline and environment; the ratios are taken per pair. Baselines: Qt with "
        "text, a 420 × 275 Qt window with one laid-out line (the toolkit's floor for a window "
        "that shows text: it loads the font database, as Klikora must); bare Qt, the same "
        "window empty; bare Xlib, the machine's floor.",
        "",
    ]
    lines += startup_section(
        "Bare", "A private Xvfb, no session bus, no window manager: every Qt start looks for "
        "a bus and finds none.", bare_samples, bare_ratios)
    lines += startup_section(
        "Desktop-like", "The same Xvfb with a private session bus (`dbus-daemon --session`) "
        "and openbox, which frames and focuses each window; pictures are of the client "
        "window only.", desk_samples, desk_ratios)
    lines += [
        "### Targets, against Qt with text (median of the per-pair ratios)",
        "",
        f"| environment | painted at most {START_TARGET:.2f} × | CPU until painted at most "
        f"{CPU_TARGET:.2f} × | peak RSS at paint at most {RSS_TARGET:.2f} × |",
        "|---|---|---|---|",
    ]
    misses = []
    for label, ratios in (("bare", bare_ratios), ("desktop-like", desk_ratios)):
        text = ratios["Qt with text"]
        figures = (("painted", statistics.median(text["painted"]), START_TARGET),
                   ("CPU until painted", statistics.median(text["cpu"]), CPU_TARGET),
                   ("peak RSS", statistics.median(text["rss"]), RSS_TARGET))
        lines.append(f"| {label} | " + " | ".join(verdict(value, target)
                                                  for _, value, target in figures) + " |")
        misses += [f"{what} {label} ({beside(value, target)} against {target:.2f})"
                   for what, value, target in figures if value > target]
    lines += [
        "",
        ("Missed: " + "; ".join(misses) + "." if misses else "All six are met."),
        "",
        "## Where start-up goes",
        "",
        "Each program once under callgrind, from exec to the end of its first flush of a "
        "paint, its instructions split where it enters or leaves the functions that begin "
        "and end each phase (in `scripts/bench.py`). Fonts are the font database's "
        "scan and every font engine's load (fontconfig, FreeType), counted in the phase "
        "that needed them. *CPU ms* is each phase's share of the instructions times the "
        "program's median CPU until painted above: an estimate, as an instruction in "
        "fontconfig's file parsing and one in painting do not cost the same.",
        "",
    ]
    for title, phases, samples in (("Bare", bare_phases, bare_samples),
                                   ("Desktop-like", desk_phases, desk_samples)):
        cpu_ms = {name: statistics.median(r["cpu_us"] for r in samples[name]) / 1000
                  for name in phases}
        lines += phase_section(title, phases, cpu_ms)
    lines += [
        "## Click cost",
        "",
        f"Instructions per target click: **{per_click:,.0f}** (callgrind, offscreen, "
        f"{CALLGRIND_CLICKS} clicks after one warm-up round; each counts the mouse events and "
        f"the paint pass that puts the result on the screen). Target at most {CLICK_TARGET:,}: "
        f"{'met' if per_click <= CLICK_TARGET else f'missed by {per_click - CLICK_TARGET:,.0f}'}."
        " This is the gate; the wall-clock figures below vary with the machine's load.",
        "",
        f"| wall clock, in process ({CLICKS} clicks) | p50 µs | p99 µs | max µs |",
        "|---|---|---|---|",
        "| offscreen | {:.1f} | {:.1f} | {:.1f} |".format(*latency_offscreen),
        "| X11 (Xvfb) | {:.1f} | {:.1f} | {:.1f} |".format(*latency_x),
        "",
        f"## Idle ({IDLE_SECONDS} s without input, desktop-like, once the window has been "
        "still for a second)",
        "",
        "| CPU ticks | CPU ms | context switches (wake-ups) | repaints | target |",
        "|---|---|---|---|---|",
        f"| {idle['idle_ticks']} | {idle['idle_ticks'] * tick_ms:.0f} | {idle['idle_switches']} "
        f"| {idle['idle_repaints']} | zero ticks: "
        f"{'met' if idle['idle_ticks'] == 0 else 'missed'} |",
        "",
        "## Sizes",
        "",
        "| program | stripped size KiB | shared libraries loaded | threads |",
        "|---|---|---|---|",
    ]
    for name in ("klikora",) + BASELINES:
        size, libraries, threads = sizes[name]
        lines.append(f"| {name} | {size / 1024:.0f} | {libraries} | {threads} |")
    lines.append("")
    if windows:
        lines += measure_windows(bench, windows, display_env)
    return lines, per_click


def windows_files(folder):
    programs = {"klikora": f"{folder}/src/klikora.exe", "bare Qt": f"{folder}/bench/bare_qt.exe"}
    for path in programs.values():
        if not os.path.isfile(path):
            fail(f"{path} is missing: build for Windows with the benchmark first "
                 "(make windows WINDOWS_OPTIONS=-DKLIKORA_BUILD_BENCH=ON)")
    zips = [os.path.join(folder, name) for name in os.listdir(folder)
            if name.startswith("klikora-") and name.endswith("-win64.zip")]
    if len(zips) != 1:
        fail(f"no single klikora-*-win64.zip in {folder}: cpack makes it (make windows)")
    for tool in ("wine", "wineserver", "x86_64-w64-mingw32-strip"):
        if shutil.which(tool) is None:
            fail(f"{tool} is not installed: scripts/install-deps bench")
    return programs, zips[0]


def measure_windows(bench, folder, display_env):
    programs, zip_path = windows_files(folder)
    sizes = {}
    for name, path in programs.items():
        copy = os.path.join(bench.runtime, "stripped-" + os.path.basename(path))
        shutil.copy(path, copy)
        run(["x86_64-w64-mingw32-strip", copy], None)
        sizes[name] = (os.path.getsize(path), os.path.getsize(copy))
    zip_size = os.path.getsize(zip_path)
    print("start-up under Wine ...", flush=True)
    with Wine(display_env, bench.runtime) as env:
        commands = {name: ["wine", path] for name, path in programs.items()}
        _, samples, ratios = bench.paired(env, "wine", commands, ["bare Qt"], WINE_RUNS)
    ratio = ratios["bare Qt"]
    mib = 1024 * 1024
    wine = subprocess.run(["wine", "--version"], capture_output=True, text=True).stdout.strip()
    lines = [
        "## Windows: klikora.exe under Wine",
        "",
        f"The Windows build (`make windows`: MinGW-w64, Qt built static for it) started under "
        f"{wine or 'Wine'} on the private Xvfb above, no window manager, in a Wine prefix of "
        "the run's own whose server stays up between starts: the figures are the program's "
        "start, not Wine's. Measured as on Linux, from fork/exec of `wine` to the first "
        f"complete paint, {WINE_RUNS} pairs of klikora.exe and a bare 420 × 275 window linked "
        "with the same Qt, back to back in random order; peak RSS is summed over the "
        "program's processes (Wine's loader among them).",
        "",
        "| program | mapped ms, median | painted ms, min / median / max | CPU ms until painted, "
        "median | peak RSS at paint MiB, median | file MiB | stripped MiB |",
        "|---|---|---|---|---|---|---|",
    ]
    for name in programs:
        runs = samples[name]
        lines.append(
            f"| {os.path.basename(programs[name])} "
            f"| {statistics.median(r['mapped_us'] for r in runs) / 1000:.1f} "
            f"| {summary([r['painted_us'] / 1000 for r in runs])} "
            f"| {statistics.median(r['cpu_us'] for r in runs) / 1000:.1f} "
            f"| {statistics.median(r['rss_kb'] for r in runs) / 1024:.1f} "
            f"| {sizes[name][0] / mib:.2f} | {sizes[name][1] / mib:.2f} |")
    exe = sizes["klikora"][1]
    lines += [
        "",
        "| klikora.exe ÷ bare window, per pair | painted: median (IQR; min–max) | CPU until "
        "painted: median (IQR; min–max) | peak RSS at paint: median (IQR; min–max) |",
        "|---|---|---|---|",
        f"| ÷ bare Qt | {spread(ratio['painted'])} | {spread(ratio['cpu'])} "
        f"| {spread(ratio['rss'])} |",
        "",
        f"The zip users download, `{os.path.basename(zip_path)}`: {zip_size / mib:.2f} MiB "
        f"(target at most {ZIP_TARGET / mib:.0f} MiB: "
        f"{'met' if zip_size <= ZIP_TARGET else 'missed'}); klikora.exe stripped "
        f"{exe / mib:.2f} MiB (target at most {EXE_TARGET / mib:.0f} MiB: "
        f"{'met' if exe <= EXE_TARGET else 'missed'}).",
        "",
    ]
    return lines


# ---- make bench-peers ------------------------------------------------------------------

def installed(package):
    result = subprocess.run(["dpkg-query", "-W", "-f=${Status} ${Version}", package],
                            capture_output=True, text=True)
    status = result.stdout
    return status.split()[-1] if status.startswith("install ok installed") else None


def click_figures(figures):
    """p50 / p99 of the clicks that repainted, unless a click sets off an animation."""
    if "click_us" not in figures:
        return "n/a", ""
    drawn = [(latency / 1000, repaints) for latency, repaints in
             zip(figures["click_us"], figures["repaints"]) if repaints > 0]
    if not drawn:
        return "n/a: no click repainted", "0"
    latencies = [latency for latency, _ in drawn]
    typical = statistics.median(repaints for _, repaints in drawn)
    idle = len(figures["click_us"]) - len(drawn)
    unchanged = f" ({idle} of {len(figures['click_us'])} clicks changed nothing)" if idle else ""
    if typical > 3:
        return (f"n/a: a click sets off an animation, {typical:.0f} repaints over "
                f"{statistics.median(latencies):.0f} ms{unchanged}", f"{typical:.0f}")
    return (f"{percentile(latencies, 0.5):.1f} / {percentile(latencies, 0.99):.1f}{unchanged}",
            f"{typical:.0f}")


def measure_peers(bench, klikora, display_env, seed):
    present = [peer for peer in PEERS if installed(peer.package)]
    missing = [peer.name for peer in PEERS if peer not in present]
    env_note = ""
    rows, notes = [], []
    with Desktop(display_env, bench.probe_path, bench.runtime) as env:
        for peer in present:
            if peer.first_run:
                print(f"{peer.name}: first start ...", flush=True)
                options = [arg for point in peer.first_run
                           for arg in ("--setup-click", "%d,%d" % point)]
                bench.reference(env, "first-run", peer.name, peer.command, options)
        commands = dict({"klikora": klikora}, **{peer.name: peer.command for peer in present})
        tolerance = ("--tolerance", str(PEER_TOLERANCE))
        print("start-up, Klikora and peers ...", flush=True)
        references, samples, ratios = bench.paired(
            env, "peers", commands, [peer.name for peer in present], PEER_RUNS, tolerance)
        start, places = bench.target_places(env)
        clicks = {"klikora": ["--setup-click", start, "--clicks", str(PROBE_CLICKS)] + [
            arg for place in places for arg in ("--click", place)]}
        for peer in present:
            clicks[peer.name] = [arg for point in peer.setup
                                 for arg in ("--setup-click", "%d,%d" % point)] + [
                "--click", "%d,%d" % peer.click, "--button", str(peer.button),
                "--clicks", str(peer.clicks)]
        after = {}
        for name, command in commands.items():
            print(f"{name}: idle and clicks ...", flush=True)
            after[name] = bench.probe(env, command, references[name], options=(
                *tolerance, "--idle", str(IDLE_SECONDS), *clicks[name]))

    tick_ms = 1000 / os.sysconf("SC_CLK_TCK")
    klikora_painted = statistics.median(r["painted_us"] for r in samples["klikora"]) / 1000
    lines = [
        PEERS_MARKER,
        "## Against the programs a user would pick instead",
        "",
        f"Machine: {machine_line()}. Written by `make bench-peers` (shuffle seed {seed}): "
        "Debian's packages as installed, each started as a user would, in the desktop-like "
        "environment above with a private HOME, measured the same way as Klikora in the same "
        f"run: {PEER_RUNS} pairs of Klikora and each program, back to back in random order. "
        f"Here every picture counts as painted with up to {PEER_TOLERANCE} pixels off (a few "
        "of GCompris's text pixels come out differently from run to run). Peak RSS is summed "
        "over the program's process tree; the processes column says how many there were. "
        f"Idle: CPU over {IDLE_SECONDS} s without input, once the window has been still for "
        "a second. Click: from a synthetic press and release (XTest) to the last repaint "
        f"before the window is still again for 150 ms, {PROBE_CLICKS} clicks each (GCompris "
        "five); Klikora's on its target, in turn at each place it moves to.",
        "",
        "| program | version | painted ms, median (min–max) | × Klikora's time, per pair: "
        "median (IQR; min–max) | peak RSS at paint MiB | processes | idle CPU ms (wake-ups) "
        "| click to repaint ms, p50 / p99 | repaints per click | what was clicked |",
        "|---|---|---|---|---|---|---|---|---|---|",
    ]
    for name in commands:
        runs = samples[name]
        painted = [r["painted_us"] / 1000 for r in runs]
        rss = statistics.median(r["rss_kb"] for r in runs) / 1024
        processes = max(r["processes"] for r in runs)
        if name == "klikora":
            version, times, clicked = "this tree", "1", "the target"
        else:
            peer = next(p for p in present if p.name == name)
            version = installed(peer.package)
            times = spread([1 / ratio for ratio in ratios[name]["painted"]], 1)
            clicked = peer.what_clicked
        click, repaints = click_figures(after[name])
        idle = after[name]
        lines.append(
            f"| {name} | {version} | {statistics.median(painted):.0f} ({min(painted):.0f}–"
            f"{max(painted):.0f}) | {times} | {rss:.1f} | {processes} "
            f"| {idle['idle_ticks'] * tick_ms:.0f} ({idle['idle_switches']}) | {click} "
            f"| {repaints} | {clicked} |")
    for name in missing:
        lines.append(f"| {name} | not installed | | | | | | | | |")
    headline = []
    for peer in present:
        factor = statistics.median(1 / ratio for ratio in ratios[peer.name]["painted"])
        rss = statistics.median(r["rss_kb"] for r in samples[peer.name]) / 1024
        headline.append(f"{peer.name} {factor:.1f}× ({rss:.0f} MiB)")
    lines += [
        "",
        f"Klikora painted its window in {klikora_painted:.0f} ms with "
        f"{statistics.median(r['rss_kb'] for r in samples['klikora']) / 1024:.0f} MiB; "
        "each peer took this many times as long (its peak RSS): " + ", ".join(headline) + ".",
        "",
        FIRST_RUN_NOTE,
        "",
    ]
    return lines


# ---- the file ----------------------------------------------------------------------------

def write_part(results, lines, peers):
    old = open(results).read() if os.path.exists(results) else ""
    head, marker, tail = old.partition(PEERS_MARKER)
    if peers:
        text = head.rstrip("\n") + "\n\n" + "\n".join(lines)
    else:
        text = "\n".join(lines) + ("\n" + marker + tail if marker else "")
    with open(results, "w") as out:
        out.write(text.lstrip("\n"))


def main():
    arguments = sys.argv[1:]
    peers = "--peers" in arguments
    arguments = [argument for argument in arguments if argument != "--peers"]
    folders = {}
    for option in ("--windows", "--web"):
        if option in arguments[:-1]:
            at = arguments.index(option)
            folders[option] = os.path.abspath(arguments[at + 1])
            del arguments[at:at + 2]
    windows, web = folders.get("--windows"), folders.get("--web")
    if len(arguments) != 2 or (peers and folders):
        fail("usage: bench.py BUILD_DIR RESULTS_FILE "
             "[--windows WINDOWS_BUILD_DIR] [--web WEB_BUILD_DIR] | --peers")
    build, results = os.path.abspath(arguments[0]), arguments[1]
    check_build(build)
    if windows:
        windows_files(windows)
    seed = random.SystemRandom().randrange(1, 1_000_000)
    runtime = tempfile.mkdtemp(prefix="klikora-bench-")
    os.chmod(runtime, 0o700)
    try:
        bench = Bench(build, runtime, seed)
        programs = stripped_copies(build, runtime)
        with Xvfb() as display:
            env = plain_env(display, runtime, bench.home)
            if peers:
                lines = measure_peers(bench, programs["klikora"], env, seed)
                per_click = None
            else:
                lines, per_click = measure_main(bench, programs, env, seed, windows)
        if web:
            print("the page in the browser ...", flush=True)
            lines += bench_browser.measure_browser(web, runtime)
    except (BenchError, bench_browser.BrowserError) as error:
        fail(str(error))
    finally:
        shutil.rmtree(runtime, ignore_errors=True)
    write_part(results, lines, peers)
    print("\n".join(lines))
    if per_click is not None and per_click > CLICK_TARGET:
        fail(f"{per_click:,.0f} instructions per click, over the gate of {CLICK_TARGET:,}")


main()
