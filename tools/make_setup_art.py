#!/usr/bin/env python3
"""Draws the setup's pictures and writes them as Windows resources:

  wizard.bmp  the wizard's picture, 121 x 261 pixels, 16 colours (4 bits per
              pixel, the standard VGA palette): a column of sky over a
              landscape of boxes, with an arrow dropping a new box in place
  setup.ico   the setup's icon, 16x16 and 32x32, 32 bits per pixel: a box
              with an arrow pointing into it

usage: make_setup_art.py WIZARD.bmp SETUP.ico
"""
import struct
import sys

# The 16 colours every display has, in the order of the VGA palette.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]

WIDTH, HEIGHT = 121, 261


def sky(x, y):
    """A dithered gradient from navy at the top through blue to teal."""
    t = y / 150.0
    steps = [NAVY, BLUE, TEAL, AQUA]
    position = min(t, 0.999) * (len(steps) - 1)
    lower = int(position)
    fraction = position - lower
    threshold = (BAYER[y % 4][x % 4] + 0.5) / 16.0
    return steps[lower + 1] if fraction > threshold else steps[lower]


def draw_wizard():
    pixels = [[sky(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]

    def put(x, y, colour):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            pixels[y][x] = colour

    def box(x, y, w, h, d, front, top, side):
        """Front face with its top-left corner at (x, y); top and side
        recede up and to the right by d pixels."""
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                put(xx, yy, front)
        for k in range(1, d + 1):
            for xx in range(x + k, x + w + k):
                put(xx, y - k, top)
            for yy in range(y - k, y + h - k):
                put(x + w - 1 + k, yy, side)
        for xx in range(x, x + w):
            put(xx, y, BLACK)
            put(xx, y + h - 1, BLACK)
        for yy in range(y, y + h):
            put(x, yy, BLACK)
            put(x + w - 1, yy, BLACK)
        for k in range(d + 1):
            put(x + k, y - k, BLACK)
            put(x + w - 1 + k, y - k, BLACK)
            put(x + w - 1 + k, y + h - 1 - k, BLACK)
        for xx in range(x + d, x + w + d):
            put(xx, y - d, BLACK)
        for yy in range(y - d, y + h - d):
            put(x + w - 1 + d, yy, BLACK)

    # Ground.
    for y in range(222, HEIGHT):
        for x in range(WIDTH):
            pixels[y][x] = GREEN if (BAYER[y % 4][x % 4] + y - 222) % 7 else OLIVE

    # The landscape: a wide base box with smaller boxes standing on it.
    box(6, 196, 96, 34, 14, GREEN, LIME, OLIVE)
    box(12, 172, 30, 22, 9, OLIVE, YELLOW, MAROON)
    box(48, 160, 26, 34, 9, TEAL, AQUA, NAVY)
    box(80, 176, 16, 18, 6, MAROON, RED, PURPLE)
    box(16, 156, 14, 14, 5, PURPLE, FUCHSIA, NAVY)
    box(52, 142, 12, 16, 5, OLIVE, YELLOW, MAROON)

    # The arrow that brings the new box down onto the landscape.
    for y in range(60, 108):
        for x in range(54, 64):
            put(x, y, WHITE if x not in (54, 63) else SILVER)
    for i in range(0, 16):
        for x in range(58 - 15 + i, 60 + 15 - i):
            put(x, 108 + i, WHITE)
        put(58 - 15 + i, 108 + i, SILVER)
        put(59 + 15 - i, 108 + i, SILVER)
    box(42, 34, 32, 20, 8, SILVER, WHITE, GREY)
    return pixels


def bmp_4bit(pixels):
    height = len(pixels)
    width = len(pixels[0])
    stride = ((width * 4 + 31) // 32) * 4
    rows = bytearray()
    for row in reversed(pixels):
        line = bytearray(stride)
        for x, index in enumerate(row):
            if x % 2 == 0:
                line[x // 2] |= index << 4
            else:
                line[x // 2] |= index
        rows += line
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PALETTE)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 4, 0, len(rows), 3780, 3780, 16, 16)
    offset = 14 + len(info) + len(palette)
    header = struct.pack('<2sIHHI', b'BM', offset + len(rows), 0, 0, offset)
    return header + info + palette + bytes(rows)


def draw_icon(size):
    s = size / 32.0
    pixels = [[None] * size for _ in range(size)]

    def fill(x0, y0, x1, y1, colour):
        for y in range(int(y0 * s), int(y1 * s)):
            for x in range(int(x0 * s), int(x1 * s)):
                if 0 <= x < size and 0 <= y < size:
                    pixels[y][x] = colour

    brown, top, side = (176, 128, 64), (214, 170, 100), (120, 84, 40)
    fill(2, 16, 24, 30, brown)
    for k in range(int(6 * s)):
        for x in range(int(2 * s) + k, int(24 * s) + k):
            y = int(16 * s) - 1 - k
            if 0 <= x < size and 0 <= y < size:
                pixels[y][x] = top
        for y in range(int(16 * s) - k, int(30 * s) - k):
            x = int(24 * s) + k
            if 0 <= x < size and 0 <= y < size:
                pixels[y][x] = side
    green = (0, 150, 60)
    fill(11, 1, 17, 12, green)
    for i in range(int(8 * s)):
        fill(14 - 7 + i / s, 12 + i / s, 14 + 7 - i / s, 12 + (i + 1) / s, green)
    return pixels


def icon_image(size):
    pixels = draw_icon(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = bytearray()
    for row in reversed(pixels):
        for p in row:
            colour += bytes((0, 0, 0, 0)) if p is None else bytes((p[2], p[1], p[0], 255))
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(stride)
        for x, p in enumerate(row):
            if p is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(colour) + bytes(mask)


def ico(sizes):
    images = [icon_image(size) for size in sizes]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        out += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b''.join(images)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], 'wb') as f:
        f.write(bmp_4bit(draw_wizard()))
    with open(sys.argv[2], 'wb') as f:
        f.write(ico((16, 32)))


if __name__ == '__main__':
    main()
