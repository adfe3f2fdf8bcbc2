#!/usr/bin/env python3
"""Writes the grey height picture of the sample map: 192 x 192 pixels, 8-bit grey, one byte a sample.

The sea lies along the west edge, the coast rises to a plain, a valley runs from north to south through the
middle and hills stand east of it. mapmake turns grey g into the raw height 3200 + g * 3000 / 255, so grey
values below 47 lie under the water level 3750. Only the standard library is used (zlib and struct)."""
import math
import struct
import sys
import zlib

SIZE = 192


def grey(x, y):
    # Sea in the west, then the coast and the plain at about grey 75 (raw 4080).
    coast = 12.0 + 8.0 * math.sin(y / 17.0)
    height = 75.0 * min(1.0, max(0.0, (x - coast) / 14.0)) + 10.0
    # The valley: a trough about column 96, winding a little.
    centre = 96.0 + 10.0 * math.sin(y / 23.0)
    height -= 25.0 * math.exp(-((x - centre) / 9.0) ** 2)
    # Hills east of the valley.
    for hx, hy, h, r in ((140, 50, 150, 22), (160, 120, 120, 18), (125, 160, 90, 15), (60, 140, 60, 14)):
        d2 = ((x - hx) ** 2 + (y - hy) ** 2) / (r * r)
        height += h * math.exp(-d2)
    return max(0, min(255, int(round(height))))


def png(rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 0, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) != 2:
        print("usage: sample_height.py out.png", file=sys.stderr)
        return 2
    # Row 0 of the picture is the north edge (the high-y side of the map).
    rows = [[grey(x, SIZE - 1 - r) for x in range(SIZE)] for r in range(SIZE)]
    with open(sys.argv[1], "wb") as out:
        out.write(png(rows))
    return 0


if __name__ == "__main__":
    sys.exit(main())
