# What the whole-process benchmarks share; sourced by them, not run.
#
# Times are ${EPOCHREALTIME/./}, microseconds since the epoch, read in the script's own shell: a
# $(...) around the reading would fork a subshell whose start-up fell inside every interval.

# The median of the numbers on standard input, one a line.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# ms MICROSECONDS [DECIMALS]: milliseconds, with two decimals unless told.
ms() { awk -v us="$1" -v d="${2:-2}" 'BEGIN { printf "%." d "f", us / 1000 }'; }

# require SCRIPT PROGRAM...: stops the script, naming it, when a program it runs is missing.
require() {
    local script=$1 tool
    shift
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "$script: $tool is missing (build purmok-cli; install sox)" >&2
            exit 1
        fi
    done
}
