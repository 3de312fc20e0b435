#!/usr/bin/env python3
"""The charts of inquiry mode on a full year, beside a bare Qt Charts program.

chart_bench.py BUILD [RUNS]

Makes a check data set of 9,998 items (checks 1 to 5999, other items 6001 to
9999: the fullest register an account holds) all dated in 1993, over the 26
categories, and drives Pennant through pennant-drive (PENNANT_DRIVE_TIMES):
inquiry mode, then each chart's command, timed by the driver from the input
to the program waiting again (the chart built and painted). Beside it
bare_qt_chart shows the same bars and lines in a program of nothing else.
Every figure is the median of RUNS runs (default 7). The goal: each chart
within 50 ms of its command.
"""

import os
import random
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

GOAL_US = 50_000
YEAR = 93


def make_data(folder: Path) -> None:
    rng = random.Random(1993)
    lines = ["0000\t..Control Record\t-3999\t01/01/93\t0\t0\t\tD\t1\t6000\t0"]
    items = []
    balance = 0
    for number in list(range(1, 6000)) + list(range(6001, 10000)):
        month = rng.randint(1, 12)
        day = rng.randint(1, 28)
        credit = number > 6000 and rng.random() < 0.5
        cents = rng.randint(100, 50000) if not credit else rng.randint(1000, 200000)
        category = "D" if credit else chr(ord("A") + rng.randint(0, 25))
        cleared = 1 if rng.random() < 0.8 else 0
        payee = ".Deposit-ATM" if credit else (".Misc" if number > 6000 else "Payee %d" % (number % 40))
        balance += cents if credit else -cents
        items.append(f"{number:04d}\t{payee}\t{number}\t{month:02d}/{day:02d}/{YEAR}\t0\t{cents / 100:.2f}\t"
                     f"\t{category}\t{cleared}\t{1 if credit else 0}\t0")
    lines[0] = f"0000\t..Control Record\t-3999\t01/01/93\t0\t{balance / 100:.2f}\t\tD\t1\t6000\t0"
    (folder / "year.tsv").write_text("\n".join(lines + items) + "\n")
    cats = "".join(f"{chr(ord('A') + i)}\tCategory {chr(ord('A') + i)}\n" for i in range(26))
    (folder / "categories.tsv").write_text(cats)
    (folder / "charts.drive").write_text(
        "today 12/31/93\n"
        "load Checks check year.tsv\n"
        "load Catgy category categories.tsv\n"
        "start\n"
        "window main\n"
        "menu CMD_INQUIRIES\n"
        "menu CMD_CHART_SPENDING\n"
        "menu CMD_CHART_BALANCE\n"
        "menu CMD_CHART_SPENDING\n")


def drive_times(driver: Path, folder: Path) -> dict:
    env = dict(os.environ, PENNANT_DRIVE_TIMES="1", QT_QPA_PLATFORM="offscreen")
    with tempfile.TemporaryDirectory() as work:
        env["PENNANT_DRIVE_DIR"] = work
        out = subprocess.run([str(driver), "charts.drive"], cwd=folder, env=env, capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit(f"pennant-drive failed: {out.stdout}{out.stderr}")
    times = {}
    for line in (out.stdout + out.stderr).splitlines():
        parts = line.split(None, 2)
        if len(parts) == 3 and parts[1] == "us" and parts[2].startswith("charts.drive:"):
            times[int(parts[2].split(":")[1])] = int(parts[0])
    return times


def bare(program: Path, kind: str) -> int:
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    out = subprocess.run([str(program), kind], env=env, capture_output=True, text=True, check=True)
    return int(out.stdout.split()[1])


def main() -> int:
    build = Path(sys.argv[1]).resolve()
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    driver = build / "tools/pennant-drive/pennant-drive"
    program = build / "bench/charts/bare_qt_chart"
    with tempfile.TemporaryDirectory() as data:
        folder = Path(data)
        make_data(folder)
        spending, balance, again = [], [], []
        for _ in range(runs):
            t = drive_times(driver, folder)
            spending.append(t[7])
            balance.append(t[8])
            again.append(t[9])
    bars = [bare(program, "bars") for _ in range(runs)]
    lines = [bare(program, "lines") for _ in range(runs)]
    rows = [
        ("spending by category (first)", statistics.median(spending), statistics.median(bars)),
        ("balance over time", statistics.median(balance), statistics.median(lines)),
        ("spending by category (again)", statistics.median(again), statistics.median(bars)),
    ]
    print(f"{'chart of 9,998 items':32} {'Pennant':>10} {'bare Qt':>10} {'goal':>8}")
    for name, ours, floor in rows:
        met = "met" if ours <= GOAL_US else "MISSED"
        print(f"{name:32} {ours / 1000:8.1f}ms {floor / 1000:8.1f}ms {GOAL_US / 1000:6.0f}ms {met}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
