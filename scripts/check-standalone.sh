#!/usr/bin/env bash
# Compiles every source of the project on its own (g++ -fsyntax-only, no unity batch), so a source that uses a type
# only a neighbour in its batch included fails here although the batched build passes. The precompiled Qt headers
# stay: every configuration of the project builds with them.
#
#   bash scripts/check-standalone.sh [--jobs N] [--build DIR] [FILE ...]
#
# --jobs   how many compilers at a time (default: the number of cores)
# --build  the folder for the configuration it needs (default build-standalone; only moc and the generated headers
#          are built there)
# FILE     check only these sources (paths from the repository's root); default: every source of the project
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

jobs=$(nproc)
build=build-standalone
files=()
while [ $# -gt 0 ]; do
    case "$1" in
    --jobs) jobs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    -h | --help) sed -n '2,11p' "$0"; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) files+=("$1"); shift ;;
    esac
done

# Unity batches off: each command then names one source with only its own includes.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=CI -DVERKO_UNITY_BUILD=OFF >"$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; exit 1; }
rm -f "$build.configure.log"
# The sources include moc output and the precompiled headers. Their own commands only: a target's rule would wait
# for the libraries it links.
run_outputs() {
    tr '\n' '\0' | xargs -0 -r -P "$jobs" -I{} bash -c 'cd "$0" && ninja -t commands -s "$1" | bash' "$build" {} \
        >"$build/generate.log" 2>&1 || { tail -n 40 "$build/generate.log"; exit 1; }
}
ninja -C "$build" -t targets all | awk -F: '$1 ~ /^[^\/].*_autogen\/timestamp$/ { print $1 }' | run_outputs
ninja -C "$build" -t targets all | awk -F: '$1 ~ /cmake_pch\.hxx\.gch$/ { print $1 }' | run_outputs

list=$(mktemp)
trap 'rm -f "$list"' EXIT
python3 - "$build/compile_commands.json" "$root" "$list" "${files[@]}" <<'PY'
import json, shlex, sys, os
commands, root, out, wanted = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
wanted = {os.path.normpath(os.path.join(root, f)) for f in wanted}
seen = set()
with open(out, "w") as f:
    for entry in json.load(open(commands)):
        src = os.path.normpath(entry["file"])
        rel = os.path.relpath(src, root)
        if rel.startswith("..") or "_autogen" in rel or not rel.endswith(".cpp"):
            continue
        if wanted and src not in wanted:
            continue
        if src in seen:  # a source that two targets compile (a test support file): once is enough
            continue
        seen.add(src)
        args = shlex.split(entry["command"])
        keep, skip = [], False
        for a in args:
            if skip:
                skip = False
                continue
            if a in ("-o", "-c"):
                skip = a == "-o"
                continue
            keep.append(a)
        keep += ["-fsyntax-only", src]
        f.write(entry["directory"] + "\t" + shlex.join(keep) + "\n")
PY
count=$(wc -l <"$list")
echo "Checking $count sources on their own ($jobs at a time)"
failed=$(mktemp)
trap 'rm -f "$list" "$failed"' EXIT
export failed
# One line per source: its folder, a tab, its command.
tr '\n' '\0' <"$list" | xargs -0 -P "$jobs" -I{} bash -c '
    line="$1"; dir=${line%%$'"'"'\t'"'"'*}; cmd=${line#*$'"'"'\t'"'"'}
    if ! out=$(cd "$dir" && eval "$cmd" 2>&1); then
        printf "%s\n" "$out" >&2
        echo x >>"$failed"
    fi' _ {}
if [ -s "$failed" ]; then
    echo "$(wc -l <"$failed") of $count sources do not compile on their own (see above)." >&2
    exit 1
fi
echo "All $count sources compile on their own."
