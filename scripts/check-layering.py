#!/usr/bin/env python3
"""Checks that no include crosses a layer: a file of src/, apps/, tests/ or bench/ includes only headers of its own
folder's library and of the libraries that library links (transitively), and only the Qt modules those link.

    python3 scripts/check-layering.py

Every compiler sees src/ (and apps/, tests/) whole, so the compiler alone would let src/model include a window of
src/shell; the build links the libraries apart and would fail late, or with static libraries not at all. The rules
are the tables below, written by hand from the CMakeLists.txt files: a new link in CMake does not widen them (the
check reports the difference instead, so that the table is changed on purpose or the link taken back).
Exits 1 on a crossing include or a table that no longer matches CMake, naming each; it needs no compiler.
"""
import fnmatch
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The project libraries, one a folder (db has two): what each links of the project and of Qt directly, from the
# verko_library(... LIBS ...) line of the folder's CMakeLists.txt (apps/verko: target_link_libraries(Verko ...)).
# The layers, each using only what stands left of it: base -> db -> opf -> model -> {persistence, network,
# exchange, reports, controls} -> shell -> {exchange/ui, operations} -> reports/ui, editing -> apps.
LIBRARIES = {
    # name            (CMake target,       project libraries,                                    Qt modules)
    "base":           ("verko_base",        [],                                                   ["Core"]),
    "db_params":      ("verko_db_params",   [],                                                   ["Core"]),
    "db":             ("verko_db",          ["db_params", "base"],                                ["Sql"]),
    "opf":            ("verko_opf",         ["db"],                                               []),
    "model":          ("verko_model",       ["opf"],                                              ["Gui"]),
    "persistence":    ("verko_persistence", ["model"],                                            []),
    "network":        ("verko_network",     ["model"],                                            ["Network"]),
    "exchange":       ("verko_exchange",    ["model"],                                            []),
    "reports":        ("verko_reports",     ["persistence", "model"],                             ["Gui", "Sql"]),
    "controls":       ("verko_controls",    ["model"],                                            ["Widgets"]),
    "shell":          ("verko_shell",       ["controls", "model", "persistence", "network", "exchange"],
                                                                                                  ["Widgets", "PrintSupport"]),
    "exchange/ui":    ("verko_exchange_ui", ["exchange", "shell"],                                ["Widgets"]),
    "operations":     ("verko_operations",  ["reports", "shell", "controls", "model"],            ["Widgets"]),
    "reports/ui":     ("verko_reports_ui",  ["reports", "operations", "shell", "controls"],       ["Widgets", "PrintSupport"]),
    "editing":        ("verko_editing",     ["operations", "shell", "controls", "model"],         ["Widgets", "Multimedia"]),
    "apps/tool":      ("verko_tool",        ["editing", "shell"],                                 []),
    "apps/csvkonverter": ("verko_csvkonverter", ["exchange/ui", "shell", "persistence"],          []),
    "apps/verko":     ("Verko",             ["shell", "editing", "operations", "reports", "reports/ui", "exchange/ui"],
                                                                                                  []),
    # src/exchange/vorlagen: the program that writes the export templates (target_link_libraries there).
    "exchange/vorlagen": ("verko_dbf_vorlagen", ["exchange"],                                     []),
}

# The files of each library: the first pattern that matches a path (from the repository's root) decides.
LIBRARY_FILES = [
    ("src/db/SqlParams.*", "db_params"),
    ("src/exchange/ui/*", "exchange/ui"),
    ("src/exchange/vorlagen/*", "exchange/vorlagen"),
    ("src/reports/ui/*", "reports/ui"),
    ("src/*", None),  # None: the library of the folder below src/
    ("apps/tool/*", "apps/tool"),
    ("apps/csvkonverter/*", "apps/csvkonverter"),
    ("apps/verko/*", "apps/verko"),
]

# The test programs and benchmarks: what each links, from tests/*/CMakeLists.txt (verko_test ... LIBS) and
# bench/CMakeLists.txt. Every test program links verko_testsupport (Qt Core and Sql); the widget tests
# verko_testsupport_widgets (Widgets, Test) too.
PROGRAMS = {
    "testsupport":             ([],                                 ["Core", "Sql"]),
    "testsupport_widgets":     ([],                                 ["Core", "Sql", "Widgets", "Test"]),
    "base_tests":              (["base"],                           ["Sql"]),
    "db_params_tests":         (["db_params"],                      ["Sql"]),
    "ini_fuzz_tests":          (["base"],                           ["Sql"]),
    "dbf_fuzz_tests":          (["exchange"],                       []),
    "db_tests":                (["db"],                             []),
    "opf_tests":               (["opf"],                            []),
    "model_tests":             (["model"],                          []),
    "persistence_tests":       (["persistence"],                    []),
    "network_tests":           (["network"],                        []),
    "controls_tests":          (["controls", "persistence"],        ["Widgets", "Test"]),
    "shell_tests":             (["shell"],                          ["Widgets", "Test"]),
    "editing_tests":           (["editing", "persistence"],         ["Widgets", "Test"]),
    "operations_tests":        (["operations", "persistence"],      ["Widgets", "Test"]),
    "exchange_tests":          (["exchange"],                       []),
    "exchange_db_tests":       (["exchange", "persistence"],        []),
    "exchange_ui_tests":       (["exchange/ui"],                    ["Widgets", "Test"]),
    "exchange_ui_db_tests":    (["exchange/ui", "persistence"],     ["Widgets", "Test"]),
    "exchange_holvan_import_db_tests": (["exchange/ui", "persistence"], []),
    "reports_tests":           (["reports"],                        []),
    "reports_ui_widget_tests": (["reports/ui"],                     ["Widgets", "Test"]),
    "reports_ui_tests":        (["reports/ui", "editing"],          ["Widgets", "Test"]),
    "tool_tests":              (["apps/tool"],                      ["Widgets", "Test"]),
    "csvkonverter_tests":      (["apps/csvkonverter"],              ["Widgets", "Test"]),
    "acceptance_tests":        (["apps/verko", "persistence"],      ["Widgets", "Test"]),
    "bench_db":                (["db"],                             []),
    "bench_controls":          (["controls"],                       []),
    "bench_controls_persistence": (["controls", "persistence"],     ["Sql"]),
    "bench_persistence":       (["persistence"],                    ["Sql"]),
    "bench_reports":           (["reports"],                        ["Sql"]),
    "bench_exchange":          (["exchange", "persistence"],        ["Sql"]),
    "bench_editing":           (["editing", "persistence"],         ["Sql"]),
    "bench_base":              (["base"],                           []),
    "bench_operations":        (["operations", "persistence"],      ["Sql"]),
}

# Which program a test or benchmark file belongs to; the first matching pattern decides. A header of tests/ shared
# by several programs belongs to the narrowest of them.
PROGRAM_FILES = [
    ("tests/support/WidgetTestMain.cpp", "testsupport_widgets"),
    ("tests/support/WidgetTestScope.h", "testsupport_widgets"),
    ("tests/support/*", "testsupport"),
    ("tests/base/*", "base_tests"),
    ("tests/db/SqlParamsTest.cpp", "db_params_tests"),
    ("tests/db/fuzz/SqlParamFuzz*", "db_params_tests"),
    ("tests/db/fuzz/IniFileFuzz*", "ini_fuzz_tests"),
    ("tests/db/fuzz/DbfTabelleFuzz*", "dbf_fuzz_tests"),
    ("tests/db/*", "db_tests"),
    ("tests/opf/*", "opf_tests"),
    ("tests/model/*", "model_tests"),
    ("tests/persistence/*", "persistence_tests"),
    ("tests/network/*", "network_tests"),
    ("tests/controls/*", "controls_tests"),
    ("tests/shell/*", "shell_tests"),
    ("tests/editing/*", "editing_tests"),
    ("tests/operations/*", "operations_tests"),
    ("tests/exchange/ui/*", "exchange_ui_tests"),
    ("tests/exchange/ui_db/*", "exchange_ui_db_tests"),
    ("tests/exchange/csv_ui_db/*", "exchange_ui_db_tests"),
    ("tests/exchange/holvan_import/HolvanImportDbTest.cpp", "exchange_holvan_import_db_tests"),
    ("tests/exchange/db/*", "exchange_db_tests"),
    ("tests/exchange/holvan_db/*", "exchange_db_tests"),
    ("tests/exchange/*", "exchange_tests"),
    ("tests/reports/ui/*", "reports_ui_tests"),
    # The statistics and template tests of tests/reports link the widget layer (reports_statistik_tests,
    # reports_bericht_tests); the rest of the folder reports alone.
    ("tests/reports/Bericht*Test.cpp", "reports_ui_widget_tests"),
    ("tests/reports/AbsolimpExportTest.cpp", "reports_ui_widget_tests"),
    ("tests/reports/KlimpDatenTest.cpp", "reports_ui_widget_tests"),
    ("tests/reports/KlimpExportTest.cpp", "reports_ui_widget_tests"),
    ("tests/reports/LvexpImportTest.cpp", "reports_ui_widget_tests"),
    ("tests/reports/RelimpExportTest.cpp", "reports_ui_widget_tests"),
    ("tests/reports/StatistikDatenModulTest.cpp", "reports_ui_widget_tests"),
    ("tests/reports/*", "reports_tests"),
    ("tests/apps/tool/*", "tool_tests"),
    ("tests/apps/csvkonverter/*", "csvkonverter_tests"),
    ("tests/acceptance/*", "acceptance_tests"),
    ("bench/DbInsertBench.cpp", "bench_db"),
    ("bench/TreeSortBench.cpp", "bench_controls"),
    ("bench/TreeOpenBench.cpp", "bench_controls_persistence"),
    ("bench/SaveBench.cpp", "bench_persistence"),
    ("bench/BackupRestoreBench.cpp", "bench_persistence"),
    ("bench/ReportViewBench.cpp", "bench_reports"),
    ("bench/BerichtBench.cpp", "bench_reports"),
    ("bench/BerichtFotoBench.cpp", "bench_reports"),
    ("bench/ExchangeFileBench.cpp", "bench_exchange"),
    ("bench/PersonSelectBench.cpp", "bench_editing"),
    # The shared benchmark school is compiled into benchmarks of several layers: it needs only the test database.
    ("bench/BenchSchule.*", "bench_persistence"),
    ("bench/ServerStartBench.cpp", "bench_persistence"),
    ("bench/IniBench.cpp", "bench_base"),
    ("bench/BenchZeit.h", "bench_base"),
    ("bench/GruppeLesenBench.cpp", "bench_operations"),
    ("bench/VersetzungBench.cpp", "bench_operations"),
    ("bench/KlimpBench.cpp", "bench_reports"),
]

# What a Qt module brings along (Qt's own link dependencies).
QT_MODULE_DEPS = {
    "Core": [],
    "Gui": ["Core"],
    "Widgets": ["Gui"],
    "PrintSupport": ["Widgets"],
    "Sql": ["Core"],
    "Network": ["Core"],
    "Multimedia": ["Gui", "Network"],
    "Test": ["Core"],
}

# The folders whose includes the compilers resolve, in their order (the including file's own folder first).
INCLUDE_ROOTS = ["src", "apps", "tests"]
SCANNED = ["src", "apps", "tests", "bench"]
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
# A Qt module this table does not know counts as linked by no one.
QT_INCLUDE_RE = re.compile(r"^Qt([A-Z][A-Za-z]*)/")


def closure(start, edges):
    seen = set()
    todo = list(start)
    while todo:
        item = todo.pop()
        if item not in seen:
            seen.add(item)
            todo.extend(edges(item))
    return seen


def library_libs(name):
    return closure([name], lambda lib: LIBRARIES[lib][1])


def qt_modules(libs, extra):
    direct = set(extra)
    for lib in libs:
        direct.update(LIBRARIES[lib][2])
    return closure(direct, lambda module: QT_MODULE_DEPS[module])


def library_of(path):
    for pattern, lib in LIBRARY_FILES:
        if fnmatch.fnmatch(path, pattern):
            return lib or path.split("/")[1]
    return None


def program_of(path):
    for pattern, program in PROGRAM_FILES:
        if fnmatch.fnmatch(path, pattern):
            return program
    return None


class Rule:
    """What the files of one folder may include: the project libraries and the Qt modules."""

    def __init__(self, libs, modules):
        self.libs = libs
        self.modules = modules


RULES = {}


def rule_for(path):
    """The rule of a scanned file, or None for a file that no table names (reported as such)."""
    lib = library_of(path)
    if lib is not None and lib in LIBRARIES:
        key = ("lib", lib)
        if key not in RULES:
            libs = library_libs(lib)
            RULES[key] = Rule(libs, qt_modules(libs, []))
        return RULES[key]
    program = program_of(path)
    if program is not None:
        key = ("program", program)
        if key not in RULES:
            direct, extra = PROGRAMS[program]
            libs = closure(direct, lambda lib: LIBRARIES[lib][1])
            RULES[key] = Rule(libs, qt_modules(libs, ["Core", "Sql"] + extra))
        return RULES[key]
    return None


def folder_of(path):
    return os.path.dirname(path)


def resolve(including, bracket, name):
    """The project file an include names (path from the root), or None for a header from outside the project."""
    candidates = []
    if bracket == '"':
        candidates.append(os.path.join(os.path.dirname(including), name))
    candidates.extend(os.path.join(root, name) for root in INCLUDE_ROOTS)
    # The reports' widget tests see tests/reports/ as an include folder too.
    if including.startswith("tests/reports/ui/"):
        candidates.append(os.path.join("tests/reports", name))
    for candidate in candidates:
        candidate = os.path.normpath(candidate)
        if os.path.isfile(os.path.join(ROOT, candidate)):
            return candidate
    return None


def scanned_files():
    for top in SCANNED:
        for dirpath, dirnames, filenames in os.walk(os.path.join(ROOT, top)):
            dirnames[:] = sorted(d for d in dirnames if not d.startswith("."))
            for filename in sorted(filenames):
                if filename.endswith((".cpp", ".h")):
                    yield os.path.relpath(os.path.join(dirpath, filename), ROOT)


def includes_of(path, cache={}):
    """The includes of a file: (line number, spelled include, Qt module or None, project file or None)."""
    if path not in cache:
        found = []
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE_RE.match(line)
                if not match:
                    continue
                bracket, name = match.groups()
                spelled = f"<{name}>" if bracket == "<" else f'"{name}"'
                qt = QT_INCLUDE_RE.match(name)
                if bracket == "<" and qt:
                    found.append((number, spelled, qt.group(1), None))
                else:
                    found.append((number, spelled, None, resolve(path, bracket, name)))
        cache[path] = found
    return cache[path]


def is_test(path):
    return path.startswith(("tests/", "bench/"))


def crossings(path, rule, folder):
    """The includes of a file that the rule does not allow, as messages. Folder: the one the rule is of. A test
    source's rule reaches through the test headers it includes: what a helper header includes, the program that
    compiles it must link."""
    problems = []
    seen = set()
    todo = [path]
    while todo:
        current = todo.pop()
        if current in seen:
            continue
        seen.add(current)
        through = "" if current == path else f" (included from {path})"
        for number, spelled, module, target in includes_of(current):
            where = f"{current}:{number}: includes {spelled}"
            if module is not None:
                if module not in rule.modules:
                    problems.append(f"{where} (Qt module {module}), which folder {folder} may not use{through}")
            elif target is None:
                continue
            elif is_test(target):
                if not is_test(path):
                    problems.append(f"{where} (folder {folder_of(target)}), which folder {folder} may not use")
                elif target.endswith(".h"):
                    todo.append(target)
            elif library_of(target) not in rule.libs:
                problems.append(f"{where} (folder {folder_of(target)}), which folder {folder} may not use{through}")
    return problems


def check_includes():
    problems = []
    files = list(scanned_files())
    # Test headers that a test source includes are checked through it, with its program's rule.
    reached = set()
    todo = [path for path in files if is_test(path) and path.endswith(".cpp")]
    while todo:
        for _, _, _, target in includes_of(todo.pop()):
            if target and is_test(target) and target.endswith(".h") and target not in reached:
                reached.add(target)
                todo.append(target)
    for path in files:
        if path in reached:
            continue
        rule = rule_for(path)
        if rule is None:
            problems.append(f"{path}: no library or test program in the layering tables of "
                            f"scripts/check-layering.py owns this file")
            continue
        problems.extend(crossings(path, rule, folder_of(path)))
    # One crossing reached through several sources of a folder is one problem.
    return len(files), list(dict.fromkeys(problems))


def cmake_links():
    """What the CMake files link for each table library: {name: (file, project libraries, Qt modules)}."""
    by_target = {target: name for name, (target, _, _) in LIBRARIES.items()}
    found = {}
    pattern = re.compile(r"\b(?:verko_library\(\s*(\w+)\s+SOURCES\b[^)]*?\bLIBS\b([^)]*)\)"
                         r"|target_link_libraries\(\s*(\w+)\b([^)]*)\))", re.S)
    for top in ["src", "apps"]:
        for dirpath, dirnames, filenames in os.walk(os.path.join(ROOT, top)):
            if "CMakeLists.txt" not in filenames:
                continue
            cmake = os.path.join(dirpath, "CMakeLists.txt")
            with open(cmake, encoding="utf-8") as f:
                text = re.sub(r"#.*", "", f.read())
            for match in pattern.finditer(text):
                target = match.group(1) or match.group(3)
                if target not in by_target:
                    continue
                _, libs, modules = found.setdefault(by_target[target], (os.path.relpath(cmake, ROOT), set(), set()))
                for item in (match.group(2) or match.group(4)).split():
                    if item in by_target:
                        libs.add(by_target[item])
                    elif item.startswith("Qt6::"):
                        modules.add(item[len("Qt6::"):])
    return found


def check_tables():
    problems = []
    found = cmake_links()
    for name, (target, libs, modules) in LIBRARIES.items():
        if name not in found:
            problems.append(f"scripts/check-layering.py: no CMakeLists.txt links {target} any more; "
                            f"take it out of the table")
            continue
        cmake, cmake_libs, cmake_modules = found[name]
        if cmake_libs != set(libs) or cmake_modules != set(modules):
            problems.append(f"{cmake}: {target} links {sorted(cmake_libs)} and Qt {sorted(cmake_modules)}, the "
                            f"layering table in scripts/check-layering.py {sorted(libs)} and Qt {sorted(modules)}: "
                            f"change the table on purpose or take the link back")
    return problems


def main():
    count, problems = check_includes()
    problems = check_tables() + problems
    if problems:
        for problem in problems:
            print(problem)
        print(f"Layering: {len(problems)} problem(s) in {count} files.", file=sys.stderr)
        return 1
    print(f"Layering: {count} files, no include crosses a layer.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
