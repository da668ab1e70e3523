#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts the editor, opening the WAV file named
# as the first argument if there is one.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
source "$root/scripts/setup.sh"
purmok_install_packages

cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF -DPURMOK_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-release"

exec "$root/build-release/ui/purmok" "$@"
