#!/usr/bin/env bash
# usage: tidy.sh [PATTERN]
# Runs clang-tidy over every translation unit on its own, with .clang-tidy's checks: the Linux build with the benchmark,
# the Windows files with the MinGW build's flags, and the fuzz driver. PATTERN (an extended regular expression) keeps
# only the sources whose path matches it. Prints each finding once, however many units include its header, and fails
# if there is any. Slow (some minutes), so it is not part of ./check.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${build_packages[@]}" "${windows_packages[@]}" "${bench_packages[@]}" clang clang-tidy
pattern=${1:-.}
out=build/tidy
jobs=4

# The generated tables must exist, and each build's compile commands are all that is needed of it.
cmake --preset linux --log-level=WARNING >/dev/null
cmake --build build/linux --target generated -- --quiet
cmake --preset linux -B "$out" -DQVL_BENCH=ON -DQVL_GENERATE=ON --log-level=WARNING >/dev/null
cmake --preset windows --log-level=WARNING >/dev/null
cmake --preset fuzz --log-level=WARNING >/dev/null

# clang does not know some of GCC's options, and takes the one that a clang build would get in place of -Wno-restrict.
database() {
  local name=$1 from=$2
  mkdir -p "$out/db-$name"
  sed -E -e 's/ (-fno-gnu-unique|-fno-keep-inline-dllexport|-Wa,-muse-unaligned-vector-move)//g' \
    -e 's/ -Wno-restrict/ -Wno-ignored-attributes/g' "$from/compile_commands.json" >"$out/db-$name/compile_commands.json"
}
database linux "$out"
database windows build/windows
database fuzz build/fuzz
# clang does not find MinGW's headers by itself, and would look in the build machine's own. So it is given the cross
# compiler's folders for the C++ and the C library, and keeps its own for the built-in functions.
windows_args=(--extra-arg=--target=x86_64-w64-mingw32 --extra-arg=-nostdlibinc)
while read -r folder; do
  windows_args+=("--extra-arg=-isystem$(realpath "$folder")")
done < <(echo | x86_64-w64-mingw32-g++-posix -x c++ -E -v - 2>&1 | sed -n '/^#include <...>/,/^End/p' |
  grep -E '/c\+\+|mingw32/include$')

sources() { grep -o '"file": "[^"]*"' "$out/db-$1/compile_commands.json" | cut -d'"' -f4 | grep "^$PWD/.*\.cpp$" | sort -u; }
sources linux >"$out/linux.txt"
# Of the other builds, only what the Linux one does not see: their own files, and the branches for Windows.
sources windows | grep -vxFf "$out/linux.txt" >"$out/windows.txt" || true
sources windows | grep -xFf "$out/linux.txt" | xargs grep -l '_WIN32' >>"$out/windows.txt" || true
sources fuzz | grep -vxFf "$out/linux.txt" >"$out/fuzz.txt" || true

rm -rf "$out/logs"
tidy_unit() {
  local log=$out/logs/$1/${2//\//_}.log
  clang-tidy --quiet "${@:3}" "$2" >"$log" 2>&1 || true
}
export -f tidy_unit
export out
run() {
  local name=$1
  shift
  mkdir -p "$out/logs/$name"
  { grep -E "$pattern" "$out/$name.txt" || true; } |
    xargs -r -P "$jobs" -I {} bash -c 'tidy_unit "$@"' - "$name" {} -p "$out/db-$name" "$@"
  printf '%s: %d units\n' "$name" "$(grep -cE "$pattern" "$out/$name.txt" || true)"
}
run linux
run windows "${windows_args[@]}"
run fuzz

# An option that clang refuses gives an "error:" without a place.
findings=$(cat "$out"/logs/*/*.log | grep -E '^([^ ]+:[0-9]+:[0-9]+: )?(warning|error):' | sort -u || true)
if [[ -n $findings ]]; then
  echo "$findings"
  printf '%d findings; the output of each unit is in %s\n' "$(wc -l <<<"$findings")" "$out/logs"
  exit 1
fi
echo "No findings"
