#!/usr/bin/env bash
# Builds the two engines (not the tests, so GoogleTest is not needed) in
# build-make/ and starts the console of the population-count build. The
# build shows its progress; a later run only rebuilds what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "Building the engines in build-make/ (the first time takes a minute or so)..."
make -s -j "$(nproc)" --no-print-directory
exec build-make/vesk-popcnt "$@"
