#!/bin/bash
# Builds korvarun and runs the sample job in samples/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DKORVA_TESTS=OFF
cmake --build build -j"$(nproc)" --target korvarun
echo "korvarun built at build/engine/korvarun (the job loop is not available yet)."
