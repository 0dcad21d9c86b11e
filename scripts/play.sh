#!/usr/bin/env bash
# Builds the engines and starts the console of the population-count build.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" >/dev/null
exec build/vesk-popcnt "$@"
