#!/usr/bin/env bash
# purmok-cli import against sox, whole processes, measured in turns in one session: a 10-second
# 48 kHz stereo 24-bit WAV made 44100 Hz 16-bit mono, by `purmok-cli import` (its defaults for
# that file) and by `sox in.wav -r 44100 -b 16 -c 1 out.wav`, the median wall time of RUNS runs
# each (31 unless set). purmok-cli is the installed form's: the static program that hands the
# command to its twin purmok-cli-exchange. Prints each median in milliseconds and the ratio
# purmok-cli / sox.
#
#   bench/import_vs_sox.sh [BUILD_DIR]     BUILD_DIR defaults to build/ beside this folder
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cli=$build/cli/purmok-cli
runs=${RUNS:-31}

for tool in "$cli" sox; do
    if ! command -v "$tool" >/dev/null; then
        echo "import_vs_sox.sh: $tool is missing (build purmok-cli; install sox)" >&2
        exit 1
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Times are ${EPOCHREALTIME/./}, microseconds since the epoch, read in this shell: a $(...)
# around the reading would fork a subshell whose start-up fell inside every interval.

# The median of the numbers on standard input, one a line.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# ms(MICROSECONDS): milliseconds with two decimals.
ms() { awk -v us="$1" 'BEGIN { printf "%.2f", us / 1000 }'; }

sox -n -r 48000 -b 24 -c 2 "$work/in.wav" synth 10 sine 440 sine 660 vol 0.5

# One warm-up run each, so both read from the page cache and have their libraries loaded once.
"$cli" import "$work/in.wav" "$work/cli.wav"
sox "$work/in.wav" -r 44100 -b 16 -c 1 "$work/sox.wav"

: >"$work/cli"
: >"$work/sox"
for _ in $(seq "$runs"); do
    t0=${EPOCHREALTIME/./}
    "$cli" import "$work/in.wav" "$work/cli.wav"
    t1=${EPOCHREALTIME/./}
    sox "$work/in.wav" -r 44100 -b 16 -c 1 "$work/sox.wav"
    t2=${EPOCHREALTIME/./}
    echo $((t1 - t0)) >>"$work/cli"
    echo $((t2 - t1)) >>"$work/sox"
done

a=$(median <"$work/cli")
b=$(median <"$work/sox")
echo "medians over $runs runs: 10 s of 48 kHz stereo 24-bit made 44100 Hz 16-bit mono"
printf 'import  purmok-cli %8s ms   sox %8s ms   ratio %s\n' "$(ms "$a")" "$(ms "$b")" \
    "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", a / b }')"
