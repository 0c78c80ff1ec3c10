#!/usr/bin/env python3
"""Draws the document icon of colour-scheme files (".ovc"): a page with a
folded corner that carries the scheme's preview in small, the two folder
colours in a row above the ten depth fills, and writes it as a Windows .ico
with 16x16 and 32x32 images (32 bits per pixel).

usage: make_scheme_icon.py OUTPUT.ico
"""
import sys

from make_icon import icon_file

SELECTED = (255, 179, 179)
CURRENT = (0, 215, 215)
DEPTH_FILLS = [(0, 128, 64), (0, 179, 0), (186, 201, 1), (217, 217, 0), (240, 190, 0),
               (255, 149, 85), (255, 129, 111), (223, 122, 11), (187, 94, 0), (162, 81, 0)]
BLACK = (0, 0, 0)
PAPER = (255, 255, 255)
FOLD = (200, 200, 200)


# Per size: the page (left, top, right, bottom, fold) and the preview (its
# top-left corner, a depth cell's width and height, whether it has a frame),
# in pixels. The small one has no room for a frame beside the page's edge.
LAYOUTS = {
    16: ((1, 0, 14, 15, 4), (3, 6, 2, 2, False)),
    32: ((4, 1, 26, 30, 8), (7, 12, 3, 5, True)),
}


def draw(size):
    pixels = [[None] * size for _ in range(size)]
    (left, top, right, bottom, fold), (x0, y0, cell, height, framed) = LAYOUTS[size]

    def put(x, y, colour):
        if 0 <= x < size and 0 <= y < size:
            pixels[y][x] = colour

    def fill(x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                put(x, y, colour)

    def frame(x0, y0, x1, y1):
        for x in range(x0, x1 + 1):
            put(x, y0, BLACK)
            put(x, y1, BLACK)
        for y in range(y0, y1 + 1):
            put(x0, y, BLACK)
            put(x1, y, BLACK)

    # The page, its top-right corner folded down.
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            if x - (right - fold) <= y - top:
                put(x, y, PAPER)
    for k in range(fold + 1):
        for x in range(right - fold, right - fold + k + 1):
            put(x, top + k, FOLD)
        put(right - fold + k, top + k, BLACK)
    for x in range(left, right - fold + 1):
        put(x, top, BLACK)
    for y in range(top, bottom + 1):
        put(left, y, BLACK)
    for x in range(left, right + 1):
        put(x, bottom, BLACK)
    for y in range(top + fold, bottom + 1):
        put(right, y, BLACK)
    for k in range(fold + 1):
        put(right - fold, top + k, BLACK)
        put(right - fold + k, top + fold, BLACK)

    # The preview: one row of the two folder cells, two rows of depths.
    width = 5 * cell
    half = width // 2
    fill(x0, y0, x0 + half - 1, y0 + height - 1, SELECTED)
    fill(x0 + half, y0, x0 + width - 1, y0 + height - 1, CURRENT)
    for depth, colour in enumerate(DEPTH_FILLS):
        x = x0 + (depth % 5) * cell
        y = y0 + (depth // 5 + 1) * height
        fill(x, y, x + cell - 1, y + height - 1, colour)
    if framed:
        frame(x0 - 1, y0 - 1, x0 + width, y0 + 3 * height)
    return pixels


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], 'wb') as f:
        f.write(icon_file(draw))


if __name__ == '__main__':
    main()
