#!/usr/bin/env bash
# Checks the translation source against the code: lupdate, run on a copy with the options and
# sources the build gives it, finds every marked text already there and nothing gone, and every
# text has its finished translation. Run by ctest; prints what to do when it fails.
# Usage: scripts/check-translations.sh LUPDATE TS_FILE [LUPDATE_OPTION...] -- SOURCE...
set -euo pipefail
lupdate=$1
ts=$2
shift 2
options=()
while [[ $# -gt 0 && $1 != -- ]]; do
    options+=("$1")
    shift
done
shift
copy_dir=$(mktemp -d)
trap 'rm -rf "$copy_dir"' EXIT
copy="$copy_dir/$(basename "$ts")"
cp "$ts" "$copy"
"$lupdate" -silent "${options[@]}" "$@" -ts "$copy" >/dev/null 2>&1
if ! diff -u "$ts" "$copy"; then
    echo "$ts is not up to date with the code: build the target update_translations and give each"
    echo "new text its English (the lines marked + above)."
    exit 1
fi
if grep -n -e 'type="unfinished"' -e '<translation></translation>' -e '<translation/>' "$ts"; then
    echo "$ts: the texts above have no English yet."
    exit 1
fi
echo "$ts: every text of the code has its English."
