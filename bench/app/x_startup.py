"""Start-up to a mapped window and to its first paint under an X server, and
the peak memory then.

Run inside xvfb-run by app_bench:
    x_startup.py TRIALS X_START_WATCH BARE_QT_WINDOW PENNANT PENNANT_FOLDER
Prints one JSON object: for "bare" and "pennant" the microseconds from
starting the process to its titled window being mapped, to the first drawing
put into that window (-1 when the X server reports none), and the peak
resident memory (VmHWM, KiB) half a second later, one value per trial.

The times come from x_start_watch, which sees the X server's map and name
events as they happen. xdotool's `search --sync` polls only every half
second, far too coarsely for start-ups of tens of milliseconds; it is used
here once per program to confirm that the window the watcher saw is the one
xdotool finds mapped under that name.
"""

import json
import os
import signal
import subprocess
import sys

SETTLE_MS = 500


def plain_env():
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    return env


def watched_start(watch, command, cwd, prefix):
    done = subprocess.run([watch, prefix, str(SETTLE_MS)] + command, cwd=cwd, env=plain_env(),
                          capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        raise RuntimeError(done.stderr.strip() or f"x_start_watch exits {done.returncode}")
    mapped_us, peak_kib, painted_us = done.stdout.split()
    return int(mapped_us), int(peak_kib), int(painted_us)


def confirm_with_xdotool(command, cwd, prefix):
    proc = subprocess.Popen(command, cwd=cwd, env=plain_env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + prefix],
                               capture_output=True, timeout=30)
        if found.returncode != 0 or not found.stdout.strip():
            raise RuntimeError(f"xdotool finds no mapped window named {prefix!r}...")
    finally:
        proc.send_signal(signal.SIGTERM)
        proc.wait(timeout=30)


def main():
    trials, watch, bare, pennant, folder = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
    programs = {"bare": ([bare], os.getcwd(), "Bare Qt - "), "pennant": ([pennant], folder, "Pennant - ")}
    result = {name: {"mapped_us": [], "painted_us": [], "hwm_kib": []} for name in programs}
    # One start of each first, untimed, confirmed by xdotool; it also fills the caches.
    for command, cwd, prefix in programs.values():
        confirm_with_xdotool(command, cwd, prefix)
    for _ in range(trials):
        for name, (command, cwd, prefix) in programs.items():
            mapped, peak, painted = watched_start(watch, command, cwd, prefix)
            result[name]["mapped_us"].append(mapped)
            if painted >= 0:
                result[name]["painted_us"].append(painted)
            result[name]["hwm_kib"].append(peak)
    print(json.dumps(result))


if __name__ == "__main__":
    try:
        main()
    except (RuntimeError, subprocess.TimeoutExpired) as error:
        print(f"x_startup: {error}", file=sys.stderr)
        sys.exit(1)
