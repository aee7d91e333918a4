#!/usr/bin/python3
"""Writes the interface's two pixel fonts.

The pixel font is Debian's 12-px CJK bitmap song (xfonts-wqy) converted into an OpenType
bitmap font with one 12-px strike. The fallback font holds the marks the pixel font lacks
(check marks, crosses, card suits), drawn in fallback_glyphs.txt on the same grid.
Run with Debian's python3 so that the fontforge module is found.
"""
import argparse
import gzip
import os
import shutil
import sys
import tempfile

import fontforge

GRID = 12
ASCENT = 10
DESCENT = 2


def read_glyphs(path):
    glyphs = []
    current = None
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if not line or line.startswith("# "):
                continue
            if line.startswith("U+"):
                code, _, name = line.partition(" ")
                current = {"code": int(code[2:], 16), "name": name.strip() or code, "rows": []}
                glyphs.append(current)
                continue
            if current is None or len(line) != GRID or set(line) - set(".#"):
                sys.exit(f"{path}: bad glyph row {line!r}")
            current["rows"].append(line)
    for g in glyphs:
        if len(g["rows"]) != GRID:
            sys.exit(f"{path}: glyph U+{g['code']:04X} has {len(g['rows'])} rows, expected {GRID}")
    return glyphs


def write_bdf(glyphs, path):
    out = [
        "STARTFONT 2.1",
        "FONT -yetan-checkmark-medium-r-normal--12-120-75-75-p-120-iso10646-1",
        f"SIZE {GRID} 75 75",
        f"FONTBOUNDINGBOX {GRID} {GRID} 0 {-DESCENT}",
        "STARTPROPERTIES 6",
        f"FONT_ASCENT {ASCENT}",
        f"FONT_DESCENT {DESCENT}",
        'FAMILY_NAME "yetan checkmark"',
        f"PIXEL_SIZE {GRID}",
        'CHARSET_REGISTRY "ISO10646"',
        'CHARSET_ENCODING "1"',
        "ENDPROPERTIES",
        f"CHARS {len(glyphs) + 1}",
    ]
    # A blank space so the font has a glyph for U+0020 like every text font.
    entries = [{"code": 0x20, "name": "space", "rows": ["." * GRID] * GRID}] + glyphs
    for g in entries:
        out += [
            f"STARTCHAR {g['name'].replace(' ', '_')}",
            f"ENCODING {g['code']}",
            f"SWIDTH 1000 0",
            f"DWIDTH {GRID} 0",
            f"BBX {GRID} {GRID} 0 {-DESCENT}",
            "BITMAP",
        ]
        for row in g["rows"]:
            bits = int(row.replace("#", "1").replace(".", "0"), 2) << 4  # 12 bits in two bytes
            out.append(f"{bits:04X}")
        out.append("ENDCHAR")
    out.append("ENDFONT")
    with open(path, "w", encoding="ascii") as f:
        f.write("\n".join(out) + "\n")


def generate(source, target):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    tmp = target + ".tmp.otb"
    font = fontforge.open(source)
    font.generate(tmp, bitmap_type="otb")
    font.close()
    os.replace(tmp, target)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--pixel-font", required=True)
    ap.add_argument("--fallback-font", required=True)
    args = ap.parse_args()
    here = os.path.dirname(os.path.abspath(__file__))
    with tempfile.TemporaryDirectory() as tmp:
        source = args.source
        if source.endswith(".gz"):
            source = os.path.join(tmp, "pixel.pcf")
            with gzip.open(args.source, "rb") as fin, open(source, "wb") as fout:
                shutil.copyfileobj(fin, fout)
        generate(source, args.pixel_font)
        bdf = os.path.join(tmp, "checkmark.bdf")
        write_bdf(read_glyphs(os.path.join(here, "fallback_glyphs.txt")), bdf)
        generate(bdf, args.fallback_font)


if __name__ == "__main__":
    main()
