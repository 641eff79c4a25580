#!/usr/bin/env python3
"""Draws the page's icon as a PNG of the given size: the same picture as web/icon.svg, a car on
a road at night, for the manifest and the home screens that take no SVG."""
import struct
import sys
import zlib


def inside_round_rect(x, y, x0, y0, w, h, r):
    if not (x0 <= x < x0 + w and y0 <= y < y0 + h):
        return False
    cx = min(max(x, x0 + r), x0 + w - r)
    cy = min(max(y, y0 + r), y0 + h - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def colour(u, v):
    """The picture at (u, v) in the 64x64 box of the SVG."""
    if inside_round_rect(u, v, 26, 38, 12, 6, 2):
        return (0x9F, 0xD3, 0xFF)
    if inside_round_rect(u, v, 23, 34, 18, 22, 4):
        return (0xE8, 0x32, 0x2B)
    if 31 <= u < 33 and (8 <= v < 16 or 24 <= v < 33 or 42 <= v < 52):
        return (0xF5, 0xB4, 0x00)
    # The road narrows towards the top: from 22..42 at the bottom to 29..35 at the top.
    t = (60 - v) / 56.0
    if 4 <= v <= 60 and 22 + 7 * t <= u <= 42 - 7 * t:
        return (0x3A, 0x41, 0x50)
    return (0x10, 0x14, 0x1C)


def main():
    path, size = sys.argv[1], int(sys.argv[2])
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            u, v = (x + 0.5) * 64 / size, (y + 0.5) * 64 / size
            row += bytes(colour(u, v))
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", raw) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
