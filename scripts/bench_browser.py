# SPDX-License-Identifier: MIT
"""The browser part of Klikora's benchmarks (bench.py --web WEB_BUILD_DIR).

The page from the zip users get and a bare Qt window in a page like it, built with the same
Qt for WebAssembly, are served from 127.0.0.1 and opened in headless Chromium, a fresh
browser and profile for each run (a first visit: nothing cached, the module compiled
anew), in pairs, back to back in random order. Chromium is driven through the DevTools
protocol on a pipe, and streams every frame it composites (Page.startScreencast). A page is
painted at the first frame that equals the frame it settles on, counted from the start of
the navigation (the page's own performance.timeOrigin). CPU is the time of all of
Chromium's processes from the navigation to that frame; memory their proportional set size
at that frame, and the page's JavaScript heap as Chromium reports it."""
import fcntl
import functools
import gzip
import http.server
import json
import os
import random
import select
import shutil
import statistics
import subprocess
import threading
import time
import zipfile

BROWSER_RUNS = 15  # pairs of the program's page and the bare page
SETTLED_S = 2.0  # no new frame for this long: the page has settled
PAGE_TIMEOUT_S = 60
PAINT_TARGET = 1.10  # painted, the program's page / the bare page
GZIP_TARGET = 4 * 1024 * 1024  # the module and its scripts, gzip-compressed, bytes
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


class BrowserError(Exception):
    pass


def _tree(pid):
    """The process and all its descendants."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        current = todo.pop()
        found.append(current)
        todo += children.get(current, [])
    return found


def _cpu_and_pss(pid):
    """CPU seconds (user and system) and proportional set size in KiB of a process tree."""
    cpu, pss = 0.0, 0
    for member in _tree(pid):
        try:
            with open(f"/proc/{member}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            cpu += (int(fields[11]) + int(fields[12])) / CLOCK_TICKS
            with open(f"/proc/{member}/smaps_rollup") as rollup:
                for line in rollup:
                    if line.startswith("Pss:"):
                        pss += int(line.split()[1])
        except (OSError, IndexError, ValueError):
            continue
    return cpu, pss


class Chromium:
    """Headless Chromium with the DevTools protocol on a pipe (file descriptors 3 and 4)."""

    def __init__(self, runtime):
        self.profile = os.path.join(runtime, f"chromium-profile-{random.getrandbits(32):08x}")
        os.mkdir(self.profile)
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()

        def pipes():
            # Out of the way first, should either end already be 3 or 4.
            reading = fcntl.fcntl(to_browser_read, fcntl.F_DUPFD, 10)
            writing = fcntl.fcntl(from_browser_write, fcntl.F_DUPFD, 10)
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        command = [shutil.which("chromium") or "chromium", "--headless", "--disable-gpu",
                   "--enable-unsafe-swiftshader", "--disable-quic", "--no-first-run",
                   "--disable-background-networking", "--disable-component-update",
                   "--disable-sync", "--disable-default-apps", "--disable-dev-shm-usage",
                   "--remote-debugging-pipe",
                   f"--user-data-dir={self.profile}", "--window-size=1024,768", "about:blank"]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(command, pass_fds=(3, 4), preexec_fn=pipes,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self._buffer = b""
        self._next_id = 0
        self._events = []
        self.session = None

    def close(self):
        try:
            self.send("Browser.close", session=False, timeout=5)
        except BrowserError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read_message(self, deadline):
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise BrowserError("Chromium did not answer in time")
            ready, _, _ = select.select([self._from_browser], [], [], left)
            if ready:
                chunk = os.read(self._from_browser, 1 << 20)
                if not chunk:
                    raise BrowserError("Chromium closed its end of the protocol pipe")
                self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, session=True, timeout=30):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            answer = self._read_message(deadline)
            if answer.get("id") == self._next_id:
                if "error" in answer:
                    raise BrowserError(f"{method}: {answer['error'].get('message')}")
                return answer.get("result", {})
            self._events.append(answer)

    def event(self, timeout):
        """The next event, or None when none came within timeout seconds."""
        if self._events:
            return self._events.pop(0)
        try:
            return self._read_message(time.monotonic() + timeout)
        except BrowserError as error:
            if "in time" in str(error):
                return None
            raise

    def attach_to_page(self):
        deadline = time.monotonic() + PAGE_TIMEOUT_S
        while time.monotonic() < deadline:
            pages = [target for target in self.send("Target.getTargets", session=False)
                     ["targetInfos"] if target["type"] == "page"]
            if pages:
                self.session = self.send("Target.attachToTarget",
                                         {"targetId": pages[0]["targetId"], "flatten": True},
                                         session=False)["sessionId"]
                return
            time.sleep(0.05)
        raise BrowserError("Chromium opened no page")


def _one_run(runtime, url):
    """Navigation to the first complete paint: ms, CPU ms, PSS MiB, JS heap MiB."""
    browser = Chromium(runtime)
    try:
        browser.attach_to_page()
        browser.send("Page.enable")
        browser.send("Performance.enable")
        browser.send("Page.startScreencast", {"format": "png", "everyNthFrame": 1})
        cpu_before, _ = _cpu_and_pss(browser.process.pid)
        browser.send("Page.navigate", {"url": url})
        frames = []  # (timestamp s, picture, CPU s, PSS KiB)
        loaded = False
        deadline = time.monotonic() + PAGE_TIMEOUT_S
        while time.monotonic() < deadline:
            message = browser.event(SETTLED_S)
            if message is None:
                if loaded and frames:
                    break
                continue
            method = message.get("method")
            if method == "Page.loadEventFired":
                loaded = True
            elif method == "Page.screencastFrame":
                params = message["params"]
                cpu, pss = _cpu_and_pss(browser.process.pid)
                browser.send("Page.screencastFrameAck", {"sessionId": params["sessionId"]})
                stamp = params["metadata"].get("timestamp") or time.time()
                frames.append((stamp, params["data"], cpu, pss))
        else:
            raise BrowserError(f"{url} did not settle within {PAGE_TIMEOUT_S} s")
        origin = browser.send("Runtime.evaluate", {"expression": "performance.timeOrigin",
                                                   "returnByValue": True})["result"]["value"]
        metrics = {metric["name"]: metric["value"]
                   for metric in browser.send("Performance.getMetrics")["metrics"]}
        final = frames[-1][1]
        stamp, _, cpu, pss = next(frame for frame in frames if frame[1] == final)
        return {"painted_ms": stamp * 1000 - origin, "cpu_ms": (cpu - cpu_before) * 1000,
                "pss_mib": pss / 1024, "heap_mib": metrics.get("JSHeapUsedSize", 0) / 2**20}
    finally:
        browser.close()


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *arguments):
        pass


def _serve(folder):
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(_QuietHandler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def _site(web_build, runtime):
    """The program's page (its zip, unzipped) and the bare page, in one served folder."""
    zips = [name for name in os.listdir(web_build)
            if name.startswith("klikora-") and name.endswith("-web.zip")]
    if len(zips) != 1:
        raise BrowserError(f"no single klikora-*-web.zip in {web_build}: make web makes it")
    bare = os.path.join(web_build, "bench")
    bare_files = ("bare_qt.html", "bare_qt.js", "bare_qt.wasm", "qtloader.js")
    for name in bare_files:
        if not os.path.isfile(os.path.join(bare, name)):
            raise BrowserError(f"{bare}/{name} is missing: build for the browser with the "
                               "benchmark first (make web WEB_OPTIONS=-DKLIKORA_BUILD_BENCH=ON)")
    site = os.path.join(runtime, "site")
    with zipfile.ZipFile(os.path.join(web_build, zips[0])) as archive:
        archive.extractall(os.path.join(site, "program"))
    program = os.path.join(site, "program")
    inner = [entry for entry in os.listdir(program)]
    if len(inner) == 1 and os.path.isdir(os.path.join(program, inner[0])):
        program = os.path.join(program, inner[0])
    os.makedirs(os.path.join(site, "bare"))
    for name in bare_files:
        shutil.copy(os.path.join(bare, name), os.path.join(site, "bare", name))
    return site, os.path.relpath(program, site), zips[0]


def _sizes(folder, names):
    rows = []
    for name in names:
        data = open(os.path.join(folder, name), "rb").read()
        rows.append((name, len(data), len(gzip.compress(data, 9))))
    return rows


def _spread(values):
    values = sorted(values)
    quarter = statistics.quantiles(values, n=4) if len(values) > 1 else values * 3
    return (f"{statistics.median(values):.2f} ({quarter[0]:.2f}–{quarter[2]:.2f}; "
            f"{values[0]:.2f}–{values[-1]:.2f})")


def measure_browser(web_build, runtime, runs=BROWSER_RUNS):
    """The browser section of RESULTS.md, as lines."""
    if shutil.which("chromium") is None:
        raise BrowserError("chromium is not installed: scripts/install-deps bench")
    site, program_folder, zip_name = _site(web_build, runtime)
    server = _serve(site)
    base = f"http://127.0.0.1:{server.server_address[1]}"
    pages = {"klikora": f"{base}/{program_folder}/klikora.html",
             "bare Qt": f"{base}/bare/bare_qt.html"}
    samples = {name: [] for name in pages}
    ratios = {"painted": [], "cpu": [], "pss": []}
    try:
        for index in range(runs):
            print(f"browser: pair {index + 1} of {runs}", flush=True)
            order = list(pages)
            random.shuffle(order)
            pair = {name: _one_run(runtime, pages[name]) for name in order}
            for name in pages:
                samples[name].append(pair[name])
            ratios["painted"].append(pair["klikora"]["painted_ms"] / pair["bare Qt"]["painted_ms"])
            ratios["cpu"].append(pair["klikora"]["cpu_ms"] / pair["bare Qt"]["cpu_ms"])
            ratios["pss"].append(pair["klikora"]["pss_mib"] / pair["bare Qt"]["pss_mib"])
    finally:
        server.shutdown()
    version = subprocess.run(["chromium", "--version"], capture_output=True,
                             text=True).stdout.strip()
    program_dir = os.path.join(site, program_folder)
    # What a visit fetches: the files beside the page, not the licence texts in their folder.
    program_files = _sizes(program_dir, sorted(
        name for name in os.listdir(program_dir)
        if os.path.isfile(os.path.join(program_dir, name)) and not name.endswith(".txt")))
    bare_files = _sizes(os.path.join(site, "bare"), ("bare_qt.html", "bare_qt.js",
                                                     "bare_qt.wasm", "qtloader.js"))
    module = sum(gz for name, _, gz in program_files
                 if name.endswith((".wasm", ".js")))
    painted = statistics.median(ratios["painted"])
    lines = [
        "## The browser: the page in Chromium",
        "",
        f"The page from `{zip_name}` (`make web`: Qt for WebAssembly, static, built for size) "
        f"and a bare 420 × 275 window built with the same Qt in a page like it, served from "
        f"127.0.0.1 and opened in headless {version or 'Chromium'} (software WebGL), "
        f"{runs} pairs back to back in random order, each run a fresh browser and profile: a "
        "first visit, nothing cached. Painted: from the start of the navigation to the first "
        "frame Chromium composites that equals the frame the page settles on. CPU: all of "
        "Chromium's processes over the same time. PSS: their proportional set size at that "
        "frame; JS heap: the page's, as Chromium reports it.",
        "",
        "| page | painted ms, min / median / max | CPU ms until painted, median "
        "| PSS at paint MiB, median | JS heap MiB, median |",
        "|---|---|---|---|---|",
    ]
    for name, runs_of in samples.items():
        painted_ms = [run["painted_ms"] for run in runs_of]
        lines.append(
            f"| {name} | {min(painted_ms):.0f} / {statistics.median(painted_ms):.0f} / "
            f"{max(painted_ms):.0f} | {statistics.median(r['cpu_ms'] for r in runs_of):.0f} "
            f"| {statistics.median(r['pss_mib'] for r in runs_of):.0f} "
            f"| {statistics.median(r['heap_mib'] for r in runs_of):.1f} |")
    lines += [
        "",
        "| klikora ÷ bare page, per pair | painted: median (IQR; min–max) | CPU until "
        "painted: median (IQR; min–max) | PSS at paint: median (IQR; min–max) |",
        "|---|---|---|---|",
        f"| ÷ bare Qt | {_spread(ratios['painted'])} | {_spread(ratios['cpu'])} "
        f"| {_spread(ratios['pss'])} |",
        "",
        f"Painted {painted:.2f}× the bare page (target at most {PAINT_TARGET:.2f}×: "
        f"{'met' if painted <= PAINT_TARGET else 'missed'}).",
        "",
        "What a visit transfers, each file raw and gzip-compressed (level 9, as a server "
        "that compresses sends it):",
        "",
        "| file | bytes | gzip bytes |",
        "|---|---|---|",
    ]
    for name, raw, packed in program_files:
        lines.append(f"| {name} | {raw:,} | {packed:,} |")
    for name, raw, packed in bare_files:
        lines.append(f"| bare page: {name} | {raw:,} | {packed:,} |")
    lines += [
        "",
        f"The module and its scripts, gzip-compressed: {module / 2**20:.2f} MiB (target at "
        f"most {GZIP_TARGET / 2**20:.0f} MiB: {'met' if module <= GZIP_TARGET else 'missed'}).",
        "",
    ]
    return lines
