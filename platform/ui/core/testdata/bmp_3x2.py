#!/usr/bin/env python3
# The .bmp file of a 3 x 2 24-bit bitmap, written with struct, for dib_test.cpp; with a path
# argument also written there as a file (gui/shared/testdata/bmp_3x2.bmp).
import struct
import sys
top = [(255, 0, 0), (0, 255, 0), (0, 0, 255)]        # red, green, blue
bottom = [(255, 255, 255), (0, 0, 0), (18, 52, 86)]  # white, black, 0x123456 as r, g, b
def row(pixels):
    data = b''.join(struct.pack('<BBB', b, g, r) for (r, g, b) in pixels)
    return data + b'\0' * ((4 - len(data) % 4) % 4)
bits = row(bottom) + row(top)  # bottom-up
info = struct.pack('<IiiHHIIiiII', 40, 3, 2, 1, 24, 0, len(bits), 0, 0, 0, 0)
head = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(bits), 0, 0, 14 + len(info))
data = head + info + bits
print(len(data))
print(', '.join('0x%02x' % b for b in data))
if len(sys.argv) > 1:
    with open(sys.argv[1], 'wb') as f:
        f.write(data)
