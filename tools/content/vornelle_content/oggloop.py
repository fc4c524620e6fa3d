"""Cuts an Ogg Vorbis stream to an exact range of its samples by re-paging it, without re-encoding.

A Vorbis decoder (libvorbis) drops the samples the first audio page's granule position says came before
the stream's start, and those past the last page's granule position. The first audio page is rewritten to
hold just the two packets around the wanted start, packets that end before it or begin after the wanted
end are dropped, and every granule position is shifted so the decoded stream is exactly the range.
Block sizes come from libvorbis itself (its packet-size call, through ctypes), so nothing of the codec's
setup header is parsed here.
"""
import ctypes
import ctypes.util
import struct


def _crc_table():
    table = []
    for i in range(256):
        r = i << 24
        for _ in range(8):
            r = ((r << 1) ^ 0x04C11DB7) if r & 0x80000000 else (r << 1)
        table.append(r & 0xFFFFFFFF)
    return table


_CRC = _crc_table()


def _crc(data):
    crc = 0
    for b in data:
        crc = ((crc << 8) & 0xFFFFFFFF) ^ _CRC[((crc >> 24) ^ b) & 0xFF]
    return crc


def _read_packets(data):
    """[(packet bytes)], the stream serial: whole packets in order, over all pages."""
    packets, partial, pos, serial = [], b"", 0, None
    while pos < len(data):
        if data[pos:pos + 4] != b"OggS":
            raise ValueError("not an Ogg page at byte %d" % pos)
        serial = struct.unpack_from("<I", data, pos + 14)[0]
        count = data[pos + 26]
        lacing = data[pos + 27:pos + 27 + count]
        body = pos + 27 + count
        for lace in lacing:
            partial += data[body:body + lace]
            body += lace
            if lace < 255:
                packets.append(partial)
                partial = b""
        pos = body
    if partial:
        raise ValueError("the stream ends inside a packet")
    return packets, serial


def _page(serial, sequence, flags, granule, packets):
    lacing = b""
    for p in packets:
        lacing += b"\xff" * (len(p) // 255) + bytes([len(p) % 255])
    if len(lacing) > 255:
        raise ValueError("too many packets for one page")
    header = struct.pack("<4sBBqIII", b"OggS", 0, flags, granule, serial, sequence, 0) + bytes([len(lacing)]) + lacing
    page = bytearray(header + b"".join(packets))
    struct.pack_into("<I", page, 22, _crc(page))
    return bytes(page)


class _OggPacket(ctypes.Structure):
    _fields_ = [("packet", ctypes.c_void_p), ("bytes", ctypes.c_long), ("b_o_s", ctypes.c_long),
                ("e_o_s", ctypes.c_long), ("granulepos", ctypes.c_int64), ("packetno", ctypes.c_int64)]


def _block_sizes(headers, audio):
    lib = ctypes.CDLL(ctypes.util.find_library("vorbis") or "libvorbis.so.0")
    lib.vorbis_packet_blocksize.restype = ctypes.c_long
    info = ctypes.create_string_buffer(512)
    comment = ctypes.create_string_buffer(512)
    lib.vorbis_info_init(info)
    lib.vorbis_comment_init(comment)
    keep = []

    def packet(data, number):
        buf = ctypes.create_string_buffer(data, len(data))
        keep.append(buf)
        return _OggPacket(ctypes.cast(buf, ctypes.c_void_p), len(data), int(number == 0), 0, 0, number)

    try:
        for i, h in enumerate(headers):
            op = packet(h, i)
            if lib.vorbis_synthesis_headerin(info, comment, ctypes.byref(op)) != 0:
                raise ValueError("not a Vorbis header")
        sizes = []
        for i, a in enumerate(audio):
            op = packet(a, i + 3)
            sizes.append(lib.vorbis_packet_blocksize(info, ctypes.byref(op)))
            keep.clear()
        if min(sizes) <= 0:
            raise ValueError("an audio packet of unknown size")
        return sizes
    finally:
        lib.vorbis_comment_clear(comment)
        lib.vorbis_info_clear(info)


def trim(data, start, frames):
    """The stream `data` decoding to exactly its samples [start, start + frames)."""
    packets, serial = _read_packets(data)
    headers, audio = packets[:3], packets[3:]
    sizes = _block_sizes(headers, audio)
    # ends[i]: input position of the last sample packet i completes (packet 0 completes none).
    ends = [0]
    for i in range(1, len(sizes)):
        ends.append(ends[-1] + (sizes[i - 1] + sizes[i]) // 4)
    end = start + frames
    first = max(i for i in range(len(ends)) if ends[i] <= start)
    last = min(i for i in range(len(ends)) if ends[i] >= end)
    if last <= first + 1:
        raise ValueError("the range is too short to cut")
    pages = [_page(serial, 0, 2, 0, [headers[0]]), _page(serial, 1, 0, 0, headers[1:])]
    # The first audio page ends where the decoder can drop the samples before `start`.
    pages.append(_page(serial, 2, 0, ends[first + 1] - start, audio[first:first + 2]))
    group, i = [], first + 2
    while i <= last:
        group.append(audio[i])
        lacing = sum(len(p) // 255 + 1 for p in group)
        if i == last or lacing >= 200 or sum(len(p) for p in group) >= 4096:
            final = i == last
            pages.append(_page(serial, len(pages), 4 if final else 0, frames if final else ends[i] - start, group))
            group = []
        i += 1
    return b"".join(pages)
