#!/usr/bin/env python3
"""Draws the pointer pictures of resources/pointer (64 x 64 RGBA PNG files) from simple shapes.

A name ending in "-N" puts the picture's hot spot N pixels in from its top-left corner; other pictures are centred on
the pointer. Run from the repository's top folder; the pictures are checked in, so this is only needed to change them.
"""
import math
import struct
import zlib

SIZE = 64
SAMPLES = 4


def write_png(path, pixels):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


def inside_polygon(x, y, poly):
    inside = False
    for (x1, y1), (x2, y2) in zip(poly, poly[1:] + poly[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def edge_distance(x, y, poly):
    best = float("inf")
    for (x1, y1), (x2, y2) in zip(poly, poly[1:] + poly[:1]):
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(x - x1 - t * dx, y - y1 - t * dy))
    return best


def render(colour_at):
    """colour_at(x, y) gives an (r, g, b) or None (transparent); each pixel averages SAMPLES x SAMPLES points."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    if c is not None:
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        acc[3] += 1
            n = acc[3]
            row.append((acc[0] // n, acc[1] // n, acc[2] // n, 255 * n // (SAMPLES * SAMPLES)) if n else (0, 0, 0, 0))
        rows.append(row)
    return rows


def outlined(poly, fill, outline=(0, 0, 0), width=2.5):
    def colour_at(x, y):
        if not inside_polygon(x, y, poly):
            return None
        return outline if edge_distance(x, y, poly) < width else fill
    return colour_at


ARROW = [(1, 1), (1, 50), (13, 39), (22, 60), (31, 56), (22, 36), (39, 36)]


def target(x, y):
    r = math.hypot(x - 32, y - 32)
    if r < 6:
        return (230, 30, 30)
    if 20 < r < 29:
        return (230, 30, 30)
    if 18 < r <= 20 or 29 <= r < 31:
        return (255, 255, 255)
    return None


def star_polygon():
    points = []
    for i in range(10):
        radius = 30 if i % 2 == 0 else 12
        angle = -math.pi / 2 + i * math.pi / 5
        points.append((32 + radius * math.cos(angle), 33 + radius * math.sin(angle)))
    return points


def main():
    write_png("resources/pointer/hand-0.png", render(outlined(ARROW, (255, 255, 255))))
    write_png("resources/pointer/arrow-red-0.png", render(outlined(ARROW, (230, 30, 30))))
    write_png("resources/pointer/arrow-blue-0.png", render(outlined(ARROW, (30, 90, 230))))
    write_png("resources/pointer/target.png", render(target))
    write_png("resources/pointer/star.png", render(outlined(star_polygon(), (250, 200, 20))))


if __name__ == "__main__":
    main()
