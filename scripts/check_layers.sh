#!/usr/bin/env bash
# Fails when a folder of src/ includes from one that is not below it, or reaches past the platform layer.
cd "$(dirname "$0")/../src" || exit
declare -A may_use=(
  [platform]=''
  [general]='platform'
  [winui]='general|platform'
  [uiframework]='winui|general|platform'
  [patches]='uiframework|winui|general|platform'
  [editor]='patches|uiframework|winui|general|platform'
  [tables]=''
  [wavechip]='tables'
  [effects]='tables'
  [engine]='effects|wavechip|tables'
)
faults=$(
  for folder in "${!may_use[@]}"; do
    grep -rn '^#include "' "$folder" | grep -vE "#include \"($folder|${may_use[$folder]})/"
  done
  grep -rnE '^#include <(windows\.h|X11/|cairo|alsa/)' --exclude-dir=platform .
)
[[ -z $faults ]] || { printf 'Includes that run the wrong way:\n%s\n' "$faults"; exit 1; }
