#!/usr/bin/env bash
# usage: fuzz.sh FUZZER SECONDS TARGET
# Runs one fuzz target, or "all" of them side by side. The corpus, the log and any input that found a fault stay in
# targets/<target>/ of the fuzzer's build folder. Once a fault is mended, keep its input in tests/fuzz/found/<target>/.
set -euo pipefail
fuzzer=$(realpath "$1") seconds=$2 targets=$3
[[ $targets != all ]] || targets=$(setarch -R "$fuzzer" 2>/dev/null)

fuzz() {
  local target=$1 folder=${fuzzer%/bin/*}/targets/$1 status=0
  mkdir -p "$folder/corpus" "$folder/scratch"
  # The sanitizers' fixed shadow memory collides with the wider address randomisation of recent kernels.
  QVL_FUZZ_TARGET=$target TMPDIR=$folder/scratch UBSAN_OPTIONS=print_stacktrace=1 nice -n 19 setarch -R "$fuzzer" \
    -max_total_time="$seconds" -timeout=120 -len_control=0 -print_final_stats=1 -entropic_scale_per_exec_time=1 \
    -artifact_prefix="$folder/" "$folder/corpus" >"$folder/log" 2>&1 || status=$?
  rm -rf "$folder/scratch"
  if ((status == 0)); then
    echo "$target: $(grep '^Done' "$folder/log")"
  else
    echo "$target: FAILED, see $folder/log"
  fi
  return $status
}

jobs=() failed=0
for target in $targets; do
  fuzz "$target" &
  jobs+=($!)
done
for job in "${jobs[@]}"; do wait "$job" || failed=1; done
exit $failed
