#!/usr/bin/env bash
# Runs every fuzz target for a given time, a few at once, and keeps each crashing input. Not part
# of CI, whose short runs are in test.sh.
#   scripts/fuzz-long.sh [SECONDS] [PARALLEL] [TARGET...]
# (default 600 seconds a target, 4 at once, every target: wav_reader pipeline import curve_text
# period_text recipe_text)
# The targets are built with clang in build-fuzz; each runs on a corpus of its own in
# build-fuzz/long/TARGET/, kept from run to run, and writes its log beside it. A crashing, leaking
# or timed-out input is saved as build-fuzz/long/TARGET/crash-* (leak-*, timeout-*, oom-*); the
# summary at the end gives each target's executions and what it found.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
parallel=${2:-4}
shift $(($# < 2 ? $# : 2))
targets=(wav_reader pipeline import curve_text period_text recipe_text)
if (($# > 0)); then
    targets=("$@")
fi

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPURMOK_WERROR=ON \
    -DCMAKE_CXX_COMPILER=clang++ -DPURMOK_FUZZ=ON -DBUILD_TESTING=OFF -DPURMOK_BUILD_UI=OFF \
    -DPURMOK_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target "${targets[@]/#/purmok_fuzz_}" purmok_fuzz_pipeline_seeds \
    purmok_fuzz_seeds >/dev/null

# The libraries' own leaks that are not ours are left out (see the file).
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan-suppressions.txt
long=build-fuzz/long
mkdir -p "$long"
seeds=$long/seeds-$$
trap 'rm -rf "$seeds"' EXIT
./build-fuzz/fuzz/purmok_fuzz_pipeline_seeds "$seeds/pipeline" tests/data/*.wav
./build-fuzz/fuzz/purmok_fuzz_seeds import "$seeds/import" tests/data/*.wav
./build-fuzz/fuzz/purmok_fuzz_seeds curve "$seeds/curve_text"
./build-fuzz/fuzz/purmok_fuzz_seeds period "$seeds/period_text"
mkdir -p "$seeds/wav_reader"
cp tests/data/*.wav "$seeds/wav_reader/"
cp -r fuzz/recipe-seeds "$seeds/recipe_text"

# One target's run: its own corpus, the seeds, and its log; the status is kept, not fatal.
run_target() {
    local target=$1 dir=$long/$1
    mkdir -p "$dir/corpus"
    local status=0
    "./build-fuzz/fuzz/purmok_fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
        -timeout=60 -artifact_prefix="$dir/" "$dir/corpus" "$seeds/$target" \
        >"$dir/log.txt" 2>&1 || status=$?
    echo "$status" >"$dir/status"
}

running=0
for target in "${targets[@]}"; do
    run_target "$target" &
    running=$((running + 1))
    if ((running == parallel)); then
        wait -n
        running=$((running - 1))
    fi
done
wait

found=0
for target in "${targets[@]}"; do
    dir=$long/$target
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log.txt" | tail -1)
    artifacts=$(find "$dir" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' \
        -o -maxdepth 1 -name 'timeout-*' -o -maxdepth 1 -name 'oom-*' | sort)
    printf '%-12s %12s executions, status %s, %s\n' "$target" "${runs:-?}" "$(cat "$dir/status")" \
        "${artifacts:-nothing found}"
    if [[ -n "$artifacts" || $(cat "$dir/status") != 0 ]]; then
        found=1
    fi
done
exit "$found"
