#!/usr/bin/env python3
"""Checks that every source includes only what its floor may include.

Floors, each including only those below it:
  core/            core
  modelling/       core, modelling
  ui/              core, modelling, ui
  views/<family>/  core, modelling, ui and its own family (never another family, never app/)
  app/             everything
core/ and modelling/ include no Qt header. tests/<floor>/... follow the rules of <floor>, and may
also include the test helpers that sit beside them or at the top of tests/; bench/ and fuzz/ follow
the rules of what they measure (fuzz: the readers of core, modelling and ui; no view, no shell).

  check_includes.py [ROOT]      check the tree (exit 1 and one line per fault)
  check_includes.py --self-test plant faults in a scratch tree and check that each is found
"""
import os
import re
import sys
import tempfile

SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc")
FLOORS = ("core", "modelling", "ui", "views", "app")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def floor_of(rel):
    """The floor of a path relative to the root: 'core', 'modelling', 'ui', 'views/<family>',
    'app', or None for a path outside the floors."""
    parts = rel.split("/")
    if parts[0] == "tests":
        parts = parts[1:]
        if not parts:
            return None
    if parts[0] in ("core", "modelling", "ui", "app"):
        return parts[0] if len(parts) > 1 else None
    if parts[0] == "views" and len(parts) > 2:
        return "views/" + parts[1]
    if parts[0] == "fuzz":
        return "fuzz"
    return None


def allowed(src_floor, inc_floor):
    if src_floor == "app" or inc_floor is None:
        return True
    order = {"core": 0, "modelling": 1, "ui": 2}
    if src_floor == "fuzz":
        return inc_floor in ("core", "modelling", "ui")
    if src_floor in order:
        return inc_floor in order and order[inc_floor] <= order[src_floor]
    if src_floor.startswith("views/"):
        return inc_floor in order or inc_floor == src_floor
    return True


def sources(root):
    for top in FLOORS + ("tests", "fuzz"):
        base = os.path.join(root, top)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames[:] = [d for d in dirnames if d != "data"]
            for name in sorted(filenames):
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.join(dirpath, name)


def resolve(root, path, target):
    """The root-relative path of a quoted include: beside the including file first, then from the
    root, then from tests/ (test helpers found by name)."""
    here = os.path.dirname(path)
    for base in (here, root, os.path.join(root, "tests")):
        candidate = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(candidate):
            return os.path.relpath(candidate, root).replace(os.sep, "/")
    return None


def check(root):
    faults = []
    for path in sources(root):
        rel = os.path.relpath(path, root).replace(os.sep, "/")
        src_floor = floor_of(rel)
        if src_floor is None:
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, target = m.groups()
                if kind == "<":
                    if src_floor in ("core", "modelling") and re.match(r"Q[A-Za-z]", target):
                        faults.append(f"{rel}:{number}: {src_floor}/ includes the Qt header <{target}>")
                    continue
                inc = resolve(root, path, target)
                if inc is None:
                    # Not found in the tree: a floor named by its first folder still counts.
                    inc = target
                if inc.startswith("tests/") and not rel.startswith("tests/"):
                    faults.append(f"{rel}:{number}: a program source includes the test file \"{target}\"")
                    continue
                inc_floor = floor_of(inc)
                if not allowed(src_floor, inc_floor):
                    faults.append(f"{rel}:{number}: {src_floor} may not include \"{target}\" ({inc_floor})")
    return faults


def self_test():
    planted = {
        "core/a/x.h": '#include "ui/chart/c.h"\n',
        "core/a/q.cpp": "#include <QString>\n",
        "modelling/m.cpp": '#include "views/station/s.h"\n',
        "ui/chart/c.h": '#include "app/mainform.h"\n',
        "views/station/s.h": '#include "views/section/p.h"\n',
        "views/section/p.h": '#include "app/mainform.h"\n',
        "tests/views/station/s_test.cpp": '#include "app/mainform.h"\n',
        "fuzz/f.cpp": '#include "views/station/t.h"\n',
    }
    clean = {
        "core/b/ok.h": '#include "core/a/y.h"\n#include <vector>\n',
        "core/a/y.h": "\n",
        "modelling/ok.cpp": '#include "core/a/y.h"\n',
        "ui/viewkit/v.h": '#include "ui/chart/d.h"\n#include "modelling/ok.h"\n#include <QWidget>\n',
        "ui/chart/d.h": "\n",
        "views/station/ok.cpp": '#include "views/station/t.h"\n#include "ui/viewkit/v.h"\n',
        "views/station/t.h": "\n",
        "app/mainform.h": '#include "views/station/t.h"\n#include "views/section/p2.h"\n',
        "views/section/p2.h": "\n",
        "tests/views/station/ok_test.cpp": '#include "fixture.h"\n#include "views/station/t.h"\n',
        "tests/views/station/fixture.h": '#include "ui/viewkit/v.h"\n',
        "tests/app/a_test.cpp": '#include "../views/station/fixture.h"\n#include "app/mainform.h"\n',
        "fuzz/ok.cpp": '#include "core/a/y.h"\n#include "ui/chart/d.h"\n',
    }
    with tempfile.TemporaryDirectory() as root:
        for rel, text in {**planted, **clean}.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        faults = check(root)
    found = {fault.split(":")[0] for fault in faults}
    missed = sorted(set(planted) - found)
    wrong = sorted(found - set(planted))
    if missed or wrong:
        print("include check self-test failed")
        for m in missed:
            print("  not found:", m)
        for w in wrong:
            print("  wrongly reported:", w)
        return 1
    print(f"include check self-test: {len(planted)} planted faults found, {len(clean)} clean files passed")
    return 0


def main(argv):
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test()
    root = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the floors")
        return 1
    print("includes keep to the floors")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
