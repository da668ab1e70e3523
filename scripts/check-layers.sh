#!/usr/bin/env bash
# Checks the layer order of the sources: no file of a layer includes a file of a layer above it.
# Bottom up: base/, curve/, sound/, storage/, document/, then processing/, display/ and exchange/
# side by side (none includes another), then ui/ and cli/ side by side; platform/ stands on base/
# alone and only ui/ and cli/ use it; ui/ also compiles in pictures from resources/. Any other
# folder of the tree (tests/, bench/, fuzz/) is above them all and may include anything. Prints
# each violation; exits 1 if there is one.
# Usage: scripts/check-layers.sh [ROOT]   (ROOT defaults to the repository holding this script)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

declare -A allowed=(
    [base]="base"
    [platform]="base platform"
    [curve]="base curve"
    [sound]="base sound"
    [storage]="base curve sound storage"
    [document]="base curve sound storage document"
    [processing]="base curve sound storage document processing"
    [display]="base curve sound storage document display"
    [exchange]="base curve sound storage document exchange"
    [ui]="base platform curve sound storage document processing display exchange ui resources"
    [cli]="base platform curve sound storage document processing display exchange cli"
)

# An include line; its group 2 is the path, quoted or angled.
include='[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"]'

status=0
for layer in "${!allowed[@]}"; do
    [[ -d "$layer" ]] || continue
    # Each include of the layer's sources as FILE:LINE:PATH, quoted or angled: the root is on
    # the include path, so both forms reach a layer's files.
    while IFS=: read -r file line target; do
        # A path is taken beside the including file when it exists there ("../ui/X.h"),
        # otherwise from the root.
        resolved=$target
        if [[ -e "${file%/*}/$target" ]]; then
            resolved="${file%/*}/$target"
        fi
        if [[ "$resolved" == *./* ]]; then
            resolved=$(realpath -m --relative-to=. "$resolved")
        fi
        top=${resolved%%/*}
        # Only folders of this tree are layers; <vector> and <QImage> are not.
        [[ "$resolved" == */* && -d "$top" ]] || continue
        if [[ " ${allowed[$layer]} " != *" $top "* ]]; then
            echo "$file:$line: $layer/ must not include $resolved ($top/ is not below it)"
            status=1
        fi
    done < <(grep -rnE --include='*.h' --include='*.cpp' "^$include" "$layer" |
        sed -E "s/^([^:]+):([0-9]+):$include.*/\\1:\\2:\\4/" || true)
done

if [[ $status -ne 0 ]]; then
    echo "Layer order broken: see the lines above." >&2
fi
exit "$status"
