#!/usr/bin/env bash
# Reads the generated 100 MB table (csv_bench --write-table) four ways and prints MB/s for each:
#   newline scan   wc -l, the floor for anything that looks at every byte
#   python lines   Python iterating the file's lines, nothing parsed
#   DictReader     Python's csv.DictReader, one dict per row; then the same with every cell
#                  read as a number (0 where it is none), the work of the reader's typed reads
#   GCSVParser     the game's reader in both modes (csv_bench on the same file): its callback
#                  reading every cell's text, the callback reading every cell as a number by
#                  column name, and stored rows
# Python's reader follows its own quoting rules, not the game's, so the rows differ on the odd
# cells; the comparison is of speed over the same bytes. Needs build/bench/csv_bench.
set -euo pipefail
cd "$(dirname "$0")/.."
bench=build/bench/csv_bench
[ -x "$bench" ] || { echo "csv_vs_python: $bench not built (cmake --build build --target csv_bench)" >&2; exit 2; }

file=$(mktemp --suffix=.csv)
trap 'rm -f "$file"' EXIT
"$bench" --write-table "$file"
bytes=$(stat -c %s "$file")
cat "$file" >/dev/null  # warm the page cache, as for every reader below

rate() {  # bytes seconds -> MB/s
  python3 -c "import sys; print(f'{int(sys.argv[1]) / float(sys.argv[2]) / 1e6:8.1f} MB/s')" "$1" "$2"
}
elapsed() {  # runs "$@", prints the wall seconds
  local t0 t1
  t0=$(date +%s.%N)
  "$@" >/dev/null
  t1=$(date +%s.%N)
  python3 -c "import sys; print(float(sys.argv[2]) - float(sys.argv[1]))" "$t0" "$t1"
}

echo "table: $((bytes / 1000000)) MB, $(wc -l <"$file") lines"
printf '%-26s %s\n' "newline scan (wc -l)" "$(rate "$bytes" "$(elapsed wc -l "$file")")"

python3 - "$file" "$bytes" <<'PY'
import csv, sys, time
path, size = sys.argv[1], int(sys.argv[2])

def report(name, seconds):
    print(f"{name:<26} {size / seconds / 1e6:8.1f} MB/s")

t = time.perf_counter()
with open(path, "rb") as f:
    lines = sum(1 for _ in f)
report("python lines", time.perf_counter() - t)

t = time.perf_counter()
rows = 0
with open(path, newline="", encoding="utf-8") as f:
    for row in csv.DictReader(f):
        rows += 1
report("python csv.DictReader", time.perf_counter() - t)

def number(text):  # what the typed reads give: the integer, or 0 for anything else
    digits = text.strip()
    digits = digits[1:] if digits[:1] in ("+", "-") else digits
    return int(text) if digits.isascii() and digits.isdigit() else 0

t = time.perf_counter()
total = 0
with open(path, newline="", encoding="utf-8") as f:
    for row in csv.DictReader(f):
        for cell in row.values():
            if isinstance(cell, str):  # not a short row's None or a long row's list
                total += number(cell)
report("python DictReader, numbers", time.perf_counter() - t)
PY

TALKISLE_CSV_BENCH_FILE="$file" "$bench" --benchmark_filter='^File_' --benchmark_min_time=0.5 \
  --benchmark_format=json 2>/dev/null |
  python3 -c '
import json, sys
names = {"File_Callback/real_time": "GCSVParser callback",
         "File_CallbackTypedReads/real_time": "GCSVParser typed reads",
         "File_StoredRows/real_time": "GCSVParser stored rows"}
for b in json.load(sys.stdin)["benchmarks"]:
    rate = b["bytes_per_second"] / 1e6
    print("%-26s %8.1f MB/s" % (names.get(b["name"], b["name"]), rate))
'
