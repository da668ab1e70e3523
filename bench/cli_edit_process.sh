#!/usr/bin/env bash
# A whole purmok-cli process against its peers on one file, measured in turns in one session: a
# volume edit of a 10-second 44.1 kHz 16-bit sound with a 32-point sine curve repeating every
# 0.01 s, against `sox tremolo` on the same file and against `cp` of it, each writing over its
# own output of the run before (as a build rewrites its outputs). The median wall time of RUNS
# turns (51 unless set) of each, in milliseconds, and the ratios last.
#
#   bench/cli_edit_process.sh [BUILD_DIR]     BUILD_DIR defaults to build/ beside this folder
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/common.sh"
build=${1:-$root/build}
cli=$build/cli/purmok-cli
runs=${RUNS:-51}

require cli_edit_process.sh "$cli" sox cp

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The sine over 32 levels, 50 the middle, as the window's sine button draws it at full height.
points=$(awk 'BEGIN { for (i = 0; i < 32; i++) printf "%s%d", i ? "," : "", int(50 + 49 * sin(2 * 3.14159265358979 * i / 32) + 0.5) }')
edit=(edit --mode volume --points "$points" --period 0.01)

sox -n -r 44100 -b 16 -c 1 "$work/long.wav" synth 10 sine 440 vol 0.5

# One run each first, so that all read from the page cache and write over a file.
"$cli" "${edit[@]}" "$work/long.wav" "$work/cli.wav"
sox "$work/long.wav" "$work/sox.wav" tremolo 4 80
cp "$work/long.wav" "$work/cp.wav"

: >"$work/cli"
: >"$work/sox"
: >"$work/cp"
for _ in $(seq "$runs"); do
    t0=${EPOCHREALTIME/./}
    "$cli" "${edit[@]}" "$work/long.wav" "$work/cli.wav"
    t1=${EPOCHREALTIME/./}
    sox "$work/long.wav" "$work/sox.wav" tremolo 4 80
    t2=${EPOCHREALTIME/./}
    cp "$work/long.wav" "$work/cp.wav"
    t3=${EPOCHREALTIME/./}
    echo $((t1 - t0)) >>"$work/cli"
    echo $((t2 - t1)) >>"$work/sox"
    echo $((t3 - t2)) >>"$work/cp"
done

c=$(median <"$work/cli")
s=$(median <"$work/sox")
p=$(median <"$work/cp")
echo "edit --mode volume of 10 s, median of $runs turns"
printf 'purmok-cli %8s ms   sox tremolo %8s ms   cp %8s ms\n' "$(ms "$c")" "$(ms "$s")" "$(ms "$p")"
awk -v c="$c" -v s="$s" -v p="$p" 'BEGIN { printf "ratio: %.3f x sox, %.3f x cp\n", c / s, c / p }'
