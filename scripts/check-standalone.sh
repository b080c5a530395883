#!/usr/bin/env bash
# Compiles the sources and headers of the project on their own (g++ -fsyntax-only, no unity batch, no precompiled
# header: CI has neither), so a source that uses a type only a neighbour in its batch, a forced precompiled header or
# a header's former include gave it fails here although the batched build passes. A header is compiled as the only
# include of an empty file, with the options of a source of its target that reaches it: as the first include of
# any source, without GCC's "#pragma once in main file" warning (which -Werror would make an error).
#
#   bash scripts/check-standalone.sh [--jobs N] [--build DIR] [--changed] [FILE ...]
#
# --jobs     how many compilers at a time (default: the number of cores)
# --build    the folder for the configuration it needs (default build-standalone; only the moc output of the checked
#            sources' targets is built there)
# --changed  check only what changed since the commit in scripts/standalone-checked (the last commit whose whole
#            tree passed): the sources and headers changed since then, committed or not, and every source and
#            header that reaches a header whose include lines changed (scripts/standalone-changed.py). Without that
#            commit in the history: a whole pass.
# FILE       check only these sources (paths from the repository's root); default (a whole pass): every source and
#            every header of the project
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
    -h | --help) sed -n '2,20p' "$0"; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) files+=("$1"); shift ;;
    esac
done
stamp=scripts/standalone-checked
given=${#files[@]}
# The commit a pass checks: the work tree must equal it (but for the stamp itself) from start to end.
start=$(git rev-parse HEAD 2>/dev/null || true)
clean() { [ -n "$start" ] && git diff --quiet "$start" -- . ":(exclude)$stamp" 2>/dev/null; }
clean_at_start=0
if clean; then clean_at_start=1; fi

if [ $changed = 1 ] && [ ${#files[@]} -eq 0 ]; then
    base=$(tr -d '[:space:]' <"$stamp" 2>/dev/null || true)
    if [ -n "$base" ] && git cat-file -e "$base^{commit}" 2>/dev/null; then
        listing=$(python3 scripts/standalone-changed.py "$base")
        if [ -n "$listing" ]; then mapfile -t files <<<"$listing"; fi
        if [ ${#files[@]} -eq 0 ]; then
            echo "No source changed since $(git log -1 --format=%h "$base") needs a check on its own."
            exit 0
        fi
        echo "Sources and headers changed since $(git log -1 --format=%h "$base"), or reaching a header whose" \
            "includes changed: ${#files[@]}"
    else
        echo "The last whole pass ($stamp) is not in this history: every source and header is checked."
        changed=0
    fi
fi
whole=0
if [ ${#files[@]} -eq 0 ]; then
    whole=1
    listing=$(python3 scripts/standalone-changed.py --headers)
    mapfile -t files <<<"$listing"
fi

# Unity batches and precompiled headers off: each command then names one source with only its own includes.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=CI -DVERKO_UNITY_BUILD=OFF -DVERKO_PRECOMPILED_HEADERS=OFF \
    >"$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; exit 1; }
rm -f "$build.configure.log"

list=$(mktemp)
outputs=$(mktemp)
failed=$(mktemp)
trap 'rm -f "$list" "$outputs" "$failed"' EXIT
# One line per check: its folder, a tab, what it checks, a tab, its command; and the moc output those commands
# need. A header ("HEADER<tab>SOURCE<tab>...") takes the command of the first of its sources that a target compiles.
python3 - "$build/compile_commands.json" "$root" "$list" "$outputs" "$build" "$whole" "${files[@]}" <<'PY'
import json, shlex, sys, os
commands, root, out, outputs, build, whole, wanted = sys.argv[1:6] + [sys.argv[6] == "1", sys.argv[7:]]
build = os.path.abspath(build)
wanted = [w.split("\t") for w in wanted]
entries, generated = {}, set()
for entry in json.load(open(commands)):
    src = os.path.normpath(entry["file"])
    rel = os.path.relpath(src, root)
    if rel.startswith("..") or "_autogen" in rel or not rel.endswith(".cpp"):
        continue
    if src in entries:  # a source that two targets compile (a test support file): once is enough
        continue
    args = shlex.split(entry["command"])
    # A forced include would hand every source what it does not include itself.
    if any(a.startswith("-include") or "cmake_pch" in a for a in args):
        sys.exit(f"{rel}: its command still forces a header in (precompiled headers on in {build}?)")
    # Without its output and its source: the check names what it reads.
    keep, skip = [], False
    for a in args:
        if skip:
            skip = False
        elif a in ("-o", "-c"):
            skip = True
        else:
            keep.append(a)
    entries[src] = (entry["directory"], keep)


def use(src):
    directory, keep = entries[src]
    for a in keep:
        # The target's moc output, by the include option that names it.
        if a.startswith("-I") and a.endswith("_autogen/include"):
            generated.add(os.path.relpath(a[2 : -len("/include")] + "/timestamp", build))
    return directory, keep


if whole:
    wanted = [[os.path.relpath(src, root)] for src in sorted(entries)] + wanted
with open(out, "w") as f:
    # In the order given: what changed first, then what reaches it, nearest first.
    for name, *sources in wanted:
        if not name.endswith(".h"):
            src = os.path.normpath(os.path.join(root, name))
            if src not in entries:
                print(f"{name}: no target compiles it, not checked", file=sys.stderr)
                continue
            directory, keep = use(src)
            f.write(f"{directory}\t{name}\t{shlex.join(keep + ['-fsyntax-only', src])}\n")
            continue
        sources = [s for s in (os.path.normpath(os.path.join(root, s)) for s in sources) if s in entries]
        if not sources:
            print(f"{name}: no source of a target reaches it or shares its folder, not checked", file=sys.stderr)
            continue
        directory, keep = use(sources[0])
        # Read from an empty file that includes it: no "#pragma once in main file", and the warnings any includer
        # would see.
        command = shlex.join(keep + ["-fsyntax-only", "-x", "c++", "-"])
        command += " <<<" + shlex.quote(f'#include "{os.path.join(root, name)}"')
        f.write(f"{directory}\t{name} (with the options of {os.path.relpath(sources[0], root)})\t{command}\n")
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
    IFS=$'"'"'\t'"'"' read -r dir what cmd <<<"$1"
    if ! out=$(cd "$dir" && eval "$cmd" 2>&1); then
        # One report at a time: parallel ones would interleave.
        { flock 9; printf "%s does not compile on its own:\n%s\n" "$what" "$out" >&2; echo "$what" >>"$failed"; } \
            9>>"$failed"
    fi' _ {}
if [ -s "$failed" ]; then
    echo "$(wc -l <"$failed") of $count sources and headers do not compile on their own:" >&2
    sort "$failed" | sed 's/^/  /' >&2
    exit 1
fi
echo "All $count sources and headers compile on their own."
# What changed since the last whole pass passing on a clean work tree completes one: the rest passed then. The
# commit is the one the work tree equalled throughout, even if another was committed on top meanwhile.
if [ "$given" -eq 0 ] && [ $clean_at_start = 1 ] && clean; then
    echo "$start" >"$stamp"
    if [ $whole = 1 ]; then
        echo "Whole pass recorded in $stamp (commit it)."
    else
        echo "Pass completing the last whole one recorded in $stamp (commit it)."
    fi
fi
