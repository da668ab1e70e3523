#!/usr/bin/env bash
# Start-up of the editor against a bare Qt window built the same way: the time from the script's
# start of the process to the first painted window, and the peak resident memory until then, each
# the median of RUNS runs (21 unless set) taken in turns in one session, offscreen and on X. Both
# programs report the two at their first paint (PURMOK_STARTUP_T0, ui/StartupProbe) and quit
# right after it (PURMOK_EXIT_AFTER_FIRST_PAINT), so what they do afterwards (the editor starts
# its sound output in the background) and at their end is not counted. The ratios are printed
# last.
#
#   bench/startup.sh [BUILD_DIR]     BUILD_DIR defaults to build/ beside this folder
#
# On X: the X server in DISPLAY, or an Xvfb of its own when DISPLAY is unset.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${RUNS:-21}
bare=$build/bench/purmok_bare_window
purmok=$build/ui/purmok
# A program that does not quit after its first paint within this many seconds has no probe.
limit=20

if [[ ! -x $bare ]]; then
    echo "startup.sh: $bare is missing; build the target purmok_bare_window" >&2
    exit 1
fi

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

if [[ -z ${DISPLAY:-} ]]; then
    # Xvfb picks a free display number and writes it to descriptor 3 once it accepts clients.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [[ -s $work/display ]] && break
        sleep 0.1
    done
    if [[ ! -s $work/display ]]; then
        echo "startup.sh: Xvfb did not start" >&2
        exit 1
    fi
    export DISPLAY=":$(head -n1 "$work/display")"
fi
export PURMOK_EXIT_AFTER_FIRST_PAINT=1
# The editor starts its sound output after its first paint, which is not measured; the dummy
# driver lets it end at once rather than try every driver on its way out.
export SDL_AUDIODRIVER=dummy

# run_once PLATFORM PROGRAM: prints "MICROSECONDS PEAK_RSS_KIB" of one start to its first paint,
# as the program reports them, or fails. The clock is read in this shell as the program starts.
run_once() {
    local report
    if ! QT_QPA_PLATFORM=$1 PURMOK_STARTUP_T0=${EPOCHREALTIME} timeout "$limit" "$2" \
        >/dev/null 2>"$work/stderr"; then
        return 1
    fi
    report=$(grep -m1 '^purmok-first-paint ' "$work/stderr") || return 1
    echo "${report#purmok-first-paint }"
}

# median COLUMN FILE
median() {
    cut -d' ' -f"$1" "$2" | sort -n |
        awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

if [[ ! -x $purmok ]]; then
    echo "startup.sh: $purmok is missing; build the target purmok" >&2
    exit 1
fi

row() { awk -v n="$1" -v us="$2" -v kib="$3" 'BEGIN {printf "  %-16s %18.1f %16d\n", n, us / 1000, kib}'; }
ratios=()
for platform in offscreen xcb; do
    # One start of each first, unmeasured, so that both find their libraries in the page cache.
    for program in "$bare" "$purmok"; do
        if ! run_once "$platform" "$program" >/dev/null; then
            echo "startup.sh: $program did not report its first paint on $platform within ${limit} s" >&2
            exit 1
        fi
    done
    : >"$work/bare.txt"
    : >"$work/purmok.txt"
    for _ in $(seq "$runs"); do
        run_once "$platform" "$bare" >>"$work/bare.txt"
        run_once "$platform" "$purmok" >>"$work/purmok.txt"
    done
    bare_us=$(median 1 "$work/bare.txt")
    bare_kib=$(median 2 "$work/bare.txt")
    purmok_us=$(median 1 "$work/purmok.txt")
    purmok_kib=$(median 2 "$work/purmok.txt")
    where=$([[ $platform == xcb ]] && echo "X (DISPLAY=$DISPLAY)" || echo offscreen)
    echo "Start-up to the first painted window, $where, median of $runs runs each"
    printf '  %-16s %18s %16s\n' program "first paint (ms)" "peak RSS (KiB)"
    row "bare Qt window" "$bare_us" "$bare_kib"
    row purmok "$purmok_us" "$purmok_kib"
    ratios+=("$(awk -v w="$where" -v p="$purmok_us" -v b="$bare_us" -v pk="$purmok_kib" -v bk="$bare_kib" \
        'BEGIN { printf "purmok / bare, %s: time %.2f, peak memory %+d KiB", w, p / b, pk - bk }')")
done
printf '%s\n' "${ratios[@]}"
