#!/usr/bin/env python3
"""Writes the binary file that the setup installs beside the viewer:

  standard.ovc  the sample colour scheme: the 13-byte magic followed by the
                default depth fills, depth texts, selected-folder and
                current-folder colours, each a little-endian COLORREF
                (0x00BBGGRR), 101 bytes in all

usage: make_payload.py OUTPUT_DIRECTORY
"""
import os
import struct
import sys

DEPTH_FILLS = [0x00408000, 0x0000B300, 0x0001C9BA, 0x0000D9D9, 0x0000BEF0,
               0x005595FF, 0x006F81FF, 0x000B7ADF, 0x00005EBB, 0x000051A2]
DEPTH_TEXTS = [0x00DC2828] * 10
SELECTED_FOLDER = 0x00B3B3FF
CURRENT_FOLDER = 0x00D7D700
MAGIC = b'oRv7301IdKeY\0'


def scheme():
    data = MAGIC + struct.pack('<10I', *DEPTH_FILLS) + struct.pack('<10I', *DEPTH_TEXTS)
    data += struct.pack('<II', SELECTED_FOLDER, CURRENT_FOLDER)
    assert len(data) == 101
    return data


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(os.path.join(sys.argv[1], 'standard.ovc'), 'wb') as f:
        f.write(scheme())


if __name__ == '__main__':
    main()
