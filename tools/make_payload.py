#!/usr/bin/env python3
"""Writes the binary file that the setup installs beside the viewer:

  click.wav     the key click of the about box: 8-bit mono PCM, 11025 Hz,
                about 25 ms of a sharply decaying noise burst over a
                low tone

usage: make_payload.py OUTPUT_DIRECTORY
"""
import math
import os
import random
import struct
import sys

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
    with open(os.path.join(sys.argv[1], 'click.wav'), 'wb') as f:
        f.write(click())


if __name__ == '__main__':
    main()
