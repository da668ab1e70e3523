#!/usr/bin/env bash
# What the output writer's flush costs purmok-cli: a volume edit of a 10-second 44.1 kHz 16-bit
# sound written RUNS times (31 unless set) to a new file, and RUNS times over the file it wrote
# before, which the writer flushes to the disk before it replaces it. Prints the median wall time
# of each in milliseconds.
#
#   bench/cli_replace.sh [BUILD_DIR] [FOLDER]   BUILD_DIR defaults to build/ beside this folder;
#                                               the outputs go to FOLDER (a fresh temporary
#                                               folder unless given: pick one on the disk to time)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/common.sh"
build=${1:-$root/build}
cli=$build/cli/purmok-cli
runs=${RUNS:-31}
work=$(mktemp -d ${2:+-p "$2"})
trap 'rm -rf "$work"' EXIT

# Ten seconds of a 16-bit sound at 44100 Hz, made by purmok-cli from a fixture.
"$cli" convert --rate 44100 --bits 16 "$root/tests/data/espeak-22050hz-s16-mono.wav" "$work/short.wav"
"$cli" length --tenths 100 "$work/short.wav" "$work/in.wav"
edit=(edit --mode volume --points 0,99 --period 0.25)

: >"$work/new"
: >"$work/replace"
"$cli" "${edit[@]}" "$work/in.wav" "$work/out.wav" # warm-up
for _ in $(seq "$runs"); do
    rm -f "$work/out.wav"
    t0=${EPOCHREALTIME/./}
    "$cli" "${edit[@]}" "$work/in.wav" "$work/out.wav"
    t1=${EPOCHREALTIME/./}
    "$cli" "${edit[@]}" "$work/in.wav" "$work/out.wav"
    t2=${EPOCHREALTIME/./}
    echo $((t1 - t0)) >>"$work/new"
    echo $((t2 - t1)) >>"$work/replace"
done
echo "new file:      $(ms "$(median <"$work/new")") ms"
echo "replaced file: $(ms "$(median <"$work/replace")") ms"
