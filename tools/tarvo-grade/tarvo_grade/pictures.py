"""PNG pictures read and written with zlib alone, and compared pixel by pixel."""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
# Channels per colour type: grey, RGB, grey + alpha, RGBA.
CHANNELS = {0: 1, 2: 3, 4: 2, 6: 4}
# A channel may differ by this much and still count as the same.
CHANNEL_TOLERANCE = 16
# At most this share of pixels may differ for two pictures to match.
PIXEL_SHARE = 0.001
MAX_PIXELS = 64 << 20


class PictureError(Exception):
    pass


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    """Answers (width, height, rows of RGBA bytes) for an 8-bit, non-interlaced PNG."""
    with open(path, "rb") as file:
        data = file.read(256 << 20)
    if not data.startswith(SIGNATURE):
        raise PictureError(f"{path} is not a PNG picture")
    pos, header, chunks = 8, None, []
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length:
            raise PictureError(f"{path} is cut short")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body[:13])
        elif kind == b"IDAT":
            chunks.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None:
        raise PictureError(f"{path} has no header")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in CHANNELS or interlace != 0 or width * height > MAX_PIXELS:
        raise PictureError(f"{path}: only 8-bit, non-interlaced grey or colour pictures are compared")
    channels = CHANNELS[colour]
    stride = width * channels
    try:
        raw = zlib.decompressobj().decompress(b"".join(chunks), (stride + 1) * height)
    except zlib.error as problem:
        raise PictureError(f"{path}: {problem}") from None
    if len(raw) < (stride + 1) * height:
        raise PictureError(f"{path} is cut short")
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        _unfilter(kind, line, previous, channels, path)
        rows.append(_to_rgba(line, colour, width))
        previous = line
    return width, height, rows


def _unfilter(kind, line, previous, bpp, path):
    if kind == 0:
        return
    if kind == 2:
        for i in range(len(line)):
            line[i] = (line[i] + previous[i]) & 255
        return
    for i in range(len(line)):
        left = line[i - bpp] if i >= bpp else 0
        if kind == 1:
            line[i] = (line[i] + left) & 255
        elif kind == 3:
            line[i] = (line[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            corner = previous[i - bpp] if i >= bpp else 0
            line[i] = (line[i] + _paeth(left, previous[i], corner)) & 255
        else:
            raise PictureError(f"{path}: unknown filter {kind}")


def _to_rgba(line, colour, width):
    if colour == 6:
        return bytes(line)
    out = bytearray(width * 4)
    for x in range(width):
        if colour == 2:
            out[x * 4:x * 4 + 3] = line[x * 3:x * 3 + 3]
            out[x * 4 + 3] = 255
        else:
            grey = line[x * CHANNELS[colour]]
            alpha = line[x * 2 + 1] if colour == 4 else 255
            out[x * 4:x * 4 + 4] = bytes((grey, grey, grey, alpha))
    return bytes(out)


def write_png(path, width, height, rows):
    """Writes rows of RGBA bytes as a PNG picture."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as file:
        file.write(SIGNATURE + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def compare(expected_path, actual_path, difference_path):
    """Answers (same, message); writes the differing pixels in red over a pale copy when not the same."""
    ew, eh, expected = read_png(expected_path)
    aw, ah, actual = read_png(actual_path)
    if (ew, eh) != (aw, ah):
        return False, f"the window is {aw}x{ah}, expected {ew}x{eh}"
    differing, picture = 0, []
    for want, got in zip(expected, actual):
        if want == got:
            picture.append(bytes(_pale(want)))
            continue
        row = bytearray(_pale(want))
        for x in range(0, len(want), 4):
            if any(abs(want[x + c] - got[x + c]) > CHANNEL_TOLERANCE for c in range(4)):
                differing += 1
                row[x:x + 4] = b"\xff\x00\x00\xff"
        picture.append(bytes(row))
    if differing <= PIXEL_SHARE * ew * eh:
        return True, ""
    write_png(difference_path, ew, eh, picture)
    return False, f"{differing} of {ew * eh} pixels differ from the expected picture"


def _pale(row):
    # Each colour channel moved three quarters of the way to white.
    out = bytearray(row)
    for i in range(len(out)):
        out[i] = 255 if i % 4 == 3 else 191 + (out[i] >> 2)
    return out
