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
# A sound server of the run's own for the player's tests: PulseAudio with a null sink, stopped
# whatever happens.
pulse_dir=$(mktemp -d)
trap 'scripts/pulse-test-server.sh stop "$pulse_dir"; rm -rf "$pulse_dir"' EXIT
scripts/pulse-test-server.sh start "$pulse_dir" 44100
PURMOK_TEST_PULSE_DIR=$pulse_dir ctest --test-dir build --output-on-failure -j "$(nproc)"
scripts/pulse-test-server.sh stop "$pulse_dir"
rm -rf "$pulse_dir"
trap - EXIT

echo "== Installation into a temporary prefix"
prefix=$(mktemp -d)
cache_home=$(mktemp -d)
trap 'chmod -R u+w "$prefix"; rm -rf "$prefix" "$cache_home"' EXIT
cmake --install build --prefix "$prefix" >/dev/null
installed=(
    bin/purmok
    bin/purmok-cli
    libexec/purmok/purmok-cli-exchange
    share/purmok/Purmok.hlp
    share/purmok/Purmok.en.hlp
    share/purmok/purmok_en.qm
    share/applications/org.example.purmok.desktop
    share/metainfo/org.example.purmok.metainfo.xml
    share/icons/hicolor/32x32/apps/purmok.png
    share/icons/hicolor/256x256/apps/purmok.png
    share/man/man1/purmok-cli.1.gz
    share/man/man1/purmok.1.gz
    share/doc/purmok/copyright
    share/doc/purmok/changelog.gz
)
# Every file in place and nothing else.
diff -u <(printf '%s\n' "${installed[@]}" | sort) <(cd "$prefix" && find . -type f | cut -c3- | sort)
for program in bin/purmok bin/purmok-cli libexec/purmok/purmok-cli-exchange; do
    [[ -x "$prefix/$program" ]] || { echo "$program is not executable"; exit 1; }
done
"$prefix/bin/purmok-cli" --help >/dev/null
# The installed purmok-cli hands import and export to its installed twin.
sox -n -r 48000 -b 24 -c 2 "$cache_home/in.flac" synth 0.1 sine 440
"$prefix/bin/purmok-cli" import "$cache_home/in.flac" "$cache_home/in.wav"
[[ $("$prefix/bin/purmok-cli" info "$cache_home/in.wav") == *rate=44100* ]] ||
    { echo "the installed purmok-cli did not import"; exit 1; }
rm "$cache_home/in.flac" "$cache_home/in.wav"
# It speaks English when asked.
head -c 100 /dev/zero | tr '\0' x >"$cache_home/notes.wav"
[[ $("$prefix/bin/purmok-cli" --language en info "$cache_home/notes.wav" 2>&1) == *"not a WAVE file"* ]] ||
    { echo "the installed purmok-cli did not speak English"; exit 1; }
rm "$cache_home/notes.wav"
# Started by a user who can't write its folder, the editor keeps its scratch file in the cache
# folder. Root may write everywhere, so as root it runs as nobody.
chmod 755 "$prefix"
chmod a-w "$prefix/bin"
as_user=()
if [[ $(id -u) -eq 0 ]]; then
    chown nobody "$cache_home"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
status=0
QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy PURMOK_EXIT_AFTER_FIRST_PAINT=1 timeout 30 \
    "${as_user[@]}" env HOME=/nonexistent XDG_CACHE_HOME="$cache_home" "$prefix/bin/purmok" \
    2>/dev/null || status=$?
[[ $status -eq 0 && -s "$cache_home/purmok/tmp.wav" ]] || {
    echo "the installed editor (exit status $status) wrote no scratch file to the cache folder"
    exit 1
}
# Each icon is a PNG of the size its folder names (the width and height of the IHDR chunk).
for size in 32 256; do
    read -r -a header < <(od -An -tu1 -w24 -N24 "$prefix/share/icons/hicolor/${size}x${size}/apps/purmok.png")
    width=$(((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19]))
    height=$(((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23]))
    [[ "${header[1]}${header[2]}${header[3]}" == 807871 && $width == "$size" && $height == "$size" ]] ||
        { echo "the ${size}x${size} icon is not a $size-pixel PNG"; exit 1; }
done
desktop="$prefix/share/applications/org.example.purmok.desktop"
desktop-file-validate "$desktop"
# File managers offer it for WAV files and start the installed program with the icon installed.
for line in 'Exec=purmok %f' 'Icon=purmok' 'MimeType=audio/x-wav;audio/wav;'; do
    grep -qxF "$line" "$desktop" || { echo "the desktop file lacks $line"; exit 1; }
done
appstreamcli validate --no-net "$prefix/share/metainfo/org.example.purmok.metainfo.xml"
appstreamcli validate-tree --no-net "$prefix"
# The man pages render without a warning.
for page in purmok-cli.1.gz:"EXIT STATUS" purmok.1.gz:"SEE ALSO"; do
    file="$prefix/share/man/man1/${page%%:*}"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
    [[ -z "$warnings" ]] || { echo "$warnings"; exit 1; }
    rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$file")
    [[ "$rendered" == *"${page#*:}"* ]] || { echo "the man page ${page%%:*} renders empty"; exit 1; }
done
# The README's uninstall leaves no file behind.
chmod u+w "$prefix/bin"
xargs -d '\n' rm -f <build/install_manifest.txt
leftover=$(find "$prefix" -type f)
[[ -z "$leftover" ]] || { echo "left after uninstalling: $leftover"; exit 1; }

echo "== The Debian package"
# A Release build as the README's, with purmok-cli linked to the system's libpng and zlib.
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DPURMOK_BUILD_BENCH=OFF -DPURMOK_STATIC_CLI=OFF
cmake --build build-deb
rm -f build-deb/purmok_*.deb
(cd build-deb && cpack -G DEB >/dev/null)
version=$(sed -n 's/^project(purmok VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb=build-deb/purmok_${version}_amd64.deb
[[ -f "$deb" ]] || { echo "cpack made no $deb"; exit 1; }
# The files the install step writes, under /usr, and nothing else.
diff -u <(printf 'usr/%s\n' "${installed[@]}" | sort) \
    <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort)
# Its dependencies were worked out from the programs: the libraries each one links, and SDL2,
# which the editor opens when it first plays.
depends=$(dpkg-deb --field "$deb" Depends)
for library in libqt6widgets6 libsdl2-2.0-0 libsndfile1 libsoxr0 libpng16-16 libstdc++6; do
    [[ $depends == *"$library "* ]] || { echo "the package does not depend on $library"; exit 1; }
done
lintian --fail-on error "$deb"

echo "== Core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPURMOK_WERROR=ON \
    -DPURMOK_SANITIZE=ON -DPURMOK_BUILD_BENCH=OFF -DPURMOK_BUILD_UI=OFF
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan -L core --output-on-failure -j "$(nproc)"

if command -v clang++ >/dev/null 2>&1; then
    echo "== Fuzz targets: the WAV reader, the whole pipeline, import, the curve and period texts (short runs)"
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPURMOK_WERROR=ON \
        -DCMAKE_CXX_COMPILER=clang++ -DPURMOK_FUZZ=ON -DBUILD_TESTING=OFF -DPURMOK_BUILD_UI=OFF \
        -DPURMOK_BUILD_BENCH=OFF
    cmake --build build-fuzz --target purmok_fuzz_wav_reader purmok_fuzz_pipeline \
        purmok_fuzz_pipeline_seeds purmok_fuzz_import purmok_fuzz_curve_text \
        purmok_fuzz_period_text purmok_fuzz_seeds purmok_fuzz_recipe_text
    # The libraries' own leaks that are not ours are left out (see the file).
    export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan-suppressions.txt
    mkdir -p build-fuzz/corpus build-fuzz/pipeline-corpus build-fuzz/import-corpus \
        build-fuzz/curve-corpus build-fuzz/period-corpus
    ./build-fuzz/fuzz/purmok_fuzz_wav_reader -max_total_time=20 -print_final_stats=1 \
        -artifact_prefix=build-fuzz/ build-fuzz/corpus tests/data
    ./build-fuzz/fuzz/purmok_fuzz_pipeline_seeds build-fuzz/pipeline-seeds tests/data/*.wav
    ./build-fuzz/fuzz/purmok_fuzz_pipeline -max_total_time=20 -print_final_stats=1 \
        -artifact_prefix=build-fuzz/ build-fuzz/pipeline-corpus build-fuzz/pipeline-seeds
    ./build-fuzz/fuzz/purmok_fuzz_seeds import build-fuzz/import-seeds tests/data/*.wav
    ./build-fuzz/fuzz/purmok_fuzz_import -max_total_time=20 -print_final_stats=1 \
        -artifact_prefix=build-fuzz/ build-fuzz/import-corpus build-fuzz/import-seeds
    ./build-fuzz/fuzz/purmok_fuzz_seeds curve build-fuzz/curve-seeds
    ./build-fuzz/fuzz/purmok_fuzz_curve_text -max_total_time=10 -print_final_stats=1 \
        -artifact_prefix=build-fuzz/ build-fuzz/curve-corpus build-fuzz/curve-seeds
    ./build-fuzz/fuzz/purmok_fuzz_seeds period build-fuzz/period-seeds
    ./build-fuzz/fuzz/purmok_fuzz_period_text -max_total_time=10 -print_final_stats=1 \
        -artifact_prefix=build-fuzz/ build-fuzz/period-corpus build-fuzz/period-seeds
    # The recipe reader, from a recipe of each kind of step (fuzz/recipe-seeds).
    mkdir -p build-fuzz/recipe-corpus
    ./build-fuzz/fuzz/purmok_fuzz_recipe_text -max_total_time=10 -print_final_stats=1 \
        -artifact_prefix=build-fuzz/ build-fuzz/recipe-corpus fuzz/recipe-seeds
fi
