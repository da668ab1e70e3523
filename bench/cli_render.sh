#!/usr/bin/env bash
# What a recipe costs purmok-cli: a ten-second 44.1 kHz 16-bit sound through three edits and a
# length change, rendered from its recipe in one run, beside the four commands a script ran for
# it before (one process and one file each); then 32 such recipes with --out-dir on every core,
# and 32 variations of one. Each is run RUNS times (15 unless set); prints the median wall time of
# each in milliseconds.
#
#   bench/cli_render.sh [BUILD_DIR]   BUILD_DIR defaults to build/ beside this folder
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/common.sh"
build=${1:-$root/build}
cli=$build/cli/purmok-cli
runs=${RUNS:-15}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$cli" convert --rate 44100 --bits 16 "$root/tests/data/espeak-22050hz-s16-mono.wav" "$work/short.wav"
"$cli" length --tenths 100 "$work/short.wav" "$work/in.wav"
volume=(edit --mode volume --points 10,90,40,60 --period 0.05)
noise=(edit --mode noise --points 0,50,99 --period 0.002 --select 1:200000)
pitch=(edit --mode pitch --points 20,80 --period 0.5 --select 100000:400000)
length=(length --tenths 80)
{
    echo "purmok-recipe 1"
    echo "open in.wav"
    echo "${volume[*]}"
    echo "${noise[*]}"
    echo "${pitch[*]}"
    echo "${length[*]}"
} >"$work/step.precipe"
mkdir "$work/many" "$work/v"
for n in $(seq 32); do
    sed "s|open in.wav|open ../in.wav|; s|--period 0.05|--period 0.0$((n + 10))|" \
        "$work/step.precipe" >"$work/many/r$n.precipe"
done

"$cli" render "$work/step.precipe" "$work/out.wav" # warm-up
: >"$work/render"
: >"$work/commands"
: >"$work/batch"
: >"$work/variations"
for _ in $(seq "$runs"); do
    t0=${EPOCHREALTIME/./}
    "$cli" render "$work/step.precipe" "$work/out.wav"
    t1=${EPOCHREALTIME/./}
    "$cli" "${volume[@]}" "$work/in.wav" "$work/a.wav"
    "$cli" "${noise[@]}" "$work/a.wav" "$work/b.wav"
    "$cli" "${pitch[@]}" "$work/b.wav" "$work/c.wav"
    "$cli" "${length[@]}" "$work/c.wav" "$work/d.wav"
    t2=${EPOCHREALTIME/./}
    "$cli" render --quiet --out-dir "$work/out" "$work"/many/*.precipe
    t3=${EPOCHREALTIME/./}
    "$cli" render --quiet "$work/step.precipe" "$work/v/step.wav" --variations 32 \
        --vary period=10%,volume=20%,points=5
    t4=${EPOCHREALTIME/./}
    echo $((t1 - t0)) >>"$work/render"
    echo $((t2 - t1)) >>"$work/commands"
    echo $((t3 - t2)) >>"$work/batch"
    echo $((t4 - t3)) >>"$work/variations"
done
cmp "$work/out.wav" "$work/d.wav" || echo "the render differs from the commands' output"
echo "render of one recipe:      $(ms "$(median <"$work/render")") ms"
echo "the same four commands:    $(ms "$(median <"$work/commands")") ms"
echo "32 recipes, --out-dir:     $(ms "$(median <"$work/batch")") ms"
echo "32 variations of one:      $(ms "$(median <"$work/variations")") ms"
