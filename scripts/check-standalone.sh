#!/usr/bin/env bash
# Compiles sources of the project on their own (g++ -fsyntax-only, no unity batch), so a source that uses a type
# only a neighbour in its batch included fails here although the batched build passes. The precompiled Qt headers
# stay in the commands (every configuration of the project builds with them), read as plain headers: building them
# would cost more than they save here.
#
#   bash scripts/check-standalone.sh [--jobs N] [--build DIR] [--changed] [FILE ...]
#
# --jobs     how many compilers at a time (default: the number of cores)
# --build    the folder for the configuration it needs (default build-standalone; only the moc output of the checked
#            sources' targets is built there)
# --changed  check only what changed since the commit in scripts/standalone-checked (the last commit whose whole
#            tree passed): the sources and headers changed since then, committed or not, and every source that
#            reaches a header whose includes changed (scripts/standalone-changed.py). Without that commit in the
#            history: every source.
# FILE       check only these sources (paths from the repository's root); default: every source of the project
# A whole pass on a clean work tree, or a --changed one there, writes its commit into scripts/standalone-checked;
# commit that file.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

jobs=$(nproc)
build=build-standalone
changed=0
files=()
while [ $# -gt 0 ]; do
    case "$1" in
    --jobs) jobs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --changed) changed=1; shift ;;
    -h | --help) sed -n '2,18p' "$0"; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) files+=("$1"); shift ;;
    esac
done
stamp=scripts/standalone-checked
given=${#files[@]}

if [ $changed = 1 ] && [ ${#files[@]} -eq 0 ]; then
    base=$(tr -d '[:space:]' <"$stamp" 2>/dev/null || true)
    if [ -n "$base" ] && git cat-file -e "$base^{commit}" 2>/dev/null; then
        mapfile -t files < <(python3 scripts/standalone-changed.py "$base")
        if [ ${#files[@]} -eq 0 ]; then
            echo "No source changed since $(git log -1 --format=%h "$base") needs a check on its own."
            exit 0
        fi
        echo "Sources changed since $(git log -1 --format=%h "$base"), or including a changed header: ${#files[@]}"
    else
        echo "The last whole pass ($stamp) is not in this history: every source is checked."
        changed=0
    fi
fi

# Unity batches off: each command then names one source with only its own includes.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=CI -DVERKO_UNITY_BUILD=OFF >"$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; exit 1; }
rm -f "$build.configure.log"

list=$(mktemp)
outputs=$(mktemp)
failed=$(mktemp)
trap 'rm -f "$list" "$outputs" "$failed"' EXIT
# One line per source: its folder, a tab, its command; and the moc output those commands need. A header is
# compiled with the command of the source named beside it ("HEADER<tab>SOURCE").
python3 - "$build/compile_commands.json" "$root" "$list" "$outputs" "$build" "${files[@]}" <<'PY'
import json, shlex, sys, os
commands, root, out, outputs, build, wanted = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5], sys.argv[6:]
build = os.path.abspath(build)
headers = {}
for w in wanted:
    if "\t" in w:
        header, source = w.split("\t")
        headers.setdefault(os.path.normpath(os.path.join(root, source)), []).append(os.path.join(root, header))
wanted = {os.path.normpath(os.path.join(root, w.split("\t")[0])) for w in wanted if "\t" not in w}
seen, generated = set(), set()
with open(out, "w") as f:
    for entry in json.load(open(commands)):
        src = os.path.normpath(entry["file"])
        rel = os.path.relpath(src, root)
        if rel.startswith("..") or "_autogen" in rel or not rel.endswith(".cpp"):
            continue
        if (wanted or headers) and src not in wanted and src not in headers:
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
            # The target's moc output, by the include option that names it.
            if a.startswith("-I") and a.endswith("_autogen/include"):
                generated.add(os.path.relpath(a[2 : -len("/include")] + "/timestamp", build))
        if not wanted and not headers or src in wanted:
            f.write(entry["directory"] + "\t" + shlex.join(keep + ["-fsyntax-only", src]) + "\n")
        for header in headers.get(src, []):
            f.write(entry["directory"] + "\t" + shlex.join(keep + ["-fsyntax-only", "-x", "c++", header]) + "\n")
with open(outputs, "w") as f:
    for g in sorted(generated):
        f.write(g + "\n")
PY
# Their own commands only: a target's rule would wait for the libraries it links.
run_outputs() {
    tr '\n' '\0' | xargs -0 -r -P "$jobs" -I{} bash -c 'cd "$0" && ninja -t commands -s "$1" | bash' "$build" {} \
        >"$build/generate.log" 2>&1 || { tail -n 40 "$build/generate.log"; exit 1; }
}
run_outputs <"$outputs"

count=$(wc -l <"$list")
echo "Checking $count sources and headers on their own ($jobs at a time)"
export failed
tr '\n' '\0' <"$list" | xargs -0 -r -P "$jobs" -I{} bash -c '
    line="$1"; dir=${line%%$'"'"'\t'"'"'*}; cmd=${line#*$'"'"'\t'"'"'}
    if ! out=$(cd "$dir" && eval "$cmd" 2>&1); then
        printf "%s\n" "$out" >&2
        echo x >>"$failed"
    fi' _ {}
if [ -s "$failed" ]; then
    echo "$(wc -l <"$failed") of $count sources and headers do not compile on their own (see above)." >&2
    exit 1
fi
echo "All $count sources and headers compile on their own."
# What changed since the last whole pass passing on a clean work tree completes one: the rest passed then.
if [ "$given" -eq 0 ] && git diff --quiet HEAD 2>/dev/null; then
    git rev-parse HEAD >"$stamp"
    echo "Whole pass recorded in $stamp (commit it)."
fi
