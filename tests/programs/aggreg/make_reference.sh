#!/bin/bash
# Makes the committed reference files of the AGGREG job tests: grouped.dat (generated) and
# grouped_pspp.csv (PSPP's AGGREGATE of it). Needs python3 and pspp; the tests need neither.
set -euo pipefail
cd "$(dirname "$0")"
python3 make_grouped.py
pspp grouped.sps
