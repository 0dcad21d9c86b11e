#!/usr/bin/env bash
# Builds the libFuzzer targets with AddressSanitizer and UndefinedBehavior-
# Sanitizer (clang) and runs each for SECONDS (default 60), starting from the
# seed corpus in fuzz/corpus. Crashes are written to build-fuzz/crashes.
# The build takes every processor, or VESK_JOBS of them.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/fuzz_*.cpp; do n=$(basename "$f" .cpp); targets+=("${n#fuzz_}"); done
fi
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DVESK_SANITIZE=address -DVESK_FUZZ=ON -DVESK_TESTS=OFF \
      -DVESK_VARIANTS=generic >/dev/null
cmake --build build-fuzz -j "${VESK_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz-}" >/dev/null
mkdir -p build-fuzz/crashes
status=0
for t in "${targets[@]}"; do
  work=build-fuzz/corpus/$t
  mkdir -p "$work"
  cp -n fuzz/corpus/"$t"/* "$work"/ 2>/dev/null || true
  echo "== fuzz-$t for ${seconds}s"
  if ! build-fuzz/fuzz/fuzz-"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
       -artifact_prefix=build-fuzz/crashes/"$t"- -print_final_stats=1 "$work" 2>build-fuzz/fuzz-"$t".log; then
    status=1
    tail -40 build-fuzz/fuzz-"$t".log
  fi
  grep -E "^stat::number_of_executed_units|^Done" build-fuzz/fuzz-"$t".log || true
done
exit $status
