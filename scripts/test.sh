#!/usr/bin/env bash
# Builds both engines and runs the whole test suite. On a fresh machine it
# first installs what the tests need: the compiler tool chain, GoogleTest,
# and the Debian chess engines and book used as opponents and oracles.
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
command -v python3 >/dev/null || need+=(python3)
[ -e /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -x /usr/games/stockfish ] || need+=(stockfish)
[ -x /usr/games/fairymax ] || need+=(fairymax)
[ -e /usr/share/games/gnuchess/book.bin ] || need+=(gnuchess-book)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}"
fi

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
