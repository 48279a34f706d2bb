#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the program file's icon, resources/icons/tolvane-program.ico, from its picture in
resources/icons/tolvane-program.xpm: one 48 x 61 image of 256 colours (8 bits a pixel, with a
palette), transparent where the picture has no colour."""
import pathlib
import re
import struct
import sys

here = pathlib.Path(__file__).resolve().parent.parent / "resources" / "icons"


def read_xpm(path):
    strings = re.findall(r'"((?:[^"\\]|\\.)*)"', path.read_text())
    width, height, colours, per_pixel = (int(v) for v in strings[0].split()[:4])
    palette = {}
    for line in strings[1 : 1 + colours]:
        key, rest = line[:per_pixel], line[per_pixel:].split()
        value = rest[rest.index("c") + 1]
        palette[key] = None if value.lower() == "none" else tuple(
            int(value[i : i + 2], 16) for i in (1, 3, 5))
    rows = strings[1 + colours : 1 + colours + height]
    pixels = [[palette[row[x * per_pixel : (x + 1) * per_pixel]] for x in range(width)]
              for row in rows]
    return width, height, pixels


def write_ico(path, width, height, pixels):
    colours = sorted({p for row in pixels for p in row if p is not None})
    if len(colours) > 255:
        sys.exit("more than 255 colours: the picture needs fewer")
    # Entry 0 stands for the transparent pixels, which the AND mask hides.
    palette = [(0, 0, 0)] + colours + [(0, 0, 0)] * (255 - len(colours))
    index = {colour: i + 1 for i, colour in enumerate(colours)}
    row_bytes = (width + 3) // 4 * 4
    mask_bytes = (width + 31) // 32 * 4
    xor = bytearray()
    mask = bytearray()
    for row in reversed(pixels):  # bottom-up, as in a BMP
        xor += bytes(index.get(p, 0) for p in row) + bytes(row_bytes - width)
        bits = 0
        line = bytearray()
        for x, p in enumerate(row):
            bits = bits << 1 | (1 if p is None else 0)
            if x % 8 == 7:
                line.append(bits)
                bits = 0
        if width % 8:
            line.append(bits << (8 - width % 8))
        mask += line + bytes(mask_bytes - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 8, 0, len(xor) + len(mask),
                         0, 0, 256, 0)
    colour_table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    image = header + colour_table + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack(
        "<BBBBHHII", width, height, 0, 0, 1, 8, len(image), 22)
    path.write_bytes(directory + image)


width, height, pixels = read_xpm(here / "tolvane-program.xpm")
write_ico(here / "tolvane-program.ico", width, height, pixels)
print(f"wrote {here / 'tolvane-program.ico'}: {width} x {height}, 8 bits a pixel")
