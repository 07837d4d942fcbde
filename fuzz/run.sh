#!/usr/bin/env bash
# Runs every fuzz target for a bounded time, side by side: fuzz/run.sh BUILD_DIR SECONDS [TARGET...]
# New interesting inputs go to BUILD_DIR/fuzz-corpus/<target> (the seeds in fuzz/<target>/corpus
# stay as they are); an input that crashes is written to fuzz/<target>/crashes/, where the replay
# test of `make test` picks it up once it is committed. Exits non-zero if any target crashed.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:?build dir}
seconds=${2:-60}
shift 2 || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(console_line prefs_file save_record scene_file)

pids=()
for t in "${targets[@]}"; do
  work="$build/fuzz-corpus/$t"
  mkdir -p "$work" "fuzz/$t/crashes"
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="fuzz/$t/crashes/" "$work" "fuzz/$t/corpus" \
    >"$build/fuzz-$t.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if ! wait "${pids[$i]}"; then
    status=1
    echo "fuzz: $t FOUND A CRASH (see $build/fuzz-$t.log and fuzz/$t/crashes/)"
  fi
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/fuzz-$t.log" | grep -o '[0-9]*$')
  echo "fuzz: $t: ${runs:-?} inputs in ${seconds} s"
done
exit $status
