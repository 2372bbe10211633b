#!/usr/bin/env bash
# Runs fuzz targets of build/fuzz, at most three at once, each for the given seconds:
#   fuzz/run.sh 180 dtg dat ves ...
# Corpora: build/fuzz/corpus/<name> (seeded by hand from tests/data), crashing inputs:
# build/fuzz/crashes/<name>/, logs: build/fuzz/logs/<name>.log.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=$1
shift
for name in "$@"; do
  mkdir -p build/fuzz/corpus/$name build/fuzz/crashes/$name build/fuzz/logs
done
printf '%s\n' "$@" | xargs -P 3 -I{} sh -c \
  'nice build/fuzz/fuzz/fuzz_{} -max_total_time='"$seconds"' -timeout=20 -rss_limit_mb=2048 -max_len=8192 \
     -print_final_stats=1 -artifact_prefix=build/fuzz/crashes/{}/ build/fuzz/corpus/{} \
     > build/fuzz/logs/{}.log 2>&1; echo "{} exit $?"'
