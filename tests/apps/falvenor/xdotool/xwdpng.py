"""Turns an X window dump (xwd's output: 24 or 32 bits a pixel, TrueColor) into a PNG."""

import struct
import zlib


def _png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6))
            + chunk(b"IEND", b""))


def _shift(mask):
    shift = 0
    while mask and not mask & 1:
        mask >>= 1
        shift += 1
    return shift


class Image:
    """An xwd dump read in place: its size and the colour of any pixel."""

    def __init__(self, dump):
        fields = struct.unpack(">25I", dump[:100])
        header_size, version = fields[0], fields[1]
        if version != 7:
            raise ValueError(f"not an X11 window dump (version {version})")
        self.width, self.height = fields[4], fields[5]
        bits_per_pixel, self._line = fields[11], fields[12]
        if bits_per_pixel not in (24, 32):
            raise ValueError(f"unsupported {bits_per_pixel} bits a pixel")
        self._step = bits_per_pixel // 8
        self._order = "little" if fields[7] == 0 else "big"
        self._masks = fields[14:17]
        self._shifts = [_shift(m) for m in self._masks]
        self._offset = header_size + fields[19] * 12
        self._dump = dump

    def rgb(self, x, y):
        at = self._offset + y * self._line + x * self._step
        pixel = int.from_bytes(self._dump[at:at + self._step], self._order)
        return tuple((pixel & m) >> s for m, s in zip(self._masks, self._shifts))

    def rows(self):
        for y in range(self.height):
            row = bytearray(self.width * 3)
            for x in range(self.width):
                row[3 * x:3 * x + 3] = bytes(self.rgb(x, y))
            yield bytes(row)


def to_png(dump):
    image = Image(dump)
    return _png(image.width, image.height, list(image.rows()))
