#!/usr/bin/env python3
"""Writes the template and scene files in the one layout they share:

    { "name": "Tree", "pos": [1, 0, 2],
      "components": [
        { "type": "CapsuleCollider", "radius": 0.3 } ],
      "children": [
        { "name": "Trunk" } ] }

A node's own values go on its first line, then its components one a line, then its children,
each a node laid out the same way, two spaces further in. A scene file is { "roots": [...] }
with its roots laid out as nodes.

    scripts/format-json.py           rewrites every file that is not in the layout
    scripts/format-json.py --check   names each such file and exits 1; changes nothing
"""
import glob
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
LISTS = ("components", "children")


def inline(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def entry(value):
    """A component: its members on one line, inside spaced braces like a node's first line."""
    if not isinstance(value, dict) or not value:
        return inline(value)
    return "{ " + ", ".join(f"{inline(k)}: {inline(v)}" for k, v in value.items()) + " }"


def node(value, indent):
    if not isinstance(value, dict):
        return inline(value)
    pad = " " * (indent + 2)
    own = [f"{inline(k)}: {inline(v)}" for k, v in value.items() if k not in LISTS or not isinstance(v, list)]
    parts = [", ".join(own)] if own else []
    for key in LISTS:
        items = value.get(key)
        if not isinstance(items, list):
            continue
        if not items:
            parts.append(f'"{key}": []')
            continue
        inner = " " * (indent + 4)
        body = ",\n".join(inner + (node(i, indent + 4) if key == "children" else entry(i)) for i in items)
        parts.append(f'"{key}": [\n{body} ]')
    return "{ " + (",\n" + pad).join(parts) + " }"


def layout(data):
    if isinstance(data, dict) and list(data.keys()) == ["roots"] and isinstance(data["roots"], list):
        body = ",\n".join("    " + node(r, 4) for r in data["roots"])
        return '{ "roots": [\n' + body + " ] }\n"
    return node(data, 0) + "\n"


def files():
    found = glob.glob(os.path.join(ROOT, "templates", "**", "*.json"), recursive=True)
    found += glob.glob(os.path.join(ROOT, "scenes", "*.json"))
    return sorted(found)


def main():
    check = "--check" in sys.argv[1:]
    wrong = []
    for path in files():
        with open(path, encoding="utf-8") as f:
            text = f.read()
        try:
            data = json.loads(text)
        except json.JSONDecodeError as e:
            print(f"{os.path.relpath(path)}: line {e.lineno}, column {e.colno}: {e.msg}", file=sys.stderr)
            return 2
        want = layout(data)
        assert json.loads(want) == data, path
        if text == want:
            continue
        wrong.append(path)
        if not check:
            with open(path, "w", encoding="utf-8") as f:
                f.write(want)
    if check and wrong:
        for path in wrong:
            print(f"{os.path.relpath(path)}: not in the template layout (make format)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
