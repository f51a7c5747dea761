#!/bin/bash
# Runs the README's two commands on a fresh minimal Debian 12 system: builds a minbase bookworm
# root in a temporary folder from the Debian archive apt already uses, clones this checkout's HEAD
# into it, runs `bash scripts/sample.sh` and `bash scripts/test.sh` there as root, prints each
# one's exit status and time and ctest's closing line, and removes the root. Needs root and the
# Debian archive; installs mmdebstrap when it is missing. Not part of .ci/run.
# KORVA_CHECK_KEEP=1 keeps the root (its path is printed); KORVA_JOBS is passed on.
set -euo pipefail
cd "$(dirname "$0")/.."
checkout=$PWD

if [ "$(id -u)" != 0 ]; then
    echo "fresh-machine-check: run as root (it builds a Debian root and chroots into it)" >&2
    exit 2
fi
if ! command -v mmdebstrap >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends mmdebstrap
fi

# The first deb.debian.org-style archive of apt's own sources, else Debian's.
mirror=$(grep -hoE '^(URIs:|deb)[[:space:]]+[^[:space:]]+' /etc/apt/sources.list.d/*.sources \
             /etc/apt/sources.list 2>/dev/null | awk '{print $2}' | grep -v security |
             grep -m1 -E 'debian/?$' || true)
mirror=${mirror:-http://deb.debian.org/debian}

work=$(mktemp -d /var/tmp/korva-fresh.XXXXXX)
root=$work/root
mounted=()
cleanup() {
    local status=$?
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -l "${mounted[$i]}" 2>/dev/null || true
    done
    if [ "${KORVA_CHECK_KEEP:-}" = 1 ]; then
        echo "root kept: $root"
    else
        rm -rf --one-file-system "$work"
    fi
    exit $status
}
trap cleanup EXIT

echo "== minbase bookworm root from $mirror in $root"
mmdebstrap --variant=minbase --include=ca-certificates,git bookworm "$root" "$mirror"

for fs in proc sys dev dev/pts; do
    mkdir -p "$root/$fs"
    mount --bind "/$fs" "$root/$fs"
    mounted+=("$root/$fs")
done
mkdir -p "$root/dev/shm"
mount -t tmpfs tmpfs "$root/dev/shm"
mounted+=("$root/dev/shm")
cp /etc/resolv.conf "$root/etc/resolv.conf"

git clone --quiet --no-local "$checkout" "$root/root/korva"
git -C "$root/root/korva" checkout --quiet "$(git -C "$checkout" rev-parse HEAD)"

# One of the README's commands inside the root, with a clean environment as a new login has.
run_in_root() {
    chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        TERM=dumb LANG=C.UTF-8 ${KORVA_JOBS:+KORVA_JOBS=$KORVA_JOBS} \
        /bin/bash -c "cd /root/korva && $1"
}

results=()
for command in "bash scripts/sample.sh" "bash scripts/test.sh"; do
    log=$work/$(echo "$command" | tr -c 'a-z' '_').log
    echo "== $command"
    start=$(date +%s)
    status=0
    run_in_root "$command" >"$log" 2>&1 || status=$?
    seconds=$(($(date +%s) - start))
    tail -n 15 "$log"
    results+=("$command: exit $status, $((seconds / 60)) min $((seconds % 60)) s")
    closing=$(grep -E 'tests passed|tests failed' "$log" | tail -n 1 || true)
    [ -n "$closing" ] && results+=("  ctest: $closing")
done

echo "== fresh Debian 12 root, HEAD $(git -C "$checkout" rev-parse --short HEAD)"
printf '%s\n' "${results[@]}"
! printf '%s\n' "${results[@]}" | grep -qE 'exit [1-9]'
