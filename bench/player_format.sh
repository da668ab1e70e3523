#!/usr/bin/env bash
# The player's figures through a real sound server: the first sound in another format than the
# last one (from the play to its first sample queued), a test click after the player closed its
# idle device, and the test click with the device open, each through a PulseAudio server of this
# script's own (a null sink, as the tests use) and through SDL's disk driver, which, like a
# desktop's sound server, takes a second device while the first still closes. SDL's dummy
# driver takes one device at a time, so there a new format waits for the old device to close;
# it is shown too. Medians of REPS processes (5 unless set).
#
#   bench/player_format.sh [BUILD_DIR]     BUILD_DIR defaults to build/ beside this folder
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/common.sh"
build=${1:-$root/build}
bench=$build/bench/purmok_bench_player
reps=${REPS:-5}

if [[ ! -x $bench ]]; then
    echo "player_format.sh: $bench is missing; build the target purmok_bench_player" >&2
    exit 1
fi

work=$(mktemp -d)
trap '"$root/scripts/pulse-test-server.sh" stop "$work/pulse"; rm -rf "$work"' EXIT
"$root/scripts/pulse-test-server.sh" start "$work/pulse" 44100

# Each case in a process of its own, as the editor starts SDL's audio once: SDL's PulseAudio
# driver closes devices much more slowly once its audio has been stopped and started again in
# one process, and a benchmark's every repetition starts a player afresh.
cases=(runTestClick/Volume BM_PlayInAnotherFormat BM_TestClickAfterIdle)
run() {
    local driver=$1 c
    echo "== SDL_AUDIODRIVER=$driver, median of $reps processes each"
    for c in "${cases[@]}"; do
        for _ in $(seq "$reps"); do
            SDL_AUDIODRIVER=$driver PULSE_SERVER="unix:$work/pulse/native" \
                SDL_DISKAUDIOFILE="$work/disk.raw" "$bench" --benchmark_filter="^$c" \
                --benchmark_format=csv 2>/dev/null | awk -F, 'NR > 1 { print $3 }'
        done | median | awk -v c="$c" '{ printf "  %-24s %8.2f ms\n", c, $1 }'
    done
}
run pulseaudio
run disk
run dummy
