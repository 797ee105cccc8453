#!/usr/bin/env python3
"""Lists the functions of src/ longer than a limit (default 60 lines), longest first:
"lines  file:line  name". Reads clang-formatted code: a function is a body opened by a line
ending in "{" after a signature, at namespace or class level, closed by "}" at the same indent.
With --check (make format-check) it fails when it lists any.

    scripts/long-functions.py [--check] [LIMIT] [SRC_DIR]
"""
import os
import re
import sys

NOT_FUNCTIONS = re.compile(r"^\s*(if|for|while|switch|else|do|namespace|class|struct|enum|union|try|catch)\b|=\s*\{$|^\s*\}")


def functions(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.rstrip().endswith("{") and ")" in line and not NOT_FUNCTIONS.search(line):
            # The signature may start a few lines up, on the line with its first "(".
            start = i
            while start > max(0, i - 6) and "(" not in lines[start]:
                start -= 1
            indent = len(lines[start]) - len(lines[start].lstrip())
            name = re.search(r"([\w:~<>=!+\-*/\[\]]+)\s*\(", lines[start])
            if indent <= 4 and not NOT_FUNCTIONS.search(lines[start]):
                close = " " * indent + "}"
                j = i + 1
                while j < len(lines) and not lines[j].startswith(close):
                    j += 1
                yield (j - start + 1, start + 1, name.group(1) if name else "?")
                i = j
        i += 1


def main():
    args = sys.argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    limit = int(args[0]) if len(args) > 0 else 60
    src = args[1] if len(args) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    found = []
    for root, _, names in os.walk(src):
        for n in names:
            if n.endswith((".cpp", ".h")):
                path = os.path.join(root, n)
                for length, line, name in functions(path):
                    if length > limit:
                        found.append((length, f"{os.path.relpath(path, src)}:{line}", name))
    for length, where, name in sorted(found, reverse=True):
        print(f"{length:4}  {where}  {name}")
    if check and found:
        print(f"long-functions: {len(found)} function(s) over {limit} lines; split them into named steps",
              file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
