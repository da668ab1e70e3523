#!/usr/bin/env bash
# A batch of purmok-cli against sox, whole processes, measured in turns in one session: one
# volume edit (a 32-point sine curve repeating every 0.01 s) of FILES one-second 44.1 kHz 16-bit
# sounds (200 unless set) with `purmok-cli edit --out-dir`, against a shell loop of
# `sox tremolo` over the same files and against `xargs -P` running as many sox processes at once
# as there are cores. purmok-cli runs with -j 1, 2, 4, 8 and the number of cores. Each is the
# median of RUNS turns (7 unless set), once into a fresh output folder (the outputs new files)
# and once over the outputs of the turn before (every output replacing a file).
# Prints the medians in milliseconds, the speed-up of each -j over -j 1 and per worker, and the
# ratios of purmok-cli at all cores to the loop and to xargs last.
#
#   bench/cli_batch.sh [BUILD_DIR]     BUILD_DIR defaults to build/ beside this folder
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/common.sh"
build=${1:-$root/build}
cli=$build/cli/purmok-cli
runs=${RUNS:-7}
files=${FILES:-200}
cores=$(nproc)

require cli_batch.sh "$cli" sox xargs

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

points=$(awk 'BEGIN { for (i = 0; i < 32; i++) printf "%s%d", i ? "," : "", int(50 + 49 * sin(2 * 3.14159265358979 * i / 32) + 0.5) }')
edit=(edit --mode volume --points "$points" --period 0.01 --quiet)

mkdir "$work/in"
for i in $(seq -w 1 "$files"); do
    sox -n -r 44100 -b 16 -c 1 "$work/in/$i.wav" synth 1 sine $((200 + 10#$i)) vol 0.5
done
inputs=("$work"/in/*.wav)
jobs=(1 2 4 8)
[[ " ${jobs[*]} " == *" $cores "* ]] || jobs+=("$cores")

# One turn of each kind: NAME OUTPUT_FOLDER COMMAND...; appends the time to $work/NAME.
turn() {
    local name=$1 out=$2 t0 t1
    shift 2
    if [[ $fresh == yes ]]; then
        rm -rf "$out"
        mkdir "$out"
    fi
    t0=${EPOCHREALTIME/./}
    "$@"
    t1=${EPOCHREALTIME/./}
    echo $((t1 - t0)) >>"$work/$mode-$name"
}
sox_loop() {
    local f
    for f in "${inputs[@]}"; do
        sox "$f" "$1/${f##*/}" tremolo 4 80
    done
}
sox_xargs() {
    printf '%s\n' "${inputs[@]}" | xargs -P "$cores" -I{} sh -c 'sox "$1" "$2/${1##*/}" tremolo 4 80' _ {} "$1"
}

for mode in fresh replace; do
    fresh=$([[ $mode == fresh ]] && echo yes || echo no)
    for d in loop xargs "${jobs[@]/#/j}"; do
        mkdir -p "$work/out-$d"
        : >"$work/$mode-$d"
    done
    # A first turn of each, unmeasured: every output folder then holds its outputs.
    fresh_before=$fresh
    fresh=no
    sox_loop "$work/out-loop"
    sox_xargs "$work/out-xargs"
    for j in "${jobs[@]}"; do
        "$cli" "${edit[@]}" -j "$j" --out-dir "$work/out-j$j" "${inputs[@]}"
    done
    fresh=$fresh_before
    for _ in $(seq "$runs"); do
        turn "j$cores" "$work/out-j$cores" "$cli" "${edit[@]}" -j "$cores" --out-dir "$work/out-j$cores" "${inputs[@]}"
        turn loop "$work/out-loop" sox_loop "$work/out-loop"
        turn xargs "$work/out-xargs" sox_xargs "$work/out-xargs"
        for j in "${jobs[@]}"; do
            [[ $j == "$cores" ]] && continue
            turn "j$j" "$work/out-j$j" "$cli" "${edit[@]}" -j "$j" --out-dir "$work/out-j$j" "${inputs[@]}"
        done
    done
done

echo "a batch of $files files of 1 s, median of $runs turns, $cores cores"
for mode in fresh replace; do
    one=$(median <"$work/$mode-j1")
    echo "$mode outputs:"
    for j in "${jobs[@]}"; do
        t=$(median <"$work/$mode-j$j")
        awk -v j="$j" -v t="$t" -v one="$one" -v ms="$(ms "$t" 1)" \
            'BEGIN { printf "  purmok-cli -j %-3s %9s ms   speed-up %5.2f   per worker %.2f\n", j, ms, one / t, one / t / j }'
    done
    loop=$(median <"$work/$mode-loop")
    xargs=$(median <"$work/$mode-xargs")
    printf '  sox loop        %9s ms\n  xargs -P %-6s %9s ms\n' "$(ms "$loop" 1)" "$cores" "$(ms "$xargs" 1)"
done
for mode in fresh replace; do
    all=$(median <"$work/$mode-j$cores")
    awk -v m="$mode" -v a="$all" -v l="$(median <"$work/$mode-loop")" -v x="$(median <"$work/$mode-xargs")" \
        'BEGIN { printf "ratio (%s outputs): purmok-cli at all cores %.3f x the sox loop, %.3f x xargs -P\n", m, a / l, a / x }'
done
