#!/usr/bin/env python3
"""Speed-up of the working tree over a baseline commit on the four dose jobs.

Builds the baseline (8b2ae50 unless --base says otherwise) in a git worktree of its own under a
temporary directory, Release, and the working tree in --build (build-rel); then runs
`orvel-batch dose` with 10^4 primaries for p 100 MeV and e- 10 MeV in Al and Pb, baseline and
new alternating, each pinned to one core, and prints per job: the best whole-process time of
--reps runs, steps per primary, ns per step and the speed-up.

Steps per primary come from the same build's orvel-bench (EmTransport: the same particle,
energy, material, physics list and number of primaries into a half-space), because orvel-batch
does not count steps; ns per step is the dose job's time over those steps. The last two columns
are the table building at Initialize in that run [ms] (the target's material and the world's).

With --seeds N the depth of the dose maximum and the distal 80% depth are compared too, as mean
and standard error over N seeds per build (these runs are not timed). With --callgrind each job
runs once per build under valgrind's callgrind and the ratio of instructions executed is printed:
it does not depend on what else the machine runs.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

# name, particle, energy, material, orvel-bench case, depth bin [mm] of the physics comparison
JOBS = [
    ("p 100 MeV Al", "Proton", "100MeV", "Al", "proton_100MeV_Al", 0.2),
    ("p 100 MeV Pb", "Proton", "100MeV", "Pb", "proton_100MeV_Pb", 0.05),
    ("e- 10 MeV Al", "Electron", "10MeV", "Al", "electron_10MeV_Al", 0.1),
    ("e- 10 MeV Pb", "Electron", "10MeV", "Pb", "electron_10MeV_Pb", 0.025),
]
BINS = 400
# The physics comparison takes fine bins and sums them into the job's own bin, so that builds
# whose depth axes end at different depths are read on one grid.
FINE_BINS = 200000
PRIMARIES = 10000


def sh(cmd, **kw):
    return subprocess.run(cmd, check=True, **kw)


def build(src, bdir, jobs):
    if not os.path.exists(os.path.join(bdir, "CMakeCache.txt")):
        sh(["cmake", "-S", src, "-B", bdir, "-DCMAKE_BUILD_TYPE=Release",
            "-DORVEL_BUILD_TESTS=OFF", "-DORVEL_BUILD_BENCH=ON"], stdout=subprocess.DEVNULL)
    sh(["cmake", "--build", bdir, "-j", str(jobs), "--target", "orvel-batch", "orvel-bench"],
       stdout=subprocess.DEVNULL)
    return os.path.join(bdir, "cli", "orvel-batch"), os.path.join(bdir, "bench", "orvel-bench")


def baseline_tree(repo, commit, root):
    sha = sh(["git", "-C", repo, "rev-parse", "--short", commit], capture_output=True,
             text=True).stdout.strip()
    tree = os.path.join(root, "orvel-base-" + sha)
    if not os.path.isdir(tree):
        sh(["git", "-C", repo, "worktree", "add", "--detach", tree, sha],
           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return sha, tree


def one_thread(batch):
    # builds that can share primaries out among threads are held to one
    text = subprocess.run([batch, "--help"], capture_output=True, text=True).stdout
    return ["--threads", "1"] if "--threads" in text else []


def dose_cmd(batch, job, out, seed=None):
    particle, energy, material = job[1:4]
    cmd = [batch, "dose", "--material", material, "--particle", particle, "--energy", energy,
           "--bins", str(FINE_BINS if seed is not None else BINS), "--out", out,
           "--quiet"] + one_thread(batch)
    if seed is not None:
        cmd += ["--seed", str(seed)]
    return cmd


def dose(batch, job, core, out, seed=None):
    cmd = ["taskset", "-c", str(core)] + dose_cmd(batch, job, out, seed)
    t0 = time.perf_counter()
    sh(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - t0


def steps_per_primary(bench, job, core):
    out = subprocess.run(["taskset", "-c", str(core), bench,
                          "--benchmark_filter=EmTransport/%s/" % job[4]],
                         check=True, capture_output=True, text=True).stdout
    m = re.search(r"steps_per_primary=([0-9.]+)", out)
    # the counters come with an SI prefix below 1 (4.63m is 4.63e-3)
    t = re.search(r"tables_s=([0-9.]+)([munk]?)", out)
    scale = {"": 1., "m": 1e-3, "u": 1e-6, "n": 1e-9, "k": 1e3}
    return (float(m.group(1)) if m else float("nan"),
            1e3 * float(t.group(1)) * scale[t.group(2)] if t else float("nan"))


def instructions(batch, job, tmp):
    log = os.path.join(tmp, "orvel-speedup-cg-%d.log" % os.getpid())
    out = os.path.join(tmp, "orvel-speedup-cg-%d.tsv" % os.getpid())
    sh(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", "--log-file=" + log] +
       dose_cmd(batch, job, out), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(log) as f:
        m = re.search(r"Collected : ([0-9]+)", f.read())
    os.remove(log)
    os.remove(out)
    return float(m.group(1)) if m else float("nan")


def peak_and_r80(path, width):
    """Depth of the dose maximum and distal 80% depth [mm], on bins of this width [mm]."""
    depth, dose_ = [], []
    with open(path) as f:
        next(f)
        for line in f:
            _, d, v = line.split("\t")
            depth.append(1e3 * float(d))
            dose_.append(float(v))
    fine = depth[1] - depth[0]
    coarse = [0.] * (int((depth[-1] + fine) / width) + 2)
    for d, v in zip(depth, dose_):
        coarse[int((d + 0.5 * fine) / width)] += v
    i = max(range(len(coarse)), key=coarse.__getitem__)
    top = coarse[i]
    j = i
    while j + 1 < len(coarse) and coarse[j + 1] >= 0.8 * top:
        j += 1
    r80 = (j + 1) * width
    if j + 1 < len(coarse):
        # linear between the centres of the last bin above 80% and the first below
        a, b = coarse[j], coarse[j + 1]
        r80 = (j + 0.5) * width + width * (a - 0.8 * top) / (a - b)
    return (i + 0.5) * width, r80


def mean_err(xs):
    m = statistics.fmean(xs)
    e = statistics.stdev(xs) / len(xs) ** 0.5 if len(xs) > 1 else float("nan")
    return m, e


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--base", default="8b2ae50")
    ap.add_argument("--build", default=os.path.join(here, "build-rel"))
    ap.add_argument("--tmp", default=tempfile.gettempdir())
    ap.add_argument("--core", type=int, default=2, help="the one core both builds run on")
    ap.add_argument("--reps", type=int, default=3)
    ap.add_argument("--jobs", type=int, default=6, help="parallel compile jobs")
    ap.add_argument("--only", default="", help="run the jobs whose name contains this")
    ap.add_argument("--seeds", type=int, default=0)
    ap.add_argument("--no-steps", action="store_true")
    ap.add_argument("--callgrind", action="store_true")
    a = ap.parse_args()

    sha, tree = baseline_tree(here, a.base, a.tmp)
    print("building baseline %s in %s" % (sha, tree), file=sys.stderr)
    base = build(tree, os.path.join(tree, "build-rel"), a.jobs)
    print("building the working tree in %s" % a.build, file=sys.stderr)
    new = build(here, a.build, a.jobs)
    out = os.path.join(a.tmp, "orvel-speedup-%d.tsv" % os.getpid())

    jobs = [j for j in JOBS if a.only in j[0]]
    print("%-14s %9s %9s %8s %8s %8s %8s %8s %8s %8s" % (
        "job", "base s", "new s", "base st", "new st", "base ns", "new ns", "speed-up",
        "base ms", "new ms"))
    for job in jobs:
        tb, tn = [], []
        for _ in range(a.reps):
            tb.append(dose(base[0], job, a.core, out))
            tn.append(dose(new[0], job, a.core, out))
        sb = sn = ib = inew = float("nan")
        if not a.no_steps:
            sb, ib = steps_per_primary(base[1], job, a.core)
            sn, inew = steps_per_primary(new[1], job, a.core)
        bb, bn = min(tb), min(tn)
        print("%-14s %9.3f %9.3f %8.1f %8.1f %8.0f %8.0f %8.2f %8.1f %8.1f" % (
            job[0], bb, bn, sb, sn, 1e9 * bb / (sb * PRIMARIES), 1e9 * bn / (sn * PRIMARIES),
            bb / bn, ib, inew), flush=True)
    if a.callgrind:
        print("\n%-14s %14s %14s %8s" % ("job", "base instr", "new instr", "ratio"))
        for job in jobs:
            ib, inew = instructions(base[0], job, a.tmp), instructions(new[0], job, a.tmp)
            print("%-14s %14.4g %14.4g %8.3f" % (job[0], ib, inew, ib / inew), flush=True)
    if a.seeds > 0:
        print("\n%-14s %-5s %22s %22s" % ("job", "build", "dose max [mm]", "distal 80% [mm]"))
        for job in jobs:
            for name, exe in (("base", base[0]), ("new", new[0])):
                peaks, r80s = [], []
                for s in range(1, a.seeds + 1):
                    dose(exe, job, a.core, out, seed=s)
                    p, r = peak_and_r80(out, job[5])
                    peaks.append(p)
                    r80s.append(r)
                (pm, pe), (rm, re_) = mean_err(peaks), mean_err(r80s)
                print("%-14s %-5s %12.3f +- %6.3f %12.3f +- %6.3f" % (job[0], name, pm, pe, rm,
                                                                        re_), flush=True)
    if os.path.exists(out):
        os.remove(out)


if __name__ == "__main__":
    main()
