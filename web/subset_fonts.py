#!/usr/bin/python3
"""Makes the browser build's small copies of the game's fonts.

    /usr/bin/python3 web/subset_fonts.py OUT_DIR [--assets assets] FONT...

Needs Debian's python3 with python3-fonttools. Each FONT is cut down to the characters the
shipped tables, templates and texts use, plus a fallback of whole ranges (ASCII, Latin-1, Latin
Extended-A, common punctuation, the euro sign and U+FFFD) so lines that later tables add in those
scripts still draw. Hinting is dropped: the game's rasteriser does not use it. Writes
OUT_DIR/<font file name> and prints one line a font.
"""
import argparse
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FALLBACK = [
    (0x0020, 0x007E),  # ASCII
    (0x00A0, 0x00FF),  # Latin-1
    (0x0100, 0x017F),  # Latin Extended-A
    (0x2010, 0x2027),  # dashes, quotes, bullets, ellipsis
    (0x2030, 0x203A),  # per mille, primes, angle quotes
    (0x20AC, 0x20AC),  # euro
    (0x2122, 0x2122),  # trade mark
    (0xFFFD, 0xFFFD),  # the replacement character
]
TEXT_SUFFIXES = {".csv", ".json", ".txt"}


def used_characters(assets: pathlib.Path) -> set[int]:
    used = set()
    for path in sorted(assets.rglob("*")):
        if path.suffix.lower() not in TEXT_SUFFIXES or not path.is_file():
            continue
        try:
            text = path.read_text(encoding="utf-8")
        except UnicodeDecodeError as error:
            sys.exit(f"{path}: not UTF-8 text at byte {error.start}")
        used.update(ord(c) for c in text if ord(c) >= 0x20)
    return used


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out_dir", type=pathlib.Path)
    parser.add_argument("fonts", nargs="+", type=pathlib.Path)
    parser.add_argument("--assets", type=pathlib.Path, default=pathlib.Path("assets"))
    args = parser.parse_args()

    wanted = used_characters(args.assets)
    for first, last in FALLBACK:
        wanted.update(range(first, last + 1))
    options = subset.Options()
    options.hinting = False
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    args.out_dir.mkdir(parents=True, exist_ok=True)
    for font_path in args.fonts:
        font = TTFont(font_path)
        covered = set(font.getBestCmap())
        missing = sorted(c for c in wanted if c not in covered and c > 0x7E)
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=sorted(wanted))
        subsetter.subset(font)
        out = args.out_dir / font_path.name
        font.save(out)
        note = f", {len(missing)} wanted characters not in the font" if missing else ""
        print(f"{font_path} -> {out}: {font_path.stat().st_size // 1024} KiB -> "
              f"{out.stat().st_size // 1024} KiB, {len(font.getBestCmap())} characters{note}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
