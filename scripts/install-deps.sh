#!/bin/bash
# Installs what building and testing Korva needs on Debian 12 (run as root).
set -euo pipefail
# Qt 6 and the fonts the window layer draws with; poppler-utils checks printed PDFs (pdfinfo,
# pdftoppm); xvfb and xauth give the real-window tests an X server, libxtst6 the real input they
# send there, x11-utils the xwininfo that finds a program's frame on that screen; ccache keeps the
# test build's objects for the next checkout.
packages=(cmake g++ make ccache libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev libgl-dev fonts-liberation fonts-dejavu-core poppler-utils xvfb xauth
          libxtst6 x11-utils)
missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ "${CI:-}" = "true" ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${packages[@]}"
fi
