#!/usr/bin/env python3
"""Writes the panel's icon: a remote control, 32x32 and 16x16, 16 colours, with masks.

    make_icon.py OUTPUT.ico [PREVIEW.png]

The committed QuaveraControl.ico is this script's output; run it again after a change.
"""
import struct
import sys
import zlib

# The standard 16-colour palette, as (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, DARK_GRAY, LIGHT_GRAY, WHITE = 0, 8, 7, 15
RED, GREEN, YELLOW, BLUE = 9, 10, 11, 12
CLEAR = None

# Each picture: body box (left, top, right, bottom, inclusive), then (colour, boxes...).
PICTURES = {
    32: ((9, 1, 22, 30), [
        (RED, (18, 3, 20, 5)),                                      # power
        (WHITE, (13, 11, 18, 12), (15, 9, 16, 14)),                 # direction pad
        (LIGHT_GRAY, (15, 11, 16, 12)),                             # its centre
        (GREEN, (11, 17, 12, 18)), (YELLOW, (15, 17, 16, 18)), (BLUE, (19, 17, 20, 18)),
        (LIGHT_GRAY, (11, 20, 12, 21), (15, 20, 16, 21), (19, 20, 20, 21),
         (11, 23, 12, 24), (15, 23, 16, 24), (19, 23, 20, 24),
         (11, 26, 12, 27), (15, 26, 16, 27), (19, 26, 20, 27)),
    ]),
    16: ((4, 0, 11, 15), [
        (RED, (9, 2, 9, 2)),
        (WHITE, (6, 5, 9, 5), (7, 4, 8, 6)),
        (GREEN, (6, 9, 6, 9)), (YELLOW, (8, 9, 8, 9)), (BLUE, (9, 9, 9, 9)),
        (LIGHT_GRAY, (6, 11, 6, 11), (8, 11, 8, 11), (9, 11, 9, 11),
         (6, 13, 6, 13), (8, 13, 8, 13), (9, 13, 9, 13)),
    ]),
}


def draw(size):
    (left, top, right, bottom), features = PICTURES[size]
    pixels = [[CLEAR] * size for _ in range(size)]
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            edge = x in (left, right) or y in (top, bottom)
            corner = x in (left, right) and y in (top, bottom)
            if not corner:
                pixels[y][x] = BLACK if edge else DARK_GRAY
    for colour, *boxes in features:
        for x0, y0, x1, y1 in boxes:
            for y in range(y0, y1 + 1):
                for x in range(x0, x1 + 1):
                    pixels[y][x] = colour
    return pixels


def padded(row):
    return row + b"\0" * (-len(row) % 4)


def icon_image(pixels):
    size = len(pixels)
    colours, mask = b"", b""
    for row in reversed(pixels):  # bottom-up
        nibbles = [0 if p is CLEAR else p for p in row]
        colours += padded(bytes(a << 4 | b for a, b in zip(nibbles[::2], nibbles[1::2])))
        bits = "".join("1" if p is CLEAR else "0" for p in row)
        mask += padded(int(bits, 2).to_bytes(size // 8, "big"))
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0,
                         len(colours) + len(mask), 0, 0, 0, 0)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    return header + palette + colours + mask


def icon_file(sizes):
    images = [icon_image(draw(size)) for size in sizes]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        data += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), offset)
        offset += len(image)
    return data + b"".join(images)


def preview_png(pixels, scale=8):
    size = len(pixels) * scale
    raw = b""
    for row in pixels:
        line = b"\0" + b"".join(
            bytes((255, 0, 255) if p is CLEAR else PALETTE[p]) * scale for p in row)
        raw += line * scale

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as out:
        out.write(icon_file([32, 16]))
    if len(sys.argv) > 2:
        with open(sys.argv[2], "wb") as out:
            out.write(preview_png(draw(32)))
