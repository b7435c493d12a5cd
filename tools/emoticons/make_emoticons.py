#!/usr/bin/env python3
"""Draws the diary's emoticons: small round faces, 24x24 RGBA PNG, smoothed by 4x4 supersampling.

Run it from the repository and commit what it writes:
    python3 tools/emoticons/make_emoticons.py assets/emoticons
"""
import math
import struct
import sys
import zlib
from pathlib import Path

SIZE = 24
SAMPLES = 4

YELLOW = (255, 214, 64)
RIM = (196, 132, 20)
INK = (70, 40, 10)
WHITE = (255, 255, 255)
RED = (220, 40, 50)
PINK = (250, 130, 140)
BLUE = (80, 150, 240)
TONGUE = (235, 90, 100)
BLACK = (30, 30, 30)


def disc(cx, cy, r, color):
    return lambda x, y: color if (x - cx) ** 2 + (y - cy) ** 2 <= r * r else None


def ellipse(cx, cy, rx, ry, color):
    return lambda x, y: color if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1 else None


def ring(cx, cy, r, width, color):
    return lambda x, y: color if abs(math.hypot(x - cx, y - cy) - r) <= width / 2 else None


def arc(cx, cy, r, start, end, width, color):
    """Part of a circle from angle start to end (degrees, 0 to the right, counter-clockwise, y up)."""

    def shape(x, y):
        if abs(math.hypot(x - cx, y - cy) - r) > width / 2:
            return None
        angle = math.degrees(math.atan2(cy - y, x - cx)) % 360
        return color if (start <= angle <= end if start <= end else angle >= start or angle <= end) else None

    return shape


def segment(x1, y1, x2, y2, width, color):
    def shape(x, y):
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        return color if math.hypot(x - (x1 + t * dx), y - (y1 + t * dy)) <= width / 2 else None

    return shape


def heart(cx, cy, s, color):
    def shape(x, y):
        u, v = (x - cx) / s, (cy - y) / s + 0.25
        return color if (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0 else None

    return shape


def face():
    return [disc(12, 12, 11, YELLOW), ring(12, 12, 10.6, 1.2, RIM)]


def eyes(color=INK):
    return [ellipse(8.5, 9, 1.4, 2.0, color), ellipse(15.5, 9, 1.4, 2.0, color)]


SMILE = arc(12, 11, 6, 200, 340, 1.5, INK)
FROWN = arc(12, 20, 5, 35, 145, 1.5, INK)

FACES = {
    "01_smile": face() + eyes() + [SMILE],
    "02_grin": face() + eyes() + [ellipse(12, 15.5, 5.5, 3.2, INK), ellipse(12, 14.6, 4.6, 1.6, WHITE)],
    "03_laugh": face()
    + [arc(8.5, 10, 2, 20, 160, 1.3, INK), arc(15.5, 10, 2, 20, 160, 1.3, INK)]
    + [ellipse(12, 15.5, 5, 3.5, INK), ellipse(12, 17.2, 3, 1.4, TONGUE)],
    "04_wink": face() + [ellipse(8.5, 9, 1.4, 2.0, INK), segment(13.5, 9.5, 17.5, 9.5, 1.4, INK), SMILE],
    "05_sad": face() + eyes() + [FROWN],
    "06_cry": face() + eyes() + [FROWN, ellipse(7.5, 13.5, 1.2, 2.4, BLUE), ellipse(16.5, 13.5, 1.2, 2.4, BLUE)],
    "07_angry": face()
    + eyes()
    + [segment(6, 5.5, 10.5, 7.5, 1.4, INK), segment(18, 5.5, 13.5, 7.5, 1.4, INK), FROWN],
    "08_surprised": face()
    + [ring(8.5, 9, 1.8, 1.2, INK), ring(15.5, 9, 1.8, 1.2, INK), ellipse(12, 16.5, 2.2, 2.8, INK)],
    "09_cool": face()
    + [ellipse(8, 9.5, 3.4, 2.4, BLACK), ellipse(16, 9.5, 3.4, 2.4, BLACK), segment(4, 8.5, 20, 8.5, 1.2, BLACK)]
    + [SMILE],
    "10_tongue": face() + eyes() + [segment(7.5, 15, 16.5, 15, 1.5, INK), ellipse(13.5, 17, 2.2, 2.4, TONGUE)],
    "11_love": face() + [heart(8.3, 9, 2.4, RED), heart(15.7, 9, 2.4, RED), SMILE],
    "12_sleepy": face()
    + [segment(6.5, 10, 10.5, 10, 1.3, INK), segment(13.5, 10, 17.5, 10, 1.3, INK), ellipse(12, 16.5, 1.8, 1.3, INK)],
    "13_confused": face() + eyes() + [segment(7.5, 17, 16.5, 14.5, 1.5, INK)],
    "14_kiss": face() + eyes() + [heart(12.5, 16, 1.8, RED), ellipse(6.5, 13.5, 1.8, 1.1, PINK)],
    "15_blush": face() + eyes() + [SMILE, ellipse(6.3, 13.3, 2.0, 1.2, PINK), ellipse(17.7, 13.3, 2.0, 1.2, PINK)],
    "16_neutral": face() + eyes() + [segment(8, 16, 16, 16, 1.5, INK)],
}


def render(shapes):
    rows = []
    for py in range(SIZE):
        row = bytearray([0])
        for px in range(SIZE):
            r = g = b = a = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x, y = px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES
                    color = None
                    for shape in shapes:
                        color = shape(x, y) or color
                    if color:
                        r, g, b, a = r + color[0], g + color[1], b + color[2], a + 1
            n = SAMPLES * SAMPLES
            row += bytes([r // a, g // a, b // a, 255 * a // n] if a else [0, 0, 0, 0])
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_emoticons.py FOLDER")
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, shapes in FACES.items():
        (folder / (name + ".png")).write_bytes(png(render(shapes)))


if __name__ == "__main__":
    main()
