#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then the core tests once more under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
purmok_install_packages

echo "== Formatting"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t sources < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t sources < <(find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
clang-format --dry-run --Werror "${sources[@]}"

echo "== Layer order of the includes"
scripts/check-layers.sh

echo "== Build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPURMOK_WERROR=ON
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"

echo "== Core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPURMOK_WERROR=ON \
    -DPURMOK_SANITIZE=ON -DPURMOK_BUILD_BENCH=OFF -DPURMOK_BUILD_UI=OFF
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan -L core --output-on-failure -j "$(nproc)"

if command -v clang++ >/dev/null 2>&1; then
    echo "== Fuzz targets: the WAV reader and the whole pipeline (short runs)"
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPURMOK_WERROR=ON \
        -DCMAKE_CXX_COMPILER=clang++ -DPURMOK_FUZZ=ON -DBUILD_TESTING=OFF -DPURMOK_BUILD_UI=OFF \
        -DPURMOK_BUILD_BENCH=OFF
    cmake --build build-fuzz --target purmok_fuzz_wav_reader purmok_fuzz_pipeline \
        purmok_fuzz_pipeline_seeds
    mkdir -p build-fuzz/corpus build-fuzz/pipeline-corpus
    ./build-fuzz/fuzz/purmok_fuzz_wav_reader -max_total_time=20 -print_final_stats=1 \
        -artifact_prefix=build-fuzz/ build-fuzz/corpus tests/data
    ./build-fuzz/fuzz/purmok_fuzz_pipeline_seeds build-fuzz/pipeline-seeds tests/data/*.wav
    ./build-fuzz/fuzz/purmok_fuzz_pipeline -max_total_time=20 -print_final_stats=1 \
        -artifact_prefix=build-fuzz/ build-fuzz/pipeline-corpus build-fuzz/pipeline-seeds
fi
