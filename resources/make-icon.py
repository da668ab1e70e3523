#!/usr/bin/env python3
"""Draws the program icon, 32 x 32 pixels in the 16 standard colours, and writes it as XPM text
or as PNG files for the desktop's icon theme.

The picture is the edit window in small: a raised frame around a sunken black screen with the
teal grid, a dying tone drawn as the overview draws one (each column a vertical line over the
range of its samples) and the red edit curve over it. The XPM is also C source, so the
program compiles it in. Run from the repository root:

    python3 resources/make-icon.py > resources/purmok-icon.xpm
    python3 resources/make-icon.py --png 32 > resources/purmok-32.png
    python3 resources/make-icon.py --png 256 > resources/purmok-256.png

A PNG larger than 32 pixels shows the same pixels enlarged, each a square block, so the icon
looks the same at every size.
"""

import math
import struct
import sys
import zlib

SIZE = 32

# The 16 standard colours; the icon uses a subset, one XPM character each.
PALETTE = {
    "k": "#000000",  # black: the screen, the frame's dark edge
    "g": "#808080",  # gray: shadow
    "s": "#C0C0C0",  # silver: the frame
    "w": "#FFFFFF",  # white: highlight
    "t": "#008080",  # teal: the grid
    "o": "#808000",  # olive: the waveform's far half
    "y": "#FFFF00",  # yellow: the waveform
    "r": "#FF0000",  # red: the edit curve
    "m": "#800000",  # maroon: the curve's dark underside
}

pixels = [["s"] * SIZE for _ in range(SIZE)]


def put(x, y, c):
    if 0 <= x < SIZE and 0 <= y < SIZE:
        pixels[y][x] = c


def ring(n, top_left, bottom_right):
    """Colours the square ring n pixels in from the edge: its top and left, its bottom and right."""
    last = SIZE - 1 - n
    for i in range(n, last + 1):
        put(i, n, top_left)
        put(n, i, top_left)
    for i in range(n, last + 1):
        put(i, last, bottom_right)
        put(last, i, bottom_right)


# A raised frame two pixels wide, a silver rim, then the sunken screen's edge.
ring(0, "w", "k")
ring(1, "s", "g")
ring(3, "g", "w")
LEFT, TOP, RIGHT, BOTTOM = 4, 4, 27, 27  # the black screen, inclusive
for y in range(TOP, BOTTOM + 1):
    for x in range(LEFT, RIGHT + 1):
        put(x, y, "k")

MID = (TOP + BOTTOM + 1) // 2  # the silence line

# Grid: the middle line and a line a quarter up and down; vertical lines every sixth column.
for y in (MID - 6, MID, MID + 6):
    for x in range(LEFT, RIGHT + 1):
        put(x, y, "t")
for x in range(LEFT, RIGHT + 1, 6):
    for y in range(TOP, BOTTOM + 1):
        put(x, y, "t")

# The waveform as the overview draws a tone that wobbles and dies away ("purun"): each column a
# vertical line over the samples' range, yellow above the middle and olive below it.
for x in range(LEFT, RIGHT + 1):
    k = x - LEFT
    amp = 10.0 * math.exp(-k / 12.0) * (0.8 + 0.2 * math.cos(2.0 * math.pi * k / 8.0))
    a = round(amp)
    for dy in range(-a, a + 1):
        put(x, MID - dy, "y" if dy >= 0 else "o")

# The edit curve: one period of a sine over the screen, with a dark underside.
prev = None
for x in range(LEFT, RIGHT + 1):
    k = x - LEFT
    y = round(MID - 9.0 * math.sin(2.0 * math.pi * (k + 0.5) / (RIGHT - LEFT + 1)))
    lo, hi = (y, y) if prev is None else (min(prev, y), max(prev, y))
    for yy in range(lo, hi + 1):
        put(x, yy, "r")
    if pixels[hi + 1][x] != "r":
        put(x, hi + 1, "m")
    prev = y

def write_xpm():
    used = sorted({c for row in pixels for c in row})
    assert len(used) <= 16
    print("/* XPM */")
    print("/* The program icon, 32 x 32 in the 16 standard colours; made by resources/make-icon.py. */")
    print("static const char* const purmok_icon_xpm[] = {")
    print(f'    "{SIZE} {SIZE} {len(used)} 1",')
    for c in used:
        print(f'    "{c} c {PALETTE[c]}",')
    for i, row in enumerate(pixels):
        print(f'    "{"".join(row)}"' + ("," if i < SIZE - 1 else ""))
    print("};")


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def write_png(size):
    """An 8-bit RGB PNG of `size` pixels square, a whole multiple of 32: each icon pixel a block."""
    assert size % SIZE == 0, "the PNG size must be a multiple of 32"
    scale = size // SIZE
    raw = bytearray()
    for row in pixels:
        line = bytearray([0])  # filter type 0: the row as it stands
        for c in row:
            line += bytes.fromhex(PALETTE[c][1:]) * scale
        raw += bytes(line) * scale
    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    out = b"\x89PNG\r\n\x1a\n"
    out += png_chunk(b"IHDR", header)
    out += png_chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    out += png_chunk(b"IEND", b"")
    sys.stdout.buffer.write(out)


if len(sys.argv) == 3 and sys.argv[1] == "--png":
    write_png(int(sys.argv[2]))
elif len(sys.argv) == 1:
    write_xpm()
else:
    sys.exit("usage: make-icon.py [--png SIZE]")
