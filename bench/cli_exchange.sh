#!/usr/bin/env bash
# purmok-cli's import and export against sox, whole processes, measured in turns in one session
# (RUNS turns, 41 unless set):
#   export: a 10-second 44.1 kHz 16-bit sound written as 24-bit WAV at 48 kHz
#           (`export --format wav24 --rate 48000`, against `sox IN -b 24 -r 48000 OUT.wav`) and
#           as Ogg Vorbis at 48 kHz (`export --format ogg --rate 48000`, quality 0.6, against
#           `sox IN -C 6 -r 48000 OUT.ogg`, the same libvorbis quality);
#   import: a 10-second 48 kHz stereo 24-bit WAV made 44.1 kHz 16-bit mono (import's defaults
#           for it) against `sox IN -r 44100 -b 16 -c 1 OUT.wav`.
# Each writes over its output of the turn before. purmok-cli hands the two commands to its twin,
# as installed. Prints the median and the 90th percentile of each in milliseconds, and the
# ratios purmok-cli / sox last.
#
#   bench/cli_exchange.sh [BUILD_DIR]     BUILD_DIR defaults to build/ beside this folder
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/common.sh"
build=${1:-$root/build}
cli=$build/cli/purmok-cli
runs=${RUNS:-41}

require cli_exchange.sh "$cli" sox

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

percentile() { sort -n | awk -v p="$1" '{ v[NR] = $1 } END { i = int(NR * p + 0.5); if (i < 1) i = 1; print v[i] }'; }

sox -n -r 44100 -b 16 -c 1 "$work/long.wav" synth 10 sine 440 vol 0.5
sox -n -r 48000 -b 24 -c 2 "$work/library.wav" synth 10 sine 440 sine 660 vol 0.5

names=(wav24 ogg import)
cli_run() {
    case $1 in
    wav24) "$cli" export --format wav24 --rate 48000 "$work/long.wav" "$work/cli.wav" ;;
    ogg) "$cli" export --format ogg --rate 48000 "$work/long.wav" "$work/cli.ogg" ;;
    import) "$cli" import "$work/library.wav" "$work/cli-import.wav" ;;
    esac
}
sox_run() {
    case $1 in
    wav24) sox "$work/long.wav" -b 24 -r 48000 "$work/sox.wav" ;;
    ogg) sox "$work/long.wav" -C 6 -r 48000 "$work/sox.ogg" ;;
    import) sox "$work/library.wav" -r 44100 -b 16 -c 1 "$work/sox-import.wav" ;;
    esac
}

for name in "${names[@]}"; do
    # One run each first: all read from the page cache and write over a file.
    cli_run "$name"
    sox_run "$name"
    : >"$work/$name-cli"
    : >"$work/$name-sox"
done
for _ in $(seq "$runs"); do
    for name in "${names[@]}"; do
        t0=${EPOCHREALTIME/./}
        cli_run "$name"
        t1=${EPOCHREALTIME/./}
        sox_run "$name" 2>/dev/null
        t2=${EPOCHREALTIME/./}
        echo $((t1 - t0)) >>"$work/$name-cli"
        echo $((t2 - t1)) >>"$work/$name-sox"
    done
done

echo "medians and 90th percentiles of $runs turns, milliseconds"
ratios=()
for name in "${names[@]}"; do
    c50=$(percentile 0.5 <"$work/$name-cli")
    c90=$(percentile 0.9 <"$work/$name-cli")
    s50=$(percentile 0.5 <"$work/$name-sox")
    s90=$(percentile 0.9 <"$work/$name-sox")
    printf '%-7s purmok-cli %8s (p90 %8s)   sox %8s (p90 %8s)\n' "$name" "$(ms "$c50")" \
        "$(ms "$c90")" "$(ms "$s50")" "$(ms "$s90")"
    ratios+=("$(awk -v n="$name" -v a="$c50" -v b="$s50" -v c="$c90" -v d="$s90" \
        'BEGIN { printf "ratio %-7s median %.3f, p90 %.3f", n, a / b, c / d }')")
done
printf '%s\n' "${ratios[@]}"
