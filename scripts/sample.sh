#!/bin/bash
# Installs what is needed, builds korvarun and its message database, and runs the sample job
# (examples/survey.set), printing its results listing and run log.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DKORVA_TESTS=OFF
cmake --build build -j"$(nproc)" --target korvarun
bash examples/run_sample.sh build
