#!/usr/bin/env python3
"""Lists what must be compiled on its own after the changes since a commit, or every header.

   python3 scripts/standalone-changed.py BASE
   python3 scripts/standalone-changed.py --headers

With BASE: the sources and headers that changed since BASE (committed, in the work tree, or new and not ignored),
and every source and header that reaches, through any chain of includes, a header whose include lines changed (or
a new header): what it used to get through that header may be gone. Every include line counts, quoted or angle: a
project header named either way (<model/Foo.h> too) is an edge of the graph, and a system header added or dropped
changes the includes of the header that names it.
With --headers: every header of the project.
A source is printed as its path; a header as "HEADER<tab>SOURCE<tab>...", to be compiled with the options of the
first of those sources that a target compiles: sources that reach it, those of its own folder (its target) first.
A header is compiled even when its own source includes it first: what that source includes after it completes
the types of the header's templates, which are instantiated at the end of the source. Paths from the repository's
root."""
import os
import re
import subprocess
import sys

FOLDERS = ("src", "apps", "tests", "bench")
# The include folders the targets name (-I): angle includes resolve only there, quoted ones first beside the file.
INCLUDE_DIRS = ("src", "tests", "apps", "tests/reports")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.M)


def git(*args):
    return subprocess.run(["git", *args], check=True, capture_output=True, text=True).stdout.split("\n")


def include_lines(text):
    # Order does not change what an includer gets; which names are there does.
    return sorted(kind + name for kind, name in INCLUDE.findall(text))


def includes_at(base, path):
    shown = subprocess.run(["git", "show", f"{base}:{path}"], capture_output=True, text=True)
    return None if shown.returncode else include_lines(shown.stdout)


def project_files():
    for folder in FOLDERS:
        for top, _, names in os.walk(folder):
            for name in names:
                if name.endswith((".cpp", ".h")):
                    yield os.path.normpath(os.path.join(top, name))


def resolve(including, kind, name, known):
    # The compiler takes the first match, but which include folders a target names differs: every match is an edge
    # (one too many costs a compile, one too few lets a break through).
    if kind == '"':
        beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
        if beside in known:
            return [beside]
    return [p for p in (os.path.normpath(os.path.join(d, name)) for d in INCLUDE_DIRS) if p in known]


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def reaching_sources(header, included_by):
    # Its own source first, then those of its folder (the target whose options it is built with), then those of the
    # same tree, nearer before farther.
    folder = os.path.dirname(header)
    top = folder.split(os.sep)[0]
    found, distance, todo = [], {header: 0}, [header]
    while todo:
        current = todo.pop(0)
        for user in included_by.get(current, ()):
            if user in distance:
                continue
            distance[user] = distance[current] + 1
            todo.append(user)
            if user.endswith(".cpp"):
                found.append((user != header[:-2] + ".cpp", os.path.dirname(user) != folder,
                              user.split(os.sep)[0] != top, distance[user], user))
    return [key[-1] for key in sorted(found)]


def main():
    files = set(project_files())
    included_by = {}
    texts = {path: read(path) for path in files}
    for path, text in texts.items():
        for kind, name in INCLUDE.findall(text):
            for target in resolve(path, kind, name, files):
                included_by.setdefault(target, set()).add(path)
    if sys.argv[1] == "--headers":
        order = sorted(p for p in files if p.endswith(".h"))
    else:
        base = sys.argv[1]
        changed = set(git("diff", "--name-only", base)) | set(git("ls-files", "--others", "--exclude-standard"))
        changed = {os.path.normpath(p) for p in changed if p} & files
        # What changed first, then what reaches a header whose includes changed, nearest first: a break shows early.
        order = sorted(changed)
        level = sorted(h for h in changed if h.endswith(".h") and includes_at(base, h) != include_lines(texts[h]))
        seen = set(changed)
        while level:
            level = sorted({u for h in level for u in included_by.get(h, ()) if u not in seen})
            seen.update(level)
            order += level
    by_folder = {}
    for path in sorted(files):
        if path.endswith(".cpp"):
            by_folder.setdefault(os.path.dirname(path), []).append(path)
    for path in order:
        if path.endswith(".cpp"):
            print(path)
            continue
        # Candidates in order (the checker takes the first one a target compiles); a header no source reaches
        # takes a source of its folder.
        sources = reaching_sources(path, included_by)[:8] or by_folder.get(os.path.dirname(path), [])[:8]
        print("\t".join([path] + sources))


if __name__ == "__main__":
    main()
