#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Runs Klikora's benchmarks and writes bench/RESULTS.md:  bench.py BUILD_DIR RESULTS_FILE

Start-up against a bare Qt window and a bare Xlib window (interleaved runs on a private Xvfb),
click latency in-process (offscreen and on X), instructions per click under callgrind, idle
cost over ten seconds, and sizes. It prints the figures; it judges nothing."""
import glob
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

RUNS = 21
CLICKS = 10000
IDLE_SECONDS = 10


def run(command, env=None, check=True):
    return subprocess.run(command, env=env, check=check, capture_output=True, text=True).stdout


def free_display():
    number = 80
    while os.path.exists(f"/tmp/.X{number}-lock"):
        number += 1
    return f":{number}"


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
        run(["strip", copy])
        copies[name] = copy
    return copies


def startup(build, programs, env):
    figures = {name: {"mapped": [], "exposed": [], "rss": []} for name in programs}
    probe = f"{build}/bench/startup_probe"
    for name, path in programs.items():  # one warm-up run each, not counted
        run([probe, path], env)
    for _ in range(RUNS):
        for name, path in programs.items():
            mapped, exposed, rss = run([probe, path], env).split()
            figures[name]["mapped"].append(int(mapped) / 1000)
            if int(exposed) >= 0:  # an expose the probe could not see is left out
                figures[name]["exposed"].append(int(exposed) / 1000)
            figures[name]["rss"].append(int(rss) / 1024)
    return figures


def click_latency(build, env):
    line = run([f"{build}/bench/click_latency", str(CLICKS)], env)
    return [float(value) for value in line.split()]


def instructions(build, env, clicks):
    with tempfile.NamedTemporaryFile(suffix=".callgrind") as out:
        run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out.name}",
             f"{build}/bench/click_latency", str(clicks)], env)
        text = open(out.name).read()
    return int(re.search(r"^(?:summary|totals): (\d+)", text, re.M).group(1))


def task_counters(pid):
    ticks = 0
    switches = 0
    for task in glob.glob(f"/proc/{pid}/task/*"):
        fields = open(f"{task}/stat").read().rsplit(")", 1)[1].split()
        ticks += int(fields[11]) + int(fields[12])  # utime, stime
        for line in open(f"{task}/status"):
            if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                switches += int(line.split()[1])
    return ticks, switches


def idle_and_libraries(path, env):
    process = subprocess.Popen([path], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(2)
    ticks0, switches0 = task_counters(process.pid)
    time.sleep(IDLE_SECONDS)
    ticks1, switches1 = task_counters(process.pid)
    libraries = {line.split()[-1] for line in open(f"/proc/{process.pid}/maps")
                 if ".so" in line.split()[-1]}
    rss = next(int(line.split()[1]) for line in open(f"/proc/{process.pid}/status")
               if line.startswith("VmRSS:")) / 1024
    threads = len(glob.glob(f"/proc/{process.pid}/task/*"))
    process.terminate()
    process.wait()
    return ticks1 - ticks0, switches1 - switches0, len(libraries), threads, rss


def summary(values):
    if not values:
        return "not seen"
    return "{:.1f} / {:.1f} / {:.1f}".format(min(values), statistics.median(values), max(values))


def ratio(a, b, digits=2):
    return f"{statistics.median(a) / statistics.median(b):.{digits}f}" if a and b else "-"


def main():
    build, results = sys.argv[1], sys.argv[2]
    runtime = tempfile.mkdtemp()
    display = free_display()
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1024x768x24", "-noreset",
                             "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while not os.path.exists(f"/tmp/.X11-unix/X{display[1:]}"):
            time.sleep(0.05)
        env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb")
        offscreen = dict(env, QT_QPA_PLATFORM="offscreen")
        programs = stripped_copies(build, runtime)

        print("start-up ...", flush=True)
        starts = startup(build, programs, env)
        print("click latency ...", flush=True)
        latency_offscreen = click_latency(build, offscreen)
        latency_x = click_latency(build, env)
        print("instructions per click ...", flush=True)
        per_click = (instructions(build, offscreen, 500) - instructions(build, offscreen, 0)) / 500
        print("idle ...", flush=True)
        idle_ticks, idle_switches, libraries, threads, rss = idle_and_libraries(programs["klikora"], env)
        _, _, qt_libraries, _, qt_rss = idle_and_libraries(programs["bare Qt"], env)
        _, _, text_libraries, _, text_rss = idle_and_libraries(programs["Qt with text"], env)
    finally:
        xvfb.terminate()
        xvfb.wait()

    sizes = {name: os.path.getsize(path) for name, path in programs.items()}
    shutil.rmtree(runtime, ignore_errors=True)
    cpu = next((line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo")
                if line.startswith("model name")), platform.machine())
    qt = run(["dpkg-query", "-W", "-f=${Version}", "libqt6core6"], check=False) or "?"
    machine = (f"{cpu}, {os.cpu_count()} cores, {platform.system()} {platform.release()}, "
               f"Qt {qt}, Xvfb -noreset, {time.strftime('%Y-%m-%d')}")

    k, q, t, x = (starts[name] for name in ("klikora", "bare Qt", "Qt with text", "bare Xlib"))
    lines = [
        "# Benchmark results",
        "",
        f"Machine: {machine}. Written by `make bench`; figures vary by about a quarter between "
        "batches on a shared machine, ratios within one interleaved run much less.",
        "",
        f"## Start-up ({RUNS} interleaved runs each, stripped -O3 builds, from fork/exec)",
        "",
        "| program | mapped ms min / median / max | first expose ms min / median / max (runs seen; "
        "plain Xlib maps before the probe can watch its exposures) "
        "| peak RSS MiB min / median / max |",
        "|---|---|---|---|",
    ]
    for name in ("klikora", "bare Qt", "Qt with text", "bare Xlib"):
        f = starts[name]
        lines.append(f"| {name} | {summary(f['mapped'])} | {summary(f['exposed'])} "
                     f"({len(f['exposed'])}) | {summary(f['rss'])} |")
    lines += [
        "",
        "| ratio of medians | mapped | first expose | peak RSS | target |",
        "|---|---|---|---|---|",
        f"| klikora / bare Qt | {ratio(k['mapped'], q['mapped'])} | {ratio(k['exposed'], q['exposed'])} "
        f"| {ratio(k['rss'], q['rss'])} | at most 1.10 for mapped time and peak RSS |",
        f"| klikora / Qt with text | {ratio(k['mapped'], t['mapped'])} | {ratio(k['exposed'], t['exposed'])} "
        f"| {ratio(k['rss'], t['rss'])} | (the toolkit's floor for text) |",
        f"| klikora / bare Xlib | {ratio(k['mapped'], x['mapped'], 1)} | {ratio(k['exposed'], x['exposed'], 1)} "
        f"| {ratio(k['rss'], x['rss'], 1)} | (the machine's floor) |",
        "",
        f"## Click latency ({CLICKS} target clicks, events to repainted window)",
        "",
        "| platform | median µs | p99 µs | max µs | target |",
        "|---|---|---|---|---|",
        "| offscreen | {:.1f} | {:.1f} | {:.1f} | p99 under 1000 µs |".format(*latency_offscreen),
        "| X11 (Xvfb) | {:.1f} | {:.1f} | {:.1f} | p99 under 1000 µs |".format(*latency_x),
        "",
        f"Instructions per click (callgrind, offscreen, 500 clicks less none): {per_click:,.0f}",
        "",
        f"## Idle ({IDLE_SECONDS} s without input, after start)",
        "",
        "| CPU ticks | context switches (wake-ups) | threads | target |",
        "|---|---|---|---|",
        f"| {idle_ticks} | {idle_switches} | {threads} | zero ticks |",
        "",
        "## Sizes",
        "",
        "| program | stripped size KiB | shared libraries loaded | resident MiB after 12 s |",
        "|---|---|---|---|",
        f"| klikora | {sizes['klikora'] / 1024:.0f} | {libraries} | {rss:.1f} |",
        f"| bare Qt | {sizes['bare Qt'] / 1024:.0f} | {qt_libraries} | {qt_rss:.1f} |",
        f"| Qt with text | {sizes['Qt with text'] / 1024:.0f} | {text_libraries} | {text_rss:.1f} |",
        f"| bare Xlib | {sizes['bare Xlib'] / 1024:.0f} | | |",
        "",
        "A window that shows text loads Qt's font database (fontconfig) when it first measures "
        "text. The bare Qt window never does; the window with text measures its line before it "
        "is shown, as Klikora lays out its controls, so it pays for fonts before mapping too. "
        "The resident size after 12 s compares them once all have painted.",
        "",
    ]
    with open(results, "w") as out:
        out.write("\n".join(lines))
    print("\n".join(lines))


main()
