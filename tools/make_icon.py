#!/usr/bin/env python3
"""Draws the viewer's icon, a small landscape of boxes, and writes it as a
Windows .ico with 16x16 and 32x32 images (32 bits per pixel).

usage: make_icon.py OUTPUT.ico
"""
import struct
import sys

FILLS = [(0, 128, 64), (0, 179, 0), (186, 201, 1), (240, 190, 0)]


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour)


def draw(size):
    s = size / 32.0
    pixels = [[None] * size for _ in range(size)]

    def box(x, y, w, h, d, colour):
        # front face, top face (receding up-right), side face
        x, y, w, h, d = (int(round(v * s)) for v in (x, y, w, h, d))
        d = max(d, 1)
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                if 0 <= xx < size and 0 <= yy < size:
                    pixels[yy][xx] = colour
        for k in range(1, d + 1):
            for xx in range(x + k, x + w + k):
                yy = y - k
                if 0 <= xx < size and 0 <= yy < size:
                    pixels[yy][xx] = shade(colour, 1.25)
            for yy in range(y - k + 1, y + h - k + 1):
                xx = x + w - 1 + k
                if 0 <= xx < size and 0 <= yy < size:
                    pixels[yy][xx] = shade(colour, 0.7)
        for xx in range(x, x + w):  # outline of the front face
            for yy in (y, y + h - 1):
                if 0 <= yy < size:
                    pixels[yy][xx] = (0, 0, 0)
        for yy in range(y, y + h):
            for xx in (x, x + w - 1):
                if 0 <= xx < size:
                    pixels[yy][xx] = (0, 0, 0)

    box(1, 20, 24, 10, 6, FILLS[0])
    box(4, 13, 9, 7, 4, FILLS[1])
    box(14, 11, 8, 9, 4, FILLS[2])
    box(16, 4, 5, 7, 3, FILLS[3])
    return pixels


def image_bytes(size, pixels):
    """One icon image: the pixels (rows of (r, g, b) or None for
    transparent, top row first) as a 32-bit DIB with its AND mask."""
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = bytearray()
    for row in reversed(pixels):
        for p in row:
            if p is None:
                colour += bytes((0, 0, 0, 0))
            else:
                colour += bytes((p[2], p[1], p[0], 255))
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(stride)
        for x, p in enumerate(row):
            if p is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(colour) + bytes(mask)


def icon_file(draw_image):
    """A .ico file with the 16x16 and 32x32 images that draw_image(size)
    returns."""
    sizes = (16, 32)
    images = [image_bytes(size, draw_image(size)) for size in sizes]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        out += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    return out


def main():
    with open(sys.argv[1], 'wb') as f:
        f.write(icon_file(draw))


if __name__ == '__main__':
    main()
