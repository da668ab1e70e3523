#!/usr/bin/env bash
# Start-up of the editor against a bare Qt window built the same way: the time from process start
# to the first painted window and the peak resident memory, each the median of RUNS runs (15
# unless set) taken in turns in one session. Both programs quit right after their first paint
# when PURMOK_EXIT_AFTER_FIRST_PAINT is set (ui/StartupProbe).
#
#   bench/startup.sh [BUILD_DIR]     BUILD_DIR defaults to build/ beside this folder
#
# Uses the X server in DISPLAY, or starts an Xvfb of its own when DISPLAY is unset.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${RUNS:-15}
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
export QT_QPA_PLATFORM=xcb PURMOK_EXIT_AFTER_FIRST_PAINT=1

# run_once PROGRAM: prints "MICROSECONDS PEAK_RSS_KIB" of one start, or fails.
run_once() {
    local start end
    start=$(date +%s%N)
    if ! /usr/bin/time -v -o "$work/time" timeout "$limit" "$1" >/dev/null 2>"$work/stderr"; then
        return 1
    fi
    end=$(date +%s%N)
    echo "$(((end - start) / 1000)) $(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time")"
}

# median COLUMN FILE
median() {
    cut -d' ' -f"$1" "$2" | sort -n |
        awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

have_purmok=yes
purmok_note=
if [[ ! -x $purmok ]]; then
    have_purmok=no
    purmok_note="purmok is missing ($purmok not built): the bare window alone was measured"
fi

# One start of each first, unmeasured, so that both find their libraries in the page cache.
run_once "$bare" >/dev/null
if [[ $have_purmok == yes ]] && ! run_once "$purmok" >/dev/null; then
    have_purmok=no
    purmok_note="purmok did not quit after its first paint within ${limit} s (does its main call installStartupProbe?): the bare window alone was measured"
fi

: >"$work/bare.txt"
: >"$work/purmok.txt"
for _ in $(seq "$runs"); do
    run_once "$bare" >>"$work/bare.txt"
    if [[ $have_purmok == yes ]]; then
        run_once "$purmok" >>"$work/purmok.txt"
    fi
done

bare_us=$(median 1 "$work/bare.txt")
bare_kib=$(median 2 "$work/bare.txt")
echo "Start-up to the first painted window on DISPLAY=$DISPLAY, median of $runs runs each"
row() { awk -v n="$1" -v us="$2" -v kib="$3" 'BEGIN {printf "%-16s %18.1f %16d\n", n, us / 1000, kib}'; }
printf '%-16s %18s %16s\n' program "first paint (ms)" "peak RSS (KiB)"
row "bare Qt window" "$bare_us" "$bare_kib"
if [[ $have_purmok == yes ]]; then
    purmok_us=$(median 1 "$work/purmok.txt")
    purmok_kib=$(median 2 "$work/purmok.txt")
    row purmok "$purmok_us" "$purmok_kib"
    awk -v p="$purmok_us" -v b="$bare_us" -v pk="$purmok_kib" -v bk="$bare_kib" 'BEGIN {
        printf "purmok / bare: time %.2f (at most 1.30), peak memory %+d KiB (at most +10240)\n",
            p / b, pk - bk }'
else
    echo "$purmok_note"
fi
