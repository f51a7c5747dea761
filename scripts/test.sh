#!/bin/bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors, and
# runs every test. KORVA_JOBS sets how many compiles and tests run at once (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${KORVA_BUILD_DIR:-build-test}
# Compiles go through ccache, one cache per user whatever the folder: paths under this checkout
# are hashed relative to it and the build directory is left out of the hash (the build writes
# debug paths relative to the checkout), so a fresh clone elsewhere compiles from the cache.
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
export CCACHE_BASEDIR=$PWD
export CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
# The large libraries compile over precompiled headers; ccache keeps their objects only when told
# that the headers' macros and time stamps may be taken as they are.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
# On a miss, ccache takes the headers from the compiler's own dependency list rather than running
# the preprocessor first: a tenth of a second less for each source an empty cache compiles.
export CCACHE_DEPEND=${CCACHE_DEPEND:-true}
cmake -S . -B "$build" -DKORVA_SANITIZE=ON -DKORVA_TESTS=ON -DKORVA_WERROR=ON \
      -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
cmake --build "$build" -j"${KORVA_JOBS:-$(nproc)}"
# intercept_tls_get_addr=0: GCC 12's sanitizer runtime can take a bogus range for the thread-local
# block of a library loaded at run time (the print support's), and its leak check at exit then
# crashes reading it and fails the program, depending only on how the program is laid out.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
# The tests' own temporary files go under the build directory, so that suites of several
# checkouts running at once on one machine do not write the same /tmp files.
export TEST_TMPDIR=$(cd "$build" && pwd)/test-tmp/
mkdir -p "$TEST_TMPDIR"
ctest --test-dir "$build" --output-on-failure -j"${KORVA_JOBS:-$(nproc)}"
# ThreadSanitizer over the tests of the work done on reading threads, in a build of their own
# two programs (the platform's and the file layer's), so that it adds little to the command.
tsan=${KORVA_TSAN_BUILD_DIR:-build-tsan}
cmake -S . -B "$tsan" -DKORVA_THREAD_SANITIZER=ON -DKORVA_TESTS=ON -DKORVA_WERROR=ON \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache > /dev/null
cmake --build "$tsan" -j"${KORVA_JOBS:-$(nproc)}" --target korva_platform_tests korva_files_tests
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
"$tsan/platform/korva_platform_tests" --gtest_filter='OrderedWork.*:PosixFiles.*'
"$tsan/engine/files/korva_files_tests" --gtest_filter='LinesAhead.*:SharedBlocks.*'
