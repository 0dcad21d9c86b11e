#!/usr/bin/env bash
# Builds the engines and runs the whole test suite:
#   1. both release builds, every unit and end-to-end test;
#   2. AddressSanitizer with UndefinedBehaviorSanitizer, every test again;
#   3. each fuzzer for a short while from its seed corpus;
#   4. ThreadSanitizer, the tests of the threads (parallel search, input reader).
# On a fresh machine it first installs what the tests need: the tool chain,
# GoogleTest, clang's fuzzer runtime, the Debian chess engines and book
# used as opponents and oracles, and XBoard with a virtual X server and the
# polyglot adapter, the interface some tests play under; libfathom for the
# endgame tables and fathom, their oracle.
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
command -v clang++ >/dev/null || need+=(clang)
command -v python3 >/dev/null || need+=(python3)
[ -e /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || need+=(libclang-rt-dev)
[ -x /usr/games/stockfish ] || need+=(stockfish)
[ -x /usr/games/fairymax ] || need+=(fairymax)
[ -e /usr/share/games/gnuchess/book.bin ] || need+=(gnuchess-book)
# XBoard on a virtual display, and the adapter it runs UCI engines with.
[ -x /usr/games/xboard ] || need+=(xboard)
command -v xvfb-run >/dev/null || need+=(xvfb)
command -v xauth >/dev/null || need+=(xauth)
[ -x /usr/games/polyglot ] || need+=(polyglot)
# Syzygy tablebase probing, and the command that judges the engine's moves
# in the tables.
[ -e /usr/include/tbprobe.h ] || need+=(libfathom-dev)
[ -x /usr/games/fathom ] || need+=(fathom)
# Another apt-get (a job of the machine's start-up, or a second test run)
# may hold the package lock for a while: it is waited for, not taken as a
# failure.
apt_get() {
  local attempt
  for attempt in 1 2 3 4 5 6 7 8 9 10; do
    DEBIAN_FRONTEND=noninteractive $sudo apt-get "$@" && return 0
    [ "$attempt" -eq 10 ] || sleep 15
  done
  return 1
}
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  apt_get update -qq
  apt_get install -y -qq "${need[@]}"
fi

# Parallel jobs of the builds and of ctest: every processor, unless
# VESK_JOBS asks for fewer (a machine shared with other work).
jobs=${VESK_JOBS:-$(nproc)}
stage() { printf '\n==== %s\n' "$*"; }

stage "release builds: the whole suite"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

stage "AddressSanitizer and UndefinedBehaviorSanitizer: the whole suite"
cmake -S . -B build-asan -DVESK_SANITIZE=address -DVESK_VARIANTS=generic >/dev/null
cmake --build build-asan -j "$jobs" --target vesk-generic unit-generic parallel-generic
ctest --test-dir build-asan --output-on-failure -j "$jobs"

stage "fuzzers"
scripts/fuzz.sh "${VESK_FUZZ_SECONDS:-30}"

stage "ThreadSanitizer: the parallel search and the input reader"
cmake -S . -B build-tsan -DVESK_SANITIZE=thread -DVESK_VARIANTS=generic >/dev/null
cmake --build build-tsan -j "$jobs" --target vesk-generic parallel-generic
ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L parallel
