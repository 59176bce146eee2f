#!/usr/bin/env python3
"""The budget table of ./bench.sh: runs each benchmark several times and prints one row per measure.

Each row: the measure, its goal (all goals are upper bounds), the min and the median of the runs,
and min / goal. A Google Benchmark row reads one field of every repetition from the JSON output.
"""
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

build = sys.argv[1] if len(sys.argv) > 1 else "build"
bin_dir = os.path.join(build, "bin")
runs = int(os.environ.get("BENCH_RUNS", "5"))
quick = os.environ.get("BENCH_QUICK") == "1"

# The independent .NET reader's time for the device load's 100 entries (bench/device_load.cpp).
REFERENCE_LOAD_US = 12 * 463.0


def google_benchmark(program, name, field, repetitions, scale=1.0, extra=()):
    """`field` of each repetition of benchmark `name` (a counter, or real_time in its unit)."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([os.path.join(bin_dir, program), f"--benchmark_filter=^{name}(/|$)",
                        f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=false",
                        f"--benchmark_out={out.name}", "--benchmark_out_format=json", *extra],
                       check=True, stdout=subprocess.DEVNULL)
        with open(out.name) as f:
            report = json.load(f)
    values = [b[field] * scale for b in report["benchmarks"]
              if b.get("run_type") == "iteration" and b["run_name"].split("/")[0] == name and "error_occurred" not in b]
    if not values:
        raise RuntimeError(f"{program} {name}: no runs")
    return values


def session_peak():
    seconds = "300" if quick else "3600"
    out = subprocess.run([os.path.join(bin_dir, "bench_session"), seconds], check=True,
                         capture_output=True, text=True).stdout
    return [float(re.search(r"peak_rss_mib ([0-9.]+)", out).group(1))], seconds


def idle_shop():
    values = []
    for _ in range(3):
        out = subprocess.run(["scripts/measure-idle-cpu.sh", os.path.join(bin_dir, "plume"), "10",
                              "--script", "bench/idle_shop.jsonl"],
                             env={**os.environ, "IDLE_SETTLE": "5"}, check=True, capture_output=True, text=True).stdout
        values.append(float(re.search(r"idle CPU: ([0-9.]+) %", out).group(1)))
    return values


rows = []


def row(measure, goal, unit, measure_values):
    try:
        values = measure_values()
        rows.append((measure, goal, unit, min(values), statistics.median(values), len(values)))
    except Exception as error:  # one broken benchmark still leaves the others' rows
        rows.append((measure, goal, unit, None, None, str(error)))


starts = {}


def startup(field):
    if field not in starts:
        starts[field] = google_benchmark("bench_startup", "BM_StartupFromExec", field, 2 * runs)
    return starts[field]


row("start-up: exec to the first home frame, headless", 150, "ms", lambda: startup("exec_to_frame_ms"))
row("memory at the first home frame (peak RSS)", 150, "MiB", lambda: startup("peak_rss_mib"))
session = {}


def peak():
    values, seconds = session_peak()
    session["seconds"] = seconds
    return values


row("memory: peak RSS, seeded random player, " + ("5 minutes (--quick)" if quick else "one hour"), 150, "MiB", peak)
row("idle shop: CPU of the whole process (Xvfb window)", 1.0, "% core", idle_shop)
row("device load: 99 slots + user data (goal: .NET reader / 25)", REFERENCE_LOAD_US / 25, "µs",
    lambda: google_benchmark("bench_device_load", "BM_DeviceLoadEntries", "load_us", runs))
row("save: one equip, main-thread CPU", 0.2, "ms",
    lambda: google_benchmark("bench_game_state", "BM_EquipMainThread", "main_thread_cpu_ms", runs))
row("save: one gem change, main-thread CPU", 0.2, "ms",
    lambda: google_benchmark("bench_game_state", "BM_GemChangeMainThread", "main_thread_cpu_ms", runs))

width = max(len(r[0]) for r in rows)
print(f"{'measure':<{width}}  {'goal':>12}  {'min':>10}  {'median':>10}  {'min/goal':>8}  runs")
for measure, goal, unit, low, middle, n in rows:
    goal_text = f"≤ {goal:g} {unit}"
    if low is None:
        print(f"{measure:<{width}}  {goal_text:>12}  {'failed':>10}  {'':>10}  {'':>8}  {n}")
        continue
    print(f"{measure:<{width}}  {goal_text:>12}  {low:>10.3g}  {middle:>10.3g}  {low / goal:>8.2f}  {n}")
