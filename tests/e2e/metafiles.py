"""Small Windows metafiles made here for the end-to-end tests: the whole
picture in one colour, its right half in another, drawn with solid
brushes and no pen. Colours are (r, g, b)."""

import struct


def _colorref(rgb):
    r, g, b = rgb
    return r | (g << 8) | (b << 16)


def make_wmf(width, height, left, right):
    """A placeable WMF of width x height pixels at 96 per inch (in twips,
    1440 to the inch)."""
    unit = 15
    lw, lh = width * unit, height * unit
    records = b""

    def record(function, *words):
        return struct.pack("<IH", 3 + len(words), function) + struct.pack("<%dH" % len(words), *words)

    records += record(0x020B, 0, 0)  # SetWindowOrg
    records += record(0x020C, lh, lw)  # SetWindowExt
    records += record(0x02FA, 5, 0, 0, 0, 0)  # CreatePenIndirect: the null pen
    records += record(0x012D, 0)  # SelectObject
    for i, colour in enumerate((left, right)):
        c = _colorref(colour)
        records += record(0x02FC, 0, c & 0xFFFF, c >> 16, 0)  # CreateBrushIndirect
        records += record(0x012D, 1 + i)
        records += record(0x041B, lh + unit, lw + unit, 0, lw // 2 if i else 0)  # Rectangle
    records += record(0x0000)  # end of file
    head = struct.pack("<IH4hHI", 0x9AC6CDD7, 0, 0, 0, lw, lh, 1440, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", head):
        checksum ^= word
    head += struct.pack("<H", checksum)
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, (18 + len(records)) // 2, 3, 8, 0)
    return head + header + records


def make_emf(width, height, left, right):
    """An EMF of width x height pixels at 96 per inch: its frame in 0.01 mm."""
    records = []

    def record(kind, *values):
        records.append(struct.pack("<II", kind, 8 + 4 * len(values)) + struct.pack("<%dI" % len(values), *values))

    record(37, 0x80000008)  # SelectObject: the stock null pen
    for i, colour in enumerate((left, right)):
        record(39, 1 + i, 0, _colorref(colour), 0)  # CreateBrushIndirect
        record(37, 1 + i)
        record(43, width // 2 if i else 0, 0, width + 1, height + 1)  # Rectangle
    record(14, 0, 16, 20)  # end of file
    body = b"".join(records)
    frame = ((width * 2540 + 48) // 96, (height * 2540 + 48) // 96)
    header = struct.pack("<II4i4iIIIIHHIII4i3I2i", 1, 108, 0, 0, width - 1, height - 1, 0, 0, frame[0], frame[1],
                         0x464D4520, 0x10000, 108 + len(body), len(records) + 1, 3, 0, 0, 0, 0,
                         960, 960, 254, 254, 0, 0, 0, 254000, 254000)
    assert len(header) == 108
    return header + body


def _dib24(width, height, rows):
    """A bottom-up 24-bit DIB (header and rows); `rows` top row first, each a
    list of (r, g, b)."""
    head = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, 0, 2835, 2835, 0, 0)
    body = b""
    for row in reversed(rows):
        line = b"".join(struct.pack("<BBB", b, g, r) for r, g, b in row)
        body += line + b"\0" * (-len(line) % 4)
    return head + body


def make_wmf_drawing():
    """A placeable WMF of 160 x 100 pixels that GDI draws in three ways: a
    2 x 2 bitmap stretched to (10, 10)-(50, 50) (red, green / blue, yellow),
    two nested squares filled in winding mode (60, 10)-(100, 50), the inner
    one filled too, in green, and "HH" in black 30-pixel text at (110, 10)."""
    records = b""

    def record(function, *words):
        return struct.pack("<IH", 3 + len(words), function) + struct.pack("<%dH" % len(words), *(w & 0xFFFF for w in words))

    def raw(function, params):
        params += b"\0" * (len(params) % 2)
        return struct.pack("<IH", 3 + len(params) // 2, function) + params

    records += record(0x020B, 0, 0) + record(0x020C, 100, 160)
    dib = _dib24(2, 2, [[(255, 0, 0), (0, 255, 0)], [(0, 0, 255), (255, 255, 0)]])
    records += raw(0x0F43, struct.pack("<I9h", 0x00CC0020, 0, 2, 2, 0, 0, 40, 40, 10, 10) + dib)  # StretchDIB
    records += record(0x02FA, 5, 0, 0, 0, 0) + record(0x012D, 0)  # the null pen
    records += record(0x02FC, 0, 0xFF00, 0, 0) + record(0x012D, 1)  # a green brush
    records += record(0x0106, 2)  # winding
    squares = [60, 10, 100, 10, 100, 50, 60, 50, 70, 20, 90, 20, 90, 40, 70, 40]
    records += record(0x0538, 2, 4, 4, *squares)  # PolyPolygon
    font = struct.pack("<5h8B", -30, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0) + b"Arial".ljust(32, b"\0")
    records += raw(0x02FB, font) + record(0x012D, 2)
    records += record(0x0102, 1) + record(0x0209, 0, 0)  # transparent background, black text
    records += raw(0x0521, struct.pack("<h", 2) + b"HH" + struct.pack("<hh", 10, 110))  # TextOut
    records += record(0x0000)
    head = struct.pack("<IH4hHI", 0x9AC6CDD7, 0, 0, 0, 160, 100, 96, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", head):
        checksum ^= word
    head += struct.pack("<H", checksum)
    largest = max(struct.unpack_from("<I", records, 0)[0], 64)
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, (18 + len(records)) // 2, 3, largest, 0)
    return head + header + records


def make_emf_drawing():
    """An EMF of 160 x 100 pixels: a red 20 x 15 rectangle under a world
    transform that doubles it and moves it by (10, 10), so that it covers
    (10, 10)-(50, 40); then, without the transform, "HH" as glyph indices
    of a 30-pixel Liberation Sans at (90, 20) in black."""
    records = []

    def record(kind, body):
        body += b"\0" * (-len(body) % 4)
        records.append(struct.pack("<II", kind, 8 + len(body)) + body)

    record(37, struct.pack("<I", 0x80000008))  # the stock null pen
    record(39, struct.pack("<IIII", 1, 0, 0x0000FF, 0))  # a red brush
    record(37, struct.pack("<I", 1))
    record(35, struct.pack("<6f", 2, 0, 0, 2, 10, 10))  # SetWorldTransform
    record(43, struct.pack("<4i", 0, 0, 20, 15))  # Rectangle
    record(36, struct.pack("<6fI", 1, 0, 0, 1, 0, 0, 1))  # ModifyWorldTransform: identity
    face = "Liberation Sans".encode("utf-16-le").ljust(64, b"\0")
    record(82, struct.pack("<I5i8B", 2, -30, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0) + face)
    record(37, struct.pack("<I", 2))
    record(18, struct.pack("<I", 1))  # transparent background
    glyphs = struct.pack("<2H", 43, 43)  # "HH" in the Liberation fonts
    text = struct.pack("<4iIff", 0, 0, 160, 100, 1, 1, 1)
    text += struct.pack("<2iIII4iI", 90, 20, 2, 76, 0x10, 0, 0, 0, 0, 0) + glyphs
    record(84, text)  # ExtTextOutW, ETO_GLYPH_INDEX
    record(14, struct.pack("<III", 0, 16, 20))
    body = b"".join(records)
    frame = ((160 * 2540 + 48) // 96, (100 * 2540 + 48) // 96)
    header = struct.pack("<II4i4iIIIIHHIII4i3I2i", 1, 108, 0, 0, 159, 99, 0, 0, frame[0], frame[1],
                         0x464D4520, 0x10000, 108 + len(body), len(records) + 1, 3, 0, 0, 0, 0,
                         960, 960, 254, 254, 0, 0, 0, 254000, 254000)
    return header + body
