#!/usr/bin/env python3
"""Checks the include structure of the sources against the area layers declared in CMakeLists.txt
and the order of the front ends (widgets < windows < gui; cli beside them, on the core only).

Each area under src/ may include its own headers and those of the areas it declares (directly or
through them) in VORCASTA_AREA_DEPS_<area>. The declared graph must be free of cycles, and no core
area may include a QtGui or QtWidgets header (the CLI and the tests run the core without a display),
and only the mirror area a Qt SQL one.
Prints every offending include and exits 1 when there is one.
"""
import os
import re
import sys

root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
qt_include = sys.argv[2] if len(sys.argv) > 2 else "/usr/include/x86_64-linux-gnu/qt6"
src = os.path.join(root, "src")
# The front ends sit on top of everything; only the window areas may use QtGui and QtWidgets.
front_ends = {"cli", "gui", "windows", "widgets"}
window_areas = {"gui", "windows", "widgets"}
# Qt SQL stays inside the one area that keeps a database; every other area is QtCore (and QtNetwork).
sql_areas = {"mirror"}

cmake = open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8").read()
deps = {m.group(1): m.group(2).split() for m in re.finditer(r"set\(VORCASTA_AREA_DEPS_(\w+)([^)]*)\)", cmake)}
deps = {area: [d.strip('"') for d in ds if d.strip('"')] for area, ds in deps.items()}
# Among the front ends: our own controls know no core type and no window; the windows sit on the
# controls and the core; the desktop program's composition on the windows; the headless tool on
# the core alone, never on a window.
front_end_may_include = {
    "widgets": {"widgets"},
    "windows": {"windows", "widgets"} | (set(deps) - front_ends),
    "gui": {"gui", "windows", "widgets"} | (set(deps) - front_ends),
    "cli": {"cli"} | (set(deps) - front_ends),
}
problems = []


def closure(area, trail=(), memo={}):
    """The areas below an area; a cycle is reported once, where the walk first meets it."""
    if area in memo:
        return memo[area]
    if area in trail:
        problems.append("cycle in the declared area layers: " + " -> ".join(trail[trail.index(area):] + (area,)))
        return set()
    below = set()
    for dep in deps.get(area, []):
        if dep not in deps:
            problems.append(f"area {area} declares an unknown area {dep}")
            continue
        below |= {dep} | closure(dep, trail + (area,))
    memo[area] = below
    return below


allowed = {area: closure(area) | {area} for area in deps}
gui_headers = set()
for module in ("QtGui", "QtWidgets"):
    folder = os.path.join(qt_include, module)
    if os.path.isdir(folder):
        gui_headers |= {name for name in os.listdir(folder) if not name.endswith(".h")}
        gui_headers.add(module)
sql_folder = os.path.join(qt_include, "QtSql")
sql_headers = {name for name in os.listdir(sql_folder) if not name.endswith(".h")} if os.path.isdir(sql_folder) else set()
sql_headers.add("QtSql")

include_re = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
for area in sorted(os.listdir(src)):
    folder = os.path.join(src, area)
    if not os.path.isdir(folder):
        continue
    for dirpath, _, files in os.walk(folder):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root)
            for number, line in enumerate(open(path, encoding="utf-8", errors="replace"), 1):
                m = include_re.match(line)
                if not m:
                    continue
                kind, target = m.groups()
                if kind == "<":
                    module = target.split("/")[0]
                    if area not in window_areas and (target in gui_headers or module in ("QtGui", "QtWidgets")):
                        problems.append(f"{rel}:{number}: core file includes the window header <{target}>")
                    if area not in sql_areas and (target in sql_headers or module == "QtSql"):
                        problems.append(f"{rel}:{number}: only the mirror area may include <{target}>")
                    continue
                if "/" not in target:
                    continue
                target_area = target.split("/")[0]
                if target_area == area or not os.path.isdir(os.path.join(src, target_area)):
                    continue
                if area in front_ends:
                    if target_area not in front_end_may_include[area]:
                        problems.append(f"{rel}:{number}: {area} includes \"{target}\" of {target_area}, "
                                        "which it must not know")
                    continue
                if area not in allowed:
                    problems.append(f"{rel}:{number}: area {area} is not declared in CMakeLists.txt")
                elif target_area not in allowed[area]:
                    problems.append(f"{rel}:{number}: area {area} includes \"{target}\" of area "
                                    f"{target_area}, which is not below it")

for problem in dict.fromkeys(problems):
    print(problem)
if problems:
    sys.exit(1)
print("area layers: no include runs upward, no window header in the core, Qt SQL in the mirror alone")
