#!/usr/bin/env bash
# purmok-cli against sox, whole processes, measured in turns in one session:
#   one file:  a volume edit of a 10-second 44.1 kHz 16-bit sound with the 32-point sine curve
#              of the sine button and a period of 0.01 s, against `sox tremolo 4 80` on the same
#              file and against `cp` of that file (the least a program that reads and writes the
#              whole file takes), each writing over its own output of the run before, the median
#              wall time of RUNS runs each (31 unless set);
#   pitch:     a pitch edit of the same sound with the same curve, against `sox speed 1.5`, the
#              median of RUNS runs each;
#   a batch:   the same curve over FILES one-second 44.1 kHz 16-bit sounds (200 unless set) with
#              `purmok-cli edit --out-dir` against a shell loop of sox tremolo, the median of
#              BATCH_RUNS runs each (5 unless set);
#   an import: a 10-second 48 kHz stereo 24-bit WAV made 44100 Hz 16-bit mono by
#              `purmok-cli import` (its defaults for that file; purmok-cli hands the command to
#              its twin purmok-cli-exchange, as installed) against
#              `sox in.wav -r 44100 -b 16 -c 1 out.wav`, the median of RUNS runs each.
# Prints each median in milliseconds and, last, the ratio purmok-cli / its peer.
#
#   bench/cli_vs_sox.sh [BUILD_DIR]     BUILD_DIR defaults to build/ beside this folder
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/common.sh"
build=${1:-$root/build}
cli=$build/cli/purmok-cli
runs=${RUNS:-31}
files=${FILES:-200}
batch_runs=${BATCH_RUNS:-5}

require cli_vs_sox.sh "$cli" sox

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sine32=50,59,68,77,85,91,95,98,99,98,95,91,85,77,68,59,49,40,31,22,14,8,4,1,0,1,4,8,14,22,31,40
edit=(edit --mode volume --points "$sine32" --period 0.01)
pitch=(edit --mode pitch --points "$sine32" --period 0.01)

sox -n -r 44100 -b 16 -c 1 "$work/long.wav" synth 10 sine 440 vol 0.5
sox -n -r 48000 -b 24 -c 2 "$work/library.wav" synth 10 sine 440 sine 660 vol 0.5
mkdir "$work/in" "$work/out" "$work/sox"
for i in $(seq -w 1 "$files"); do
    sox -n -r 44100 -b 16 -c 1 "$work/in/$i.wav" synth 1 sine $((200 + 10#$i)) vol 0.5
done

# One warm-up run each, so both read from the page cache.
"$cli" "${edit[@]}" "$work/long.wav" "$work/cli.wav"
sox "$work/long.wav" "$work/sox.wav" tremolo 4 80
cp "$work/long.wav" "$work/cp.wav"
"$cli" "${pitch[@]}" "$work/long.wav" "$work/cli.wav"
sox "$work/long.wav" "$work/sox.wav" speed 1.5
"$cli" import "$work/library.wav" "$work/cli.wav"
sox "$work/library.wav" -r 44100 -b 16 -c 1 "$work/sox.wav"

: >"$work/one-cli"
: >"$work/one-sox"
: >"$work/one-cp"
for _ in $(seq "$runs"); do
    t0=${EPOCHREALTIME/./}
    "$cli" "${edit[@]}" "$work/long.wav" "$work/cli.wav"
    t1=${EPOCHREALTIME/./}
    sox "$work/long.wav" "$work/sox.wav" tremolo 4 80
    t2=${EPOCHREALTIME/./}
    cp "$work/long.wav" "$work/cp.wav"
    t3=${EPOCHREALTIME/./}
    echo $((t1 - t0)) >>"$work/one-cli"
    echo $((t2 - t1)) >>"$work/one-sox"
    echo $((t3 - t2)) >>"$work/one-cp"
done

: >"$work/pitch-cli"
: >"$work/pitch-sox"
for _ in $(seq "$runs"); do
    t0=${EPOCHREALTIME/./}
    "$cli" "${pitch[@]}" "$work/long.wav" "$work/cli.wav"
    t1=${EPOCHREALTIME/./}
    sox "$work/long.wav" "$work/sox.wav" speed 1.5
    t2=${EPOCHREALTIME/./}
    echo $((t1 - t0)) >>"$work/pitch-cli"
    echo $((t2 - t1)) >>"$work/pitch-sox"
done

: >"$work/import-cli"
: >"$work/import-sox"
for _ in $(seq "$runs"); do
    t0=${EPOCHREALTIME/./}
    "$cli" import "$work/library.wav" "$work/cli.wav"
    t1=${EPOCHREALTIME/./}
    sox "$work/library.wav" -r 44100 -b 16 -c 1 "$work/sox.wav"
    t2=${EPOCHREALTIME/./}
    echo $((t1 - t0)) >>"$work/import-cli"
    echo $((t2 - t1)) >>"$work/import-sox"
done

: >"$work/batch-cli"
: >"$work/batch-sox"
for _ in $(seq "$batch_runs"); do
    t0=${EPOCHREALTIME/./}
    "$cli" "${edit[@]}" --quiet --out-dir "$work/out" "$work"/in/*.wav
    t1=${EPOCHREALTIME/./}
    for f in "$work"/in/*.wav; do
        sox "$f" "$work/sox/${f##*/}" tremolo 4 80
    done
    t2=${EPOCHREALTIME/./}
    echo $((t1 - t0)) >>"$work/batch-cli"
    echo $((t2 - t1)) >>"$work/batch-sox"
done

# report NAME [PEER]: the medians of NAME-cli and NAME-PEER (sox unless given) and their ratio.
report() {
    local name=$1 peer=${2:-sox} a b
    a=$(median <"$work/$name-cli")
    b=$(median <"$work/$name-$peer")
    printf '%-6s purmok-cli %8s ms   %-4s %8s ms   ratio %s\n' "$name" "$(ms "$a")" "$peer" \
        "$(ms "$b")" "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", a / b }')"
}
echo "medians: one file of 10 s over $runs runs, a batch of $files files of 1 s over $batch_runs runs"
report one
report one cp
report pitch
report batch
report import
