"""Visible bounds of an RGBA PNG (no imaging library needed)."""
import struct, zlib


def visible_bounds(path):
    data = open(path, 'rb').read()
    pos, chunks, w = 8, [], 0
    while pos < len(data):
        ln, typ = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + ln]
        if typ == b'IHDR':
            w, h, depth, ctype = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and ctype == 6, 'RGBA8 only'
        elif typ == b'IDAT':
            chunks.append(body)
        pos += 12 + ln
    raw = zlib.decompress(b''.join(chunks))
    stride = w * 4
    prev = bytearray(stride)
    minx, miny, maxx, maxy = w, h, -1, -1
    i = 0
    for y in range(h):
        f = raw[i]; i += 1
        line = bytearray(raw[i:i + stride]); i += stride
        if f == 1:
            for x in range(4, stride): line[x] = (line[x] + line[x - 4]) & 255
        elif f == 2:
            for x in range(stride): line[x] = (line[x] + prev[x]) & 255
        elif f == 3:
            for x in range(stride):
                a = line[x - 4] if x >= 4 else 0
                line[x] = (line[x] + ((a + prev[x]) >> 1)) & 255
        elif f == 4:
            for x in range(stride):
                a = line[x - 4] if x >= 4 else 0
                b = prev[x]; c = prev[x - 4] if x >= 4 else 0
                p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pr) & 255
        alpha = line[3::4]
        if any(alpha):
            xs = [x for x, v in enumerate(alpha) if v]
            minx, maxx = min(minx, xs[0]), max(maxx, xs[-1])
            miny = min(miny, y); maxy = y
        prev = line
    if maxx < 0:
        return None
    return minx, miny, maxx + 1, maxy + 1
