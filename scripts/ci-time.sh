#!/usr/bin/env bash
# Measures CI as it runs on a two-core machine: a fresh clone of a commit (default HEAD) runs .ci/run on cores 0
# and 1 with a cold compiler cache, and the minutes of the whole run, of its CPU and of the tests are printed.
#
#   bash scripts/ci-time.sh [--cores LIST] [--ccache cold|off|kept] [--keep] [COMMIT]
#
# --cores   the CPUs the run may use (taskset list, default 0,1)
# --ccache  cold: ccache runs on an empty cache of its own (default); off: ccache is disabled; kept: the cache
#           where the machine keeps it (CCACHE_DIR or ccache's default), as a CI machine reuses it
# --keep    leave the clone and its build in place (the folder is printed)
# Only committed work is measured. The packages must be installed already (scripts/install-deps.sh), so that the
# figures hold the build and the tests alone.
set -euo pipefail

cores=0,1
ccache=cold
keep=0
commit=HEAD
while [ $# -gt 0 ]; do
    case "$1" in
    --cores) cores=$2; shift 2 ;;
    --ccache) ccache=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    -h | --help) sed -n '2,13p' "$0"; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) commit=$1; shift ;;
    esac
done
case "$ccache" in cold | off | kept) ;; *) echo "--ccache takes cold, off or kept" >&2; exit 2 ;; esac

repo=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/verko-ci-time-XXXXXX)
cleanup() { [ $keep = 1 ] || rm -rf "$work"; }
trap cleanup EXIT

git clone --quiet --no-local --no-checkout "$repo" "$work/verko"
git -C "$work/verko" checkout --quiet --detach "$(git -C "$repo" rev-parse "$commit")"
echo "Commit $(git -C "$work/verko" log -1 --format='%h %s' | cut -c1-100)"
echo "Clone in $work/verko, cores $cores, ccache $ccache"

case "$ccache" in
off) export CCACHE_DISABLE=1 ;;
cold) unset CCACHE_DISABLE; export CCACHE_DIR="$work/ccache" ;;
kept) unset CCACHE_DISABLE ;;
esac
# The run's own counts, whatever the cache held before.
export CCACHE_STATSLOG="$work/ccache-stats.log"

log="$work/run.log"
TIMEFORMAT='%R %U %S'
set +e
{ time (cd "$work/verko" && CI=true taskset -c "$cores" bash .ci/run >"$log" 2>&1); } 2>"$work/time"
rc=$?
set -e
read -r real user sys <"$work/time"

minutes() { awk -v s="$1" 'BEGIN { printf "%d min %02d s", s / 60, s % 60 }'; }
echo "Exit status  $rc"
echo "Wall time    $(minutes "$real")"
echo "CPU time     $(minutes "$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')") (user $(minutes "$user"), system $(minutes "$sys"))"
tests=$(grep -E '^Total Test time' "$log" | awk '{ print $(NF-1) }' || true)
[ -n "$tests" ] && echo "Tests (wall)  $(minutes "$tests")"
grep -E 'tests passed|tests failed' "$log" || true
if [ "$ccache" != off ]; then
    ccache --show-log-stats 2>/dev/null | grep -E 'Cacheable calls|Hits|Uncacheable calls' | head -3 || true
fi
if [ $rc != 0 ]; then
    echo "The run failed; the end of its output:"
    tail -n 40 "$log"
    keep=1
    echo "Kept in $work"
fi
exit $rc
