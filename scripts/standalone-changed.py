#!/usr/bin/env python3
"""Lists the sources that must be compiled on their own after the changes since a commit.

   python3 scripts/standalone-changed.py BASE

A source counts when it changed since BASE (committed, in the work tree, or new and not ignored) or when it
reaches a header whose own includes changed (or a new header) through the project's other headers: what it used
to get through that header may be gone. A changed header is itself compiled on its own, as a source, with the
options of a source that includes it: printed as "HEADER<tab>SOURCE". Paths from the repository's root."""
import os
import re
import subprocess
import sys

FOLDERS = ("src", "apps", "tests", "bench")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def git(*args):
    return subprocess.run(["git", *args], check=True, capture_output=True, text=True).stdout.split("\n")


def includes_at(base, path):
    shown = subprocess.run(["git", "show", f"{base}:{path}"], capture_output=True, text=True)
    return None if shown.returncode else INCLUDE.findall(shown.stdout)


def first_source(header, included_by):
    # A header only other headers include: the nearest source that reaches it.
    todo, seen = [header], {header}
    while todo:
        for user in sorted(included_by.get(todo.pop(0), ())):
            if user.endswith(".cpp"):
                return [user]
            if user not in seen:
                seen.add(user)
                todo.append(user)
    return []


def project_files():
    for folder in FOLDERS:
        for top, _, names in os.walk(folder):
            for name in names:
                if name.endswith((".cpp", ".h")):
                    yield os.path.normpath(os.path.join(top, name))


def resolve(including, name, known):
    # The include paths the targets use: the file's own folder, src/, tests/ and the folder of each app.
    for folder in (os.path.dirname(including), "src", "tests", "apps", "bench"):
        path = os.path.normpath(os.path.join(folder, name))
        if path in known:
            return path
    return None


def main():
    base = sys.argv[1]
    changed = set(git("diff", "--name-only", base)) | set(git("ls-files", "--others", "--exclude-standard"))
    changed = {os.path.normpath(p) for p in changed if p}
    files = set(project_files())
    included_by = {}
    for path in files:
        with open(path, encoding="utf-8", errors="replace") as f:
            for name in INCLUDE.findall(f.read()):
                target = resolve(path, name, files)
                if target:
                    included_by.setdefault(target, set()).add(path)
    headers = [p for p in changed if p.endswith(".h") and p in files]
    reached = set()
    # Everything that reaches a header whose includes changed, through the include graph.
    todo = []
    for header in headers:
        with open(header, encoding="utf-8", errors="replace") as f:
            if includes_at(base, header) != INCLUDE.findall(f.read()):
                todo.append(header)
    while todo:
        for user in included_by.get(todo.pop(), ()):
            if user not in reached:
                reached.add(user)
                todo.append(user)
    for path in sorted((reached | changed) & files):
        if path.endswith(".cpp"):
            print(path)
    for header in sorted(headers):
        # The includer closest to the header: its own source first, then one of its folder, then any.
        users = sorted(included_by.get(header, ()), key=lambda u: (u != header[:-2] + ".cpp",
                                                                   os.path.dirname(u) != os.path.dirname(header), u))
        users = [u for u in users if u.endswith(".cpp")] or first_source(header, included_by)
        if users:
            print(header + "\t" + users[0])


if __name__ == "__main__":
    main()
