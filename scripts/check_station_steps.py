#!/usr/bin/env python3
"""Checks that no command steps from the current station by its index.

The stations of a line are not always held in their order along it (a project without lines
keeps stations added later after the others), so the next, the previous and the stations to the
end or the start of the line come from core/project/lineorder.h (LineOrder,
NextStationAlongLine, PreviousStationAlongLine, StationsFromAlongLine), never from index
arithmetic on the current station. This check finds such arithmetic in the program's sources
(core, modelling, ui, views, app): the current station (`currentStation`, or `cs` as the code
names it) with a number or a name added or taken away, incremented or decremented.

  check_station_steps.py [ROOT]       check the tree (exit 1 and one line per fault)
  check_station_steps.py --self-test  plant faults in a scratch tree and check that each is found
"""
import os
import re
import sys
import tempfile

FLOORS = ("core", "modelling", "ui", "views", "app")
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc")
CURRENT = r"\b(?:currentStation|cs)\b"
STEP = re.compile(CURRENT + r"\s*(?:[-+]\s*[\w(]|\+\+|--|[-+]=)|(?:\+\+|--)\s*(?:\w+(?:\.|->))*" + CURRENT)
COMMENT = re.compile(r"//.*$")


def faults(root):
    found = []
    for top in FLOORS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        if STEP.search(COMMENT.sub("", line)):
                            rel = os.path.relpath(path, root)
                            found.append(f"{rel}:{number}: steps by index: {line.strip()}")
    return found


def self_test():
    planted = {
        "core/a.cpp": "host().gotoStation(project.currentStation + 1, false);\n",
        "views/s/b.cpp": "for (int i = cs; i < n; ++i) x(cs - 1);\n",
        "app/c.cpp": "++state.currentStation;\n",
        "modelling/d.cpp": "cs += step;\n",
    }
    clean = {
        "core/e.cpp": "const int s = NextStationAlongLine(line, project.currentStation);\n"
                      "// currentStation + 1 in a comment is no step\nint css = abcs + 1;\n",
    }
    with tempfile.TemporaryDirectory() as root:
        for rel, text in {**planted, **clean}.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                f.write(text)
        got = faults(root)
        missed = [rel for rel in planted if not any(g.startswith(rel + ":") for g in got)]
        wrong = [g for g in got if not any(g.startswith(rel + ":") for rel in planted)]
        if missed or wrong:
            print("self-test failed: missed", missed, "wrongly found", wrong)
            return 1
    print("self-test: every planted step found")
    return 0


def main(argv):
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    found = faults(root)
    for line in found:
        print(line)
    if found:
        return 1
    print("no command steps from the current station by its index")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
