#!/usr/bin/python3
"""Subsets the game's fonts for the browser build's download.

    subset_fonts.py OUT_DIR ASSETS_DIR FONT.ttf...

Keeps every character the game's files under ASSETS_DIR use, and, for text the tables may gain
later, printable ASCII, Latin-1, Latin Extended-A and the general punctuation block. Advances,
vertical metrics and kerning (the legacy 'kern' table and GPOS, both read by stb_truetype) are
kept, so text is laid out exactly as with the full font; hinting, which the game never uses, is
dropped.
"""
import logging
import os
import sys

from fontTools import subset

FALLBACK = [(0x20, 0x7E), (0xA0, 0xFF), (0x100, 0x17F), (0x2000, 0x206F), (0xFFFD, 0xFFFD)]
TEXT_FILES = (".csv", ".json", ".txt")


def used_characters(assets_dir):
    chars = set()
    for root, _, files in os.walk(assets_dir):
        for name in files:
            if name.endswith(TEXT_FILES):
                path = os.path.join(root, name)
                try:
                    with open(path, encoding="utf-8") as f:
                        chars.update(f.read())
                except UnicodeDecodeError as e:
                    sys.exit(f"{path}: not UTF-8 ({e})")
    return {ord(c) for c in chars if ord(c) >= 0x20}


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__.strip().splitlines()[2].strip())
    out_dir, assets_dir, fonts = sys.argv[1], sys.argv[2], sys.argv[3:]
    codepoints = used_characters(assets_dir)
    for first, last in FALLBACK:
        codepoints.update(range(first, last + 1))
    os.makedirs(out_dir, exist_ok=True)
    # Tables it cannot subset (FFTM, a font tool's time stamps) are dropped, which is right.
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)
    options = subset.Options()
    options.legacy_kern = True
    options.hinting = False
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    for font_path in fonts:
        font = subset.load_font(font_path, options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=sorted(codepoints))
        subsetter.subset(font)
        out = os.path.join(out_dir, os.path.basename(font_path))
        subset.save_font(font, out, options)


if __name__ == "__main__":
    main()
