#!/usr/bin/env python3
"""Draws the application icon (three rising bars on a dark rounded square) and writes every packaging
form into config/icons: 32x32.png, 128x128.png, 128x128@2x.png, icon.ico and icon.icns. Run it again
only when the icon's design changes; the files it writes are committed."""

import struct
import sys
import zlib
from pathlib import Path

BACKGROUND = (0x09, 0x0D, 0x11)
BARS = [(0x3D, 0xD6, 0xB5), (0x4F, 0xA8, 0xFF), (0xFF, 0x8A, 0x3D)]
SUPERSAMPLE = 4


def coverage(size, x, y):
    """The colour and alpha of one pixel, averaged over SUPERSAMPLE² points so edges are smooth."""
    total = [0.0, 0.0, 0.0, 0.0]
    for sy in range(SUPERSAMPLE):
        for sx in range(SUPERSAMPLE):
            u = (x + (sx + 0.5) / SUPERSAMPLE) / size
            v = (y + (sy + 0.5) / SUPERSAMPLE) / size
            colour = sample(u, v)
            if colour is None:
                continue
            for i in range(3):
                total[i] += colour[i]
            total[3] += 255
    n = SUPERSAMPLE * SUPERSAMPLE
    alpha = total[3] / n
    if alpha == 0:
        return (0, 0, 0, 0)
    return tuple(round(total[i] / (total[3] / 255)) for i in range(3)) + (round(alpha),)


def sample(u, v):
    """The colour at a point of the unit square, or None outside the rounded square."""
    radius = 0.22
    cx = min(max(u, radius), 1 - radius)
    cy = min(max(v, radius), 1 - radius)
    if (u - cx) ** 2 + (v - cy) ** 2 > radius ** 2:
        return None
    for index, colour in enumerate(BARS):
        left = 0.2 + index * 0.22
        top = 0.58 - index * 0.17
        if left <= u <= left + 0.16 and top <= v <= 0.8:
            return colour
    return BACKGROUND


def rgba_pixels(size):
    return [coverage(size, x, y) for y in range(size) for x in range(size)]


def png(size):
    pixels = rgba_pixels(size)
    rows = b"".join(
        b"\x00" + bytes(channel for pixel in pixels[y * size:(y + 1) * size] for channel in pixel)
        for y in range(size)
    )

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


def ico(images):
    """An ICO file whose entries are PNG images (allowed since Windows Vista)."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    body = b""
    for size, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset + len(body))
        body += data
    return out + body


def icns(images):
    """An ICNS file with PNG entries of the types for 32, 128 and 256 pixels."""
    kinds = {32: b"icp5", 128: b"ic07", 256: b"ic08"}
    body = b"".join(kinds[size] + struct.pack(">I", 8 + len(data)) + data for size, data in images)
    return b"icns" + struct.pack(">I", 8 + len(body)) + body


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "config" / "icons"
    out.mkdir(parents=True, exist_ok=True)
    images = {size: png(size) for size in (32, 128, 256)}
    (out / "32x32.png").write_bytes(images[32])
    (out / "128x128.png").write_bytes(images[128])
    (out / "128x128@2x.png").write_bytes(images[256])
    (out / "icon.ico").write_bytes(ico([(size, images[size]) for size in (32, 128, 256)]))
    (out / "icon.icns").write_bytes(icns([(size, images[size]) for size in (32, 128, 256)]))


if __name__ == "__main__":
    main()
