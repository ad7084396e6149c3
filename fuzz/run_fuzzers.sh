#!/usr/bin/env bash
# Runs each fuzz target for a bounded time against a fresh copy of its committed corpus (the
# committed one never grows), and fails when any target finds a crash, a leak or a hang.
# Usage: fuzz/run_fuzzers.sh BUILD_DIR SECONDS TARGET...
# Paths handed to the targets are absolute: some targets change their current directory.
set -uo pipefail

build=$(cd "$1" && pwd)
seconds=$2
shift 2
corpora=$(cd "$(dirname "$0")" && pwd)/corpus
run_dir="$build/fuzz-run"
rm -rf "$run_dir"
# The targets' sandboxes (their files change on every input) live in memory when possible.
scratch=$(mktemp -d -p /dev/shm vendello-fuzz.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch

failed=()
for target in "$@"; do
    work="$run_dir/$target"
    mkdir -p "$work/corpus" "$work/artifacts"
    cp "$corpora/$target"/* "$work/corpus/"
    echo "== $target: ${seconds} s"
    if (cd "$work" && "$build/fuzz/$target" -max_total_time="$seconds" -timeout=30 \
            -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
            "$work/corpus" >"$work/log" 2>&1); then
        grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/log" || true
    else
        failed+=("$target")
        tail -n 80 "$work/log"
        echo "-- $target failed; input saved in $work/artifacts/:"
        ls "$work/artifacts/"
    fi
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzzing found faults in: ${failed[*]}"
    exit 1
fi
echo "fuzzing found nothing in: $*"
