#!/usr/bin/env python3
"""Writes the two binary files that the setup installs beside the viewer:

  click.wav     the key click of the about box: 8-bit mono PCM, 11025 Hz,
                about 25 ms of a sharply decaying noise burst over a
                low tone
  standard.ovc  the sample colour scheme: the 13-byte magic followed by the
                default depth fills, depth texts, selected-folder and
                current-folder colours, each a little-endian COLORREF
                (0x00BBGGRR), 101 bytes in all

usage: make_payload.py OUTPUT_DIRECTORY
"""
import math
import os
import random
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


def click():
    rate = 11025
    count = rate * 25 // 1000
    noise = random.Random(7301)
    samples = bytearray()
    for i in range(count):
        t = i / rate
        envelope = math.exp(-t * 260.0)
        value = 0.75 * noise.uniform(-1.0, 1.0) + 0.5 * math.sin(2 * math.pi * 1800 * t)
        samples.append(max(0, min(255, int(128 + 110 * envelope * value))))
    fmt = struct.pack('<4sIHHIIHH', b'fmt ', 16, 1, 1, rate, rate, 1, 8)
    data = struct.pack('<4sI', b'data', len(samples)) + bytes(samples)
    return struct.pack('<4sI4s', b'RIFF', 4 + len(fmt) + len(data), b'WAVE') + fmt + data


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(os.path.join(sys.argv[1], 'standard.ovc'), 'wb') as f:
        f.write(scheme())
    with open(os.path.join(sys.argv[1], 'click.wav'), 'wb') as f:
        f.write(click())


if __name__ == '__main__':
    main()
