#!/usr/bin/env python3
"""Converts an 8x8 PSF console font into the code page 437 glyph table of the graphics layer.

Each code 0..255 is mapped to its Unicode character and the glyph is looked up in the
font's Unicode table. Glyphs the font lacks or shows wrongly are drawn here instead: by
hand (HAND_DRAWN) or, for the double-line box characters, from their arms (BOX_ARMS).
A code with no glyph at all is reported, so it can be drawn. Run once; the output is
committed.

    scripts/convert-font.py /usr/share/consolefonts/Uni2-VGA8.psf.gz \
        > src/platform/graphics/font8x8.cpp
"""

import gzip
import sys

# Code page 437 glyphs of the control codes 1..31 and 127; 0 is blank.
LOW_CODES = (
    "\u0000\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a"
    "\u266b\u263c\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190"
    "\u221f\u2194\u25b2\u25bc"
)

# Glyphs drawn by hand, as 8 rows, "#" = set pixel: the code points the font lacks, and
# those where it shows another shape (arrows for the triangles; box corners, other
# letters or symbols for most of the Greek letters 224..238). They take precedence over
# the font.
HAND_DRAWN = {
    0x0000: ["........"] * 8,
    0x25BA: ["#.......", "###.....", "#####...", "#######.",
             "#####...", "###.....", "#.......", "........"],
    0x25C4: ["......#.", "....###.", "..#####.", "#######.",
             "..#####.", "....###.", "......#.", "........"],
    0x25B2: ["........", "........", "...#....", "..###...",
             ".#####..", "#######.", "........", "........"],
    0x25BC: ["........", "........", "#######.", ".#####..",
             "..###...", "...#....", "........", "........"],
    0x20A7: ["###.....", "#..#....", "#..#.#..", "###.###.",
             "#....#..", "#....#.#", "#.....#.", "........"],
    0x2310: ["........", "........", "........", "#######.",
             "##......", "##......", "........", "........"],
    0x03B1: ["........", "........", ".###.##.", "##.###..",
             "##..#...", "##.###..", ".###.##.", "........"],
    0x0393: ["#######.", ".##...#.", ".##.....", ".##.....",
             ".##.....", ".##.....", "####....", "........"],
    0x03C0: ["........", "#######.", ".##.##..", ".##.##..",
             ".##.##..", ".##.##..", ".##.##..", "........"],
    0x03A3: ["#######.", "##...##.", ".##.....", "..##....",
             ".##.....", "##...##.", "#######.", "........"],
    0x03C3: ["........", "........", ".######.", "##.##...",
             "##.##...", "##.##...", ".###....", "........"],
    0x03C4: ["........", ".###.##.", "##.###..", "...##...",
             "...##...", "...##...", "...###..", "........"],
    0x03A6: ["######..", "..##....", ".####...", "##..##..",
             "##..##..", ".####...", "..##....", "######.."],
    0x0398: ["..###...", ".##.##..", "##...##.", "#######.",
             "##...##.", ".##.##..", "..###...", "........"],
    0x03B4: ["..###...", ".##.....", "..##....", ".#####..",
             "##..##..", "##..##..", ".####...", "........"],
    0x03C6: ["........", "...#....", ".#####..", "##.#.##.",
             "##.#.##.", ".#####..", "...#....", "...#...."],
    0x03B5: ["........", "........", "..####..", ".##.....",
             ".####...", ".##.....", "..####..", "........"],
    0x03A9: ["........", ".#####..", "##...##.", "##...##.",
             "##...##.", ".##.##..", "###.###.", "........"],
    0x221E: ["........", "........", ".##.##..", "#..#..#.",
             "#..#..#.", ".##.##..", "........", "........"],
    0x2229: ["........", ".####...", "##..##..", "##..##..",
             "##..##..", "##..##..", "##..##..", "........"],
    0x2261: ["........", "######..", "........", "######..",
             "........", "######..", "........", "........"],
}


# Box-drawing characters by their arms (up, down, left, right): 0 none, 1 single line,
# 2 double line. The font draws the double-line ones with single lines, so they are drawn
# here in the font's style: a single line is columns 3-4 (vertical) or row 4
# (horizontal); a double line is two tracks, columns 1-2 and 5-6, or rows 3 and 5.
BOX_ARMS = {
    179: (1, 1, 0, 0), 180: (1, 1, 1, 0), 181: (1, 1, 2, 0), 182: (2, 2, 1, 0),
    183: (0, 2, 1, 0), 184: (0, 1, 2, 0), 185: (2, 2, 2, 0), 186: (2, 2, 0, 0),
    187: (0, 2, 2, 0), 188: (2, 0, 2, 0), 189: (2, 0, 1, 0), 190: (1, 0, 2, 0),
    191: (0, 1, 1, 0), 192: (1, 0, 0, 1), 193: (1, 0, 1, 1), 194: (0, 1, 1, 1),
    195: (1, 1, 0, 1), 196: (0, 0, 1, 1), 197: (1, 1, 1, 1), 198: (1, 1, 0, 2),
    199: (2, 2, 0, 1), 200: (2, 0, 0, 2), 201: (0, 2, 0, 2), 202: (2, 0, 2, 2),
    203: (0, 2, 2, 2), 204: (2, 2, 0, 2), 205: (0, 0, 2, 2), 206: (2, 2, 2, 2),
    207: (1, 0, 2, 2), 208: (2, 0, 1, 1), 209: (0, 1, 2, 2), 210: (0, 2, 1, 1),
    211: (2, 0, 0, 1), 212: (1, 0, 0, 2), 213: (0, 1, 0, 2), 214: (0, 2, 0, 1),
    215: (2, 2, 1, 1), 216: (1, 1, 2, 2), 217: (1, 0, 1, 0), 218: (0, 1, 0, 1),
}


def arm_reach(along, across_near, across_far, through, single, double_near, double_far):
    """Where a line of an arm ends: the last row (column) it covers from its edge.

    along: the opposite arm on the same axis; across_near / across_far: the crossing arms
    on this line's side and on the other side. A double crossing arm on the near side cuts
    the line at its near track; otherwise the line runs through to the opposite arm, or
    stops at a single crossing line, or turns into the far track of a double one.
    """
    if across_near == 2:
        return double_near
    if along:
        return through
    if across_near == 1:
        return single
    if across_far == 2:
        return double_far
    return single


def box_glyph(arms):
    up, down, left, right = arms
    pixels = set()
    # Each arm: (weight, opposite arm, crossing arms on the low and high side, the edge it
    # starts from, and where it ends: through, at a single crossing line, at the near and
    # the far track of a double one).
    vertical_arms = ((up, down, 0, 7, 4, 3, 5), (down, up, 7, 0, 4, 5, 3))
    for weight, other, edge, through, single, near, far in vertical_arms:
        if weight == 1:
            if other:
                end = through
            elif left == 2 and right == 2:
                end = near
            elif left == 2 or right == 2:
                end = far
            else:
                end = single
            lines = [((3, 4), end)]
        elif weight == 2:
            lines = [((1, 2), arm_reach(other, left, right, through, single, near, far)),
                     ((5, 6), arm_reach(other, right, left, through, single, near, far))]
        else:
            lines = []
        for cols, end in lines:
            for r in range(min(edge, end), max(edge, end) + 1):
                pixels.update((c, r) for c in cols)
    horizontal_arms = ((left, right, 0, 7, 4, 2, 6), (right, left, 7, 0, 3, 5, 1))
    for weight, other, edge, through, single, near, far in horizontal_arms:
        if weight == 1:
            if other:
                end = through
            elif up == 2 and down == 2:
                end = near
            elif up == 2 or down == 2:
                end = far
            else:
                end = single
            lines = [(4, end)]
        elif weight == 2:
            lines = [(3, arm_reach(other, up, down, through, single, near, far)),
                     (5, arm_reach(other, down, up, through, single, near, far))]
        else:
            lines = []
        for row, end in lines:
            pixels.update((c, row) for c in range(min(edge, end), max(edge, end) + 1))
    return [sum(0x80 >> c for c in range(8) if (c, r) in pixels) for r in range(8)]


def code_point(code):
    if code < 32:
        return ord(LOW_CODES[code])
    if code == 127:
        return 0x2302
    return ord(bytes([code]).decode("cp437"))


def read_psf(path):
    data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        offset = 4
        has_table = bool(mode & 6)
        glyph_bytes = height
        table = data[offset + count * glyph_bytes:] if has_table else b""
        glyphs = [data[offset + i * glyph_bytes:offset + (i + 1) * glyph_bytes]
                  for i in range(count)]
        mapping = {}
        index, pos = 0, 0
        in_sequence = False
        while index < count and pos + 1 < len(table):
            value = table[pos] | table[pos + 1] << 8
            pos += 2
            if value == 0xFFFF:
                index += 1
                in_sequence = False
            elif value == 0xFFFE:
                in_sequence = True  # combining sequences follow; not used here
            elif not in_sequence:
                mapping.setdefault(value, index)
        return height, glyphs, mapping
    raise SystemExit(f"{path}: not a PSF1 font")


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: convert-font.py FONT.psf[.gz]")
    height, glyphs, mapping = read_psf(sys.argv[1])
    if height != 8:
        raise SystemExit(f"font height is {height}, expected 8")
    rows = []
    missing = []
    for code in range(256):
        cp = code_point(code)
        if cp in HAND_DRAWN:
            bits = [int(r.replace("#", "1").replace(".", "0"), 2) for r in HAND_DRAWN[cp]]
            source = "drawn"
        elif code in BOX_ARMS and 2 in BOX_ARMS[code]:
            bits = box_glyph(BOX_ARMS[code])
            source = "drawn"
        elif cp in mapping:
            bits = list(glyphs[mapping[cp]])
            source = "font"
        else:
            missing.append(f"{code} U+{cp:04X}")
            bits = [0] * 8
            source = "MISSING"
        rows.append((code, cp, bits, source))
    # The single-line box characters come from the font; the drawn double-line ones must
    # join them, so the drawing rules have to reproduce the font's single-line glyphs.
    for code, arms in BOX_ARMS.items():
        if 2 not in arms and box_glyph(arms) != rows[code][2]:
            raise SystemExit(f"box drawing rules do not match the font's glyph {code}")
    if missing:
        print("no glyph for: " + ", ".join(missing), file=sys.stderr)
        raise SystemExit(1)

    out = sys.stdout
    out.write("// Generated by scripts/convert-font.py from Uni2-VGA8.psf.gz (Debian package\n")
    out.write("// console-setup-linux); origin and licence in FONT-LICENSE.md. Do not edit by hand.\n")
    out.write('#include "platform/graphics/font8x8.h"\n\n')
    out.write("namespace gfx {\n\n")
    out.write("// Row 0 first; bit 7 is the leftmost pixel.\n")
    out.write("const std::array<Glyph8x8, 256> kFont8x8 = {{\n")
    for code, cp, bits, source in rows:
        hexes = ", ".join(f"0x{b:02X}" for b in bits)
        note = f"U+{cp:04X}" + (" drawn" if source == "drawn" else "")
        out.write(f"    {{{{{hexes}}}}},  // {code:3d} {note}\n")
    out.write("}};\n\n}  // namespace gfx\n")


if __name__ == "__main__":
    main()
