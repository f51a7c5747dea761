#!/usr/bin/env python3
"""Runs korvarun over damaged jobs for a while and counts what happens.

Each run takes one of the seed jobs below (setup, definitions file, dictionary, data), damages
one or more of its files (bytes flipped, lines dropped, doubled or swapped, numbers replaced by
boundary numbers, keywords and whole lines from other seeds spliced in, files cut short) and
runs the job through a sanitizer build of korvarun with a limit on its processor time (so that
a loaded machine does not pass for a hang). A run is a finding when the process dies by a
signal, a sanitizer reports, or it outlives the limit; findings are kept under the output
directory with the job that made them. Run by hand, not in CI:

    nice -n 19 python3 tools/fuzz/korvarun_fuzz.py --build build-test --minutes 30 --out /tmp/fuzz
"""

import argparse
import collections
import concurrent.futures
import json
import os
import random
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))

# Numbers at the edges of the fields and integers the engine keeps.
BOUNDARY_NUMBERS = [
    "0", "-1", "1", "9", "10", "80", "81", "99", "100", "255", "256", "999", "1000", "1001",
    "4096", "4097", "9999", "10000", "32767", "32768", "-32768", "65535", "65536", "65537",
    "99999", "1500000000", "2147483647", "2147483648", "-2147483648", "4294967296",
    "4294967297", "99999999999999999999", "1E38", "1E39", "-1E39", "0.5", "1.5E9", ".",
]
KEYWORDS = [
    "$RUN LIST", "$RUN COPY", "$RUN MERCHECK", "$RUN GTEST", "$SETUP", "$RECODE", "$FILES",
    "$FILES RESET", "$DICT", "$DATA", "$MATRIX", "$CHECK", "$CHECK 4", "$DOC A B", "$PRINT",
    "$COMMENT", "INCLUDE", "EXCLUDE", "AND", "OR", "GOTO 10", "10 CONTINUE", "RELEASE",
    "REJECT", "ENDFILE", "IF", "THEN", "ELSE", "ENDIF", "DICTIN", "DATAIN", "DATAOUT", "DOC",
    "FT06", "'ft06.tmp'", "'ft50.tmp'", "'run.log'", "V1", "R1", "V65537", "R2147483648",
    "=", ",", "(", ")", "-", "'", "''", "*", "/",
]


def lines(*items):
    return "".join(item + "\r\n" for item in items)


SURVEY_DIC = open(os.path.join(SOURCE, "examples", "survey.dic"), "rb").read()
SURVEY_DAT = open(os.path.join(SOURCE, "examples", "survey.dat"), "rb").read()

# The seed jobs: setup text, and the dictionary and data under the names DICTIN and DATAIN.
SEEDS = {
    "sample": open(os.path.join(SOURCE, "examples", "survey.set"), "rb").read().decode("latin-1"),
    "list_ids": lines("$RUN LIST", "$SETUP", "INCLUDE V2=1-2 AND V3=1,3", "IDS",
                      "IDVA=(V1,V2) VARS=(V3-V8) PRINT=SEQN MAXC=5"),
    "list_lines": lines("$RUN LIST", "$SETUP", "EXCLUDE V5=0", "LINES",
                        "FORM=LINE VARS=(V1-V8)"),
    "list_build": lines("$RUN LIST", "$SETUP", "BUILD",
                        "FORM=BUILD SKIP=2 HEAD=SUPPLIED",
                        "V1,'region',V2/'income',V6", "'   HOUSEHOLD'"),
    "recode": lines("$RUN LIST", "$RECODE", " R1 = V6 / V5", " IF V2 EQ 1 THEN R2 = 1 ELSE R2 = 2",
                    " NAME R1 'PER PERSON', R2 'NORTH'", "$SETUP", "RECODED", "VARS=(V1,R1,R2)"),
    "recode_loop": lines("$RUN LIST", "$RECODE", " R1 = 0", "10 R1 = R1 + 1",
                         " IF R1 LT 1000 THEN GOTO 10", "$SETUP", "LOOP", "VARS=(V1,R1)"),
    "copy": lines("$RUN COPY", "$SETUP", "COPY", "LIST=1 MAXR=20 PRIN=SEQN INDD=DATAIN"),
    "mercheck": lines("$RUN MERCHECK", "$FILES", "DATAOUT = 'out.dat'", "$SETUP", "CHECK",
                      "RECO=2 IDLO=(1,3) WRIT=BADR PRIN=BADR", "RECI='1' RIDL=4", "RECI='2'"),
    "inline": lines("$RUN LIST", "$DICT", *SURVEY_DIC.decode("latin-1").splitlines()[:6],
                    "$DATA", *SURVEY_DAT.decode("latin-1").splitlines()[:5], "$SETUP",
                    "INLINE", "VARS=(V1-V2)"),
    "steps": lines("$RUN GTEST", "$SETUP", "T1", "$CHECK 8", "$RUN LIST", "$FILES",
                   "DICTIN = 'survey.dic'", "$SETUP", "T2", "VARS=V1", "$RUN NOSUCH", "$SETUP",
                   "T3"),
}

WORK_UNITS = ["01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14",
              "15", "16", "17", "46", "47", "48", "49", "50"]


def definitions(job, rng):
    names = [("FT" + u, "ft%s.tmp" % u) for u in WORK_UNITS]
    # Leaving the programs' work units out lets the symbolic names take them.
    if rng.random() < 0.3:
        engine_units = ("FT01", "FT06", "FT09", "FT46", "FT47", "FT48", "FT49", "FT50")
        names = [n for n in names if rng.random() < 0.8 or n[0] in engine_units]
    names += [("DOC", "run.log"), ("ISR09", "isr09.tmp"), ("DICTIN", "survey.dic"),
              ("DATAIN", "survey.dat")]
    return "".join("%-8s %-45s%5d\r\n" % (n, os.path.join(job, f), 0) for n, f in names)


def mutate_bytes(data, rng):
    data = bytearray(data)
    for _ in range(rng.randint(1, 8)):
        if not data:
            break
        i = rng.randrange(len(data))
        choice = rng.random()
        if choice < 0.4:
            data[i] = rng.randrange(256)
        elif choice < 0.6:
            del data[i:i + rng.randint(1, 16)]
        elif choice < 0.8:
            data[i:i] = bytes(rng.choice([b"\r", b"\n", b"\t", b"\0", b"\x1a", b" ", b"'"]))
        else:
            data[i:i] = data[max(0, i - 64):i] * rng.randint(1, 40)
    return bytes(data)


def mutate_lines(text, rng):
    rows = text.split("\r\n")
    for _ in range(rng.randint(1, 4)):
        if not rows:
            rows = [""]
        i = rng.randrange(len(rows))
        choice = rng.random()
        if choice < 0.15:
            del rows[i]
        elif choice < 0.3:
            rows.insert(i, rows[i])
        elif choice < 0.45:
            j = rng.randrange(len(rows))
            rows[i], rows[j] = rows[j], rows[i]
        elif choice < 0.7:
            words = rows[i].split(" ")
            numbers = [k for k, w in enumerate(words) if any(c.isdigit() for c in w)]
            if numbers:
                k = rng.choice(numbers)
                word = words[k]
                lead = "".join(c for c in word[:1] if c.isalpha())
                words[k] = lead + rng.choice(BOUNDARY_NUMBERS)
                rows[i] = " ".join(words)
            else:
                rows[i] += " " + rng.choice(BOUNDARY_NUMBERS)
        elif choice < 0.85:
            words = rows[i].split(" ")
            words.insert(rng.randrange(len(words) + 1), rng.choice(KEYWORDS))
            rows[i] = " ".join(words)
        elif choice < 0.95:
            other = rng.choice(list(SEEDS.values())).split("\r\n")
            rows.insert(i, rng.choice(other))
        else:
            rows[i] = rows[i] * rng.randint(2, 30)
    return "\r\n".join(rows)


def damaged_number_columns(data, rng):
    """A dictionary or data line with one field replaced by a boundary number."""
    rows = data.split(b"\r\n")
    if not rows:
        return data
    i = rng.randrange(len(rows))
    number = rng.choice(BOUNDARY_NUMBERS).encode()
    at = rng.randrange(max(1, len(rows[i])))
    rows[i] = rows[i][:at] + number + rows[i][at + len(number):]
    return b"\r\n".join(rows)


def make_job(job, rng, build):
    seed_name = rng.choice(list(SEEDS))
    files = {
        "job.set": SEEDS[seed_name].encode("latin-1"),
        "KORVA.DEF": definitions(job, rng).encode("latin-1"),
        "survey.dic": SURVEY_DIC,
        "survey.dat": SURVEY_DAT,
    }
    targets = rng.sample(list(files), rng.randint(1, 2))
    for name in targets:
        choice = rng.random()
        if choice < 0.45:
            files[name] = mutate_lines(files[name].decode("latin-1"), rng).encode("latin-1")
        elif choice < 0.7 and name in ("survey.dic", "survey.dat", "KORVA.DEF"):
            files[name] = damaged_number_columns(files[name], rng)
        elif choice < 0.95:
            files[name] = mutate_bytes(files[name], rng)
        else:
            files[name] = files[name][:rng.randrange(len(files[name]) + 1)]
    files["parm.tmp"] = lines(
        "[KorvaPath]", "SysPath=" + job, "DataPath=" + job, "WorkPath=" + job,
        "TempPath=" + job, "[KorvaFiles]", "KorvaDef=" + os.path.join(job, "KORVA.DEF"),
        "Setup=" + os.path.join(job, "job.set"),
        "OrcaDb=" + os.path.join(build, "KORVA")).encode("latin-1")
    for name, data in files.items():
        with open(os.path.join(job, name), "wb") as out:
            out.write(data)
    return seed_name, targets


# Listing lines worth counting: a step ended with errors, and the refusals and bounds.
LISTING_MARKS = ("RUN010", "UNT071", "UNT073", "RCX470", "RCX471", "FLT472", "REXEC ERROR")

SANITIZER_MARKS = (b"ERROR: AddressSanitizer", b"ERROR: LeakSanitizer", b"runtime error:",
                   b"ERROR: UndefinedBehaviorSanitizer")


def one_run(args, index):
    rng = random.Random(args.seed * 1000003 + index)
    # The definitions file holds file names of at most 44 characters: short directories.
    job = tempfile.mkdtemp(prefix="j", dir=args.scratch)
    try:
        seed_name, targets = make_job(job, rng, args.build)
        env = dict(os.environ, KORVA_CLOCK="2031-03-04 05:06:07",
                   ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:exitcode=86",
                   UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=87")
        start = time.monotonic()
        try:
            # A job that loops burns processor time: the CPU limit ends it (SIGXCPU), however
            # slowly a loaded machine lets it run. The wall-clock limit, far longer, catches a
            # job that waits for ever.
            proc = subprocess.run([args.korvarun, "-P:" + os.path.join(job, "parm.tmp")], cwd=job,
                                  env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                  timeout=args.wall_limit,
                                  preexec_fn=lambda: resource.setrlimit(
                                      resource.RLIMIT_CPU, (int(args.limit), int(args.limit) + 5)))
            outcome = "rc %d" % proc.returncode
            stderr = proc.stderr
            if proc.returncode == -signal.SIGXCPU:
                outcome = "hang"
            elif proc.returncode < 0:
                outcome = "signal %d" % -proc.returncode
            if any(mark in stderr for mark in SANITIZER_MARKS):
                outcome = "sanitizer"
        except subprocess.TimeoutExpired as expired:
            outcome = "hang"
            stderr = expired.stderr or b""
        seconds = time.monotonic() - start
        listing = b""
        try:
            with open(os.path.join(job, "ft06.tmp"), "rb") as f:
                listing = f.read()
        except OSError:
            pass
        marks = [m for m in LISTING_MARKS if m.encode() in listing]
        finding = outcome in ("hang", "sanitizer") or outcome.startswith("signal")
        if finding:
            keep = os.path.join(args.out, "finding-%06d" % index)
            shutil.copytree(job, keep)
            with open(os.path.join(keep, "stderr.txt"), "wb") as out:
                out.write(stderr)
        return outcome, seed_name, targets, seconds, marks
    finally:
        shutil.rmtree(job, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(SOURCE, "build-test"))
    parser.add_argument("--minutes", type=float, default=30)
    parser.add_argument("--out", default="/tmp/korva-fuzz")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--limit", type=float, default=30,
                        help="processor seconds a run may take")
    parser.add_argument("--wall-limit", type=float, default=600,
                        help="seconds a run may wait in all")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    args.korvarun = os.path.join(args.build, "engine", "korvarun")
    os.makedirs(args.out, exist_ok=True)
    args.scratch = tempfile.mkdtemp(prefix="kz", dir="/tmp")
    outcomes = collections.Counter()
    by_seed = collections.Counter()
    listed = collections.Counter()
    slowest = 0.0
    deadline = time.monotonic() + args.minutes * 60
    index = 0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        running = set()
        while time.monotonic() < deadline or running:
            while time.monotonic() < deadline and len(running) < args.jobs:
                running.add(pool.submit(one_run, args, index))
                index += 1
            done, running = concurrent.futures.wait(
                running, return_when=concurrent.futures.FIRST_COMPLETED)
            for future in done:
                outcome, seed_name, targets, seconds, marks = future.result()
                outcomes[outcome] += 1
                listed.update(marks)
                by_seed[seed_name] += 1
                slowest = max(slowest, seconds)
    shutil.rmtree(args.scratch, ignore_errors=True)
    summary = {"runs": sum(outcomes.values()), "outcomes": dict(outcomes.most_common()),
               "runs_whose_listing_shows": dict(listed.most_common()),
               "seeds": dict(by_seed.most_common()), "slowest_seconds": round(slowest, 2)}
    with open(os.path.join(args.out, "summary.json"), "w") as out:
        json.dump(summary, out, indent=2)
    print(json.dumps(summary, indent=2))
    findings = sum(n for o, n in outcomes.items()
                   if o in ("hang", "sanitizer") or o.startswith("signal"))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
