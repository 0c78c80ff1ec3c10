#!/usr/bin/env python3
"""Draws the viewer's toolbar images and writes them as one 256-colour
Windows bitmap: nine 18 x 17 images side by side (162 x 17).

Images, in order: 0 view menu, 1 view toolbar, 2 main menu, 3 drive list,
4 refresh, 5 view explorer, 6 synchronize placement, 7 help, 8 blend in deep.

The background is light grey (192, 192, 192) and the outlines use black,
grey (128, 128, 128) and white: the toolbar maps exactly these four colours
to the system's button colours, so the images sit on the button face.

usage: make_toolbar_bitmap.py OUTPUT.bmp
"""
import struct
import sys

WIDTH = 18
HEIGHT = 17
COUNT = 9

COLOURS = {
    '.': (192, 192, 192),  # button face
    'k': (0, 0, 0),
    'g': (128, 128, 128),
    'w': (255, 255, 255),
    'b': (0, 0, 128),      # title bars, help mark
    't': (0, 128, 128),    # the Explorer window's title bar
    'r': (255, 0, 0),
    'G': (0, 128, 0),
    'l': (0, 255, 0),
    'B': (0, 0, 255),
    'y': (255, 255, 0),
    'o': (128, 128, 0),
    '1': (0, 128, 64),     # depth 0: front, top and side faces
    'P': (70, 170, 110),
    'Q': (0, 80, 40),
    'd': (0, 179, 0),      # depth 1
    'e': (100, 220, 100),
    'f': (0, 110, 0),
    '3': (217, 217, 0),    # depth 3
    'h': (255, 255, 140),
    'i': (150, 150, 0),
}

# Window with a menu bar under its title.
VIEW_MENU = [
    '..................',
    '.kkkkkkkkkkkkkkkk.',
    '.kbbbbbbbbbbbbbbk.',
    '.kbbbbbbbbbbbwbbk.',
    '.kwwwwwwwwwwwwwwk.',
    '.kwkkkwkkkwkkkwwk.',
    '.kwwwwwwwwwwwwwwk.',
    '.kggggggggggggggk.',
    '.kwwwwwwwwwwwwwwk.',
    '.kwwwwwwwwwwwwwwk.',
    '.kwwwwwwwwwwwwwwk.',
    '.kwwwwwwwwwwwwwwk.',
    '.kwwwwwwwwwwwwwwk.',
    '.kwwwwwwwwwwwwwwk.',
    '.kwwwwwwwwwwwwwwk.',
    '.kkkkkkkkkkkkkkkk.',
    '..................',
]

# The same window with a row of buttons instead.
VIEW_TOOLBAR = [
    '..................',
    '.kkkkkkkkkkkkkkkk.',
    '.kbbbbbbbbbbbbbbk.',
    '.kbbbbbbbbbbbwbbk.',
    '.k..............k.',
    '.k.rrr.GGG.BBB..k.',
    '.k.rrr.GGG.BBB..k.',
    '.k.rrr.GGG.BBB..k.',
    '.k..............k.',
    '.kggggggggggggggk.',
    '.kwwwwwwwwwwwwwwk.',
    '.kwwwwwwwwwwwwwwk.',
    '.kwwwwwwwwwwwwwwk.',
    '.kwwwwwwwwwwwwwwk.',
    '.kwwwwwwwwwwwwwwk.',
    '.kkkkkkkkkkkkkkkk.',
    '..................',
]

# A popup menu with its highlighted item and a shadow.
MAIN_MENU = [
    '..................',
    '..kkkkkkkkkkkkk...',
    '..kwwwwwwwwwwwkg..',
    '..kwkkkkwkkkwwkg..',
    '..kwwwwwwwwwwwkg..',
    '..kbbbbbbbbbbbkg..',
    '..kbwwwwbwwwbbkg..',
    '..kbbbbbbbbbbbkg..',
    '..kwwwwwwwwwwwkg..',
    '..kwkkkwkkkkwwkg..',
    '..kwwwwwwwwwwwkg..',
    '..kwkkkkkwkkwwkg..',
    '..kwwwwwwwwwwwkg..',
    '..kkkkkkkkkkkkkg..',
    '...ggggggggggggg..',
    '..................',
    '..................',
]

# Two drives and the mark of a list that drops down.
DRIVE_LIST = [
    '..................',
    '..kkkkkkkkkkkkkk..',
    '..kwwwwwwwwwwwgk..',
    '..kw.kkkkkk.lggk..',
    '..kggggggggggggk..',
    '..kkkkkkkkkkkkkk..',
    '..................',
    '..kkkkkkkkkkkkkk..',
    '..kwwwwwwwwwwwgk..',
    '..kw.kkkkkk.lggk..',
    '..kggggggggggggk..',
    '..kkkkkkkkkkkkkk..',
    '..................',
    '.....kkkkkkkk.....',
    '......kkkkkk......',
    '.......kkkk.......',
    '........kk........',
]

# A yellow folder, the Explorer's own sign.
VIEW_EXPLORER = [
    '..................',
    '..................',
    '..................',
    '..ooooo...........',
    '.owyyyyo..........',
    '.owyyyyyoooooooo..',
    '.owwwwwwwwwwwwwwk.',
    '.owyyyyyyyyyyyyyk.',
    '.owyyyyyyyyyyyyyk.',
    '.owyyyyyyyyyyyyyk.',
    '.owyyyyyyyyyyyyyk.',
    '.owyyyyyyyyyyyyyk.',
    '.owyyyyyyyyyyyyyk.',
    '.owyyyyyyyyyyyyyk.',
    '.kkkkkkkkkkkkkkkk.',
    '..................',
    '..................',
]

# The viewer and the Explorer window glued side by side.
SYNCHRONIZE = [
    '..................',
    'kkkkkkkkkkkkkkkkkk',
    'kbbbbbbbkktttttttk',
    'kwwwwwwwkkwwwwwwwk',
    'kwGGwwwwkkwkkkwwwk',
    'kwGGwyywkkwwwwwwwk',
    'kwwwwyywkkwkkkkwwk',
    'kwrrwwwwkkwwwwwwwk',
    'kwrrwwwwkkwkkwwwwk',
    'kwwwwwwwkkwwwwwwwk',
    'kkkkkkkkkkkkkkkkkk',
    '..................',
    '.....k......k.....',
    '.....kk....kk.....',
    '.kkkkkkk..kkkkkkk.',
    '.....kk....kk.....',
    '.....k......k.....',
]

HELP = [
    '..................',
    '.......bbbbb......',
    '......bbbbbbb.....',
    '.....bbb...bbb....',
    '.....bbb...bbb....',
    '...........bbb....',
    '..........bbb.....',
    '.........bbb......',
    '........bbb.......',
    '........bbb.......',
    '........bbb.......',
    '..................',
    '........bbb.......',
    '........bbb.......',
    '........bbb.......',
    '..................',
    '..................',
]


def blank():
    return [['.'] * WIDTH for _ in range(HEIGHT)]


def from_rows(rows):
    assert len(rows) == HEIGHT, rows
    for row in rows:
        assert len(row) == WIDTH, row
    return [[COLOURS[c] for c in row] for row in rows]


# A green arrow running round a circle, its head pointing down at the right.
REFRESH = [
    '..................',
    '......GGGGG.......',
    '....GGGGGGGGG.....',
    '...GGG.....GGG....',
    '..GG.........GG...',
    '..GG.......GGGGGGG',
    '.GG.........GGGGG.',
    '.GG..........GGG..',
    '.GG...........G...',
    '.GG...............',
    '.GG...............',
    '..GG..............',
    '..GG..........GG..',
    '...GGG......GGG...',
    '....GGGGGGGGGG....',
    '......GGGGGG......',
    '..................',
]


# Folders standing on folders, three levels deep, in the default depth
# colours the way the viewer draws them, and an arrow pointing down.
BLEND_IN_DEEP = [
    '..................',
    '..k...............',
    '..k.......hhhh....',
    '..k......3333i....',
    '..k......3333i....',
    '..k......3333ie...',
    '..k.....eeeeeef...',
    '..k....kkkkkkff...',
    '..k....kddddkff...',
    '..k....kddddkffPPP',
    '..k....kkkkkkfPPPQ',
    'kkkkk.PPPPPPPPPPQQ',
    '.kkk.kkkkkkkkkkQQQ',
    '..k..k11111111kQQQ',
    '.....k11111111kQQQ',
    '.....k11111111kQQ.',
    '.....kkkkkkkkkkQ..',
]


def images():
    return [
        from_rows(VIEW_MENU),
        from_rows(VIEW_TOOLBAR),
        from_rows(MAIN_MENU),
        from_rows(DRIVE_LIST),
        from_rows(REFRESH),
        from_rows(VIEW_EXPLORER),
        from_rows(SYNCHRONIZE),
        from_rows(HELP),
        from_rows(BLEND_IN_DEEP),
    ]


def strip():
    """The images side by side, as rows of (r, g, b), top row first."""
    parts = images()
    assert len(parts) == COUNT
    return [sum((part[y] for part in parts), []) for y in range(HEIGHT)]


def bitmap(rows):
    palette = []
    for row in rows:
        for p in row:
            if p not in palette:
                palette.append(p)
    assert len(palette) <= 256
    width = len(rows[0])
    stride = (width + 3) // 4 * 4
    data = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytearray(palette.index(p) for p in row)
        data += line + bytes(stride - width)
    colour_table = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette)
    info = struct.pack('<IiiHHIIiiII', 40, width, len(rows), 1, 8, 0, len(data), 2835, 2835,
                       len(palette), 0)
    offset = 14 + len(info) + len(colour_table)
    header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    return header + info + colour_table + bytes(data)


def main():
    with open(sys.argv[1], 'wb') as f:
        f.write(bitmap(strip()))


if __name__ == '__main__':
    main()
