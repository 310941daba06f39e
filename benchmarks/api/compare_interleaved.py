#!/usr/bin/env python3
"""Runs two benchmarks in turn (A, B, A, B ...) and prints B/A per pair: min, median, max.

  compare_interleaved.py PAIRS A_BINARY A_FILTER B_BINARY B_FILTER [min_time]

Each run is a process of its own with --benchmark_min_time; the figure is the real time per
iteration.
"""
import json
import statistics
import subprocess
import sys


def run(binary, name_filter, min_time):
    out = subprocess.run(
        [binary, f"--benchmark_filter={name_filter}", f"--benchmark_min_time={min_time}",
         "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    runs = json.loads(out)["benchmarks"]
    if len(runs) != 1:
        sys.exit(f"{name_filter} matched {len(runs)} benchmarks")
    return runs[0]["real_time"]


def main():
    pairs = int(sys.argv[1])
    a_bin, a_filter, b_bin, b_filter = sys.argv[2:6]
    min_time = sys.argv[6] if len(sys.argv) > 6 else "0.5"
    a_times, b_times, ratios = [], [], []
    for _ in range(pairs):
        a = run(a_bin, a_filter, min_time)
        b = run(b_bin, b_filter, min_time)
        a_times.append(a)
        b_times.append(b)
        ratios.append(b / a)
    print(f"A {a_filter}: median {statistics.median(a_times):.1f} us")
    print(f"B {b_filter}: median {statistics.median(b_times):.1f} us")
    print(f"B/A over {pairs} pairs: min {min(ratios):.2f}  median {statistics.median(ratios):.2f}"
          f"  max {max(ratios):.2f}")


if __name__ == "__main__":
    main()
