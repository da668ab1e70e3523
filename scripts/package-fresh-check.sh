#!/usr/bin/env bash
# Installs the Debian package on a fresh Debian 12 (a minimal system that debootstrap makes in a
# folder of its own), uses both programs from it as a user would, removes it again and checks
# that none of its files is left. Needs root and Debian's mirror; not part of test.sh, which
# must not change the machine it runs on.
#
#   scripts/package-fresh-check.sh build-deb/purmok_VERSION_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $# -eq 1 && -f $1 ]] || { echo "usage: $0 PACKAGE.deb" >&2; exit 1; }
deb=$(realpath "$1")
if ! command -v debootstrap >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap
fi

fresh=$(mktemp -d /var/tmp/purmok-fresh.XXXXXX)
chmod 755 "$fresh" # the system's root folder, which every user walks through
cleanup() {
    umount "$fresh/proc" 2>/dev/null || true
    rm -rf "$fresh"
}
trap cleanup EXIT
echo "== A fresh Debian 12 in $fresh"
debootstrap --variant=minbase bookworm "$fresh" >/dev/null
cp /etc/resolv.conf "$fresh/etc/resolv.conf"
mount -t proc proc "$fresh/proc"
cp "$deb" "$fresh/tmp/purmok.deb"
cp tests/data/sox-44100hz-s16-stereo.wav "$fresh/tmp/stereo.wav"
cp tests/data/sox-22050hz-s16-mono.wav "$fresh/tmp/mono.wav"

echo "== Installing the package with the dependencies it names"
chroot "$fresh" apt-get update -q >/dev/null
chroot "$fresh" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q /tmp/purmok.deb >/dev/null
chroot "$fresh" useradd -m tester

echo "== Both programs, as a user"
# The editor opens a file and paints its window, its scratch file in the user's cache folder.
chroot "$fresh" su tester -c '
    set -e
    cd
    purmok-cli --help >/dev/null
    purmok-cli info /tmp/mono.wav | grep -qx rate=22050
    purmok-cli import /tmp/stereo.wav imported.wav
    purmok-cli info imported.wav | grep -qx channels=1
    QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy PURMOK_EXIT_AFTER_FIRST_PAINT=1 \
        timeout 30 purmok /tmp/mono.wav 2>/dev/null
    test -s .cache/purmok/tmp.wav
    test -s /usr/share/man/man1/purmok.1.gz
'

echo "== Removing it"
chroot "$fresh" dpkg --purge purmok >/dev/null
left=()
while read -r file; do
    [[ -e $fresh/$file && ! -d $fresh/$file ]] && left+=("$file")
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./||')
# The package's own folders go too; those it shares with Debian (usr/bin, ...) stay.
for folder in usr/libexec/purmok usr/share/purmok usr/share/doc/purmok; do
    [[ -e $fresh/$folder ]] && left+=("$folder/")
done
[[ ${#left[@]} -eq 0 ]] || { printf 'left after removal: %s\n' "${left[@]}"; exit 1; }
echo "installed, used and removed cleanly"
