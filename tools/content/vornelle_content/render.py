"""Renders scores with FluidSynth and a General MIDI soundfont, and encodes Ogg Vorbis with oggenc."""
import ctypes
import ctypes.util
import hashlib
import os
import struct
import subprocess
import tempfile
import wave

import numpy as np

from . import midi

RATE = 48000  # the game mixes at 48 kHz, so clips load without resampling
SOUNDFONTS = ["/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"]
OGG_QUALITY = "0"


def soundfont():
    for path in SOUNDFONTS:
        if os.path.exists(path):
            return path
    raise SystemExit("No General MIDI soundfont found: apt-get install fluid-soundfont-gm")


def _track_midi(score, track, loops, tail_steps):
    step_ticks = midi.TICKS_PER_QUARTER * 4 // score.steps
    f = midi.MidiFile(score.tempo)
    channel = 9 if track.kit else 0
    f.program(0, channel, track.program)
    f.control(0, channel, 7, track.volume)
    f.control(0, channel, 10, track.pan)
    f.control(0, channel, 91, track.reverb)
    f.control(0, channel, 93, track.chorus)
    loop_steps = score.bars * score.steps
    notes = score.notes(track)
    for loop in range(loops):
        for start, length, pitch, vel in notes:
            swing = score.swing if int(start) % 2 == 1 and start == int(start) else 0.0
            tick = round((loop * loop_steps + start + swing) * step_ticks)
            f.note(tick, max(1, round(length * step_ticks)), channel, pitch, vel)
    # A silent controller event keeps the file (and so the render) running through the ring-out.
    f.control((loops * loop_steps + tail_steps) * step_ticks, channel, 110, 0)
    return f.to_bytes()


def fluidsynth_render(midi_bytes, sf2):
    """Stereo float32 frames at RATE."""
    with tempfile.TemporaryDirectory() as tmp:
        mid = os.path.join(tmp, "in.mid")
        raw = os.path.join(tmp, "out.raw")
        with open(mid, "wb") as fh:
            fh.write(midi_bytes)
        subprocess.run(["fluidsynth", "-q", "-n", "-i", "-r", str(RATE), "-g", "0.5", "-R", "1", "-C", "0",
                        "-T", "raw", "-O", "float", "-E", "little", "-F", raw, sf2, mid],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        data = np.fromfile(raw, dtype="<f4")
    return data.reshape(-1, 2).astype(np.float64)


TAIL_SECONDS = 6.0  # rendered past the loop's end: long enough for the longest ring-out and reverb to die


def fold(audio, length):
    """A seamless loop of `length` frames: what sounds past the end is added back onto the start, as it
    would be when the loop plays again, and the offset is removed (a loop's DC is its mean)."""
    out = audio[:length].copy()
    if len(out) < length:
        out = np.vstack([out, np.zeros((length - len(out), 2))])
    for start in range(length, len(audio), length):
        piece = audio[start:start + length]
        out[:len(piece)] += piece
    return out - out.mean(axis=0)


def render_loop_tracks(score, sf2):
    """One seamless loop per track, all exactly score.loop_samples() frames: each track is rendered once
    with its ring-out and folded."""
    length = score.loop_samples(RATE)
    tail_steps = int(np.ceil(TAIL_SECONDS * RATE / score.samples_per_step(RATE)))
    out = [fold(fluidsynth_render(_track_midi(score, track, loops=1, tail_steps=tail_steps), sf2), length)
           for track in score.tracks]
    assert all(len(a) == length for a in out)
    return out


def balance(tracks, quietest_db):
    """Raises every track that sits below `quietest_db` against the full mix to that level (the others keep
    their written balance), so each track a level opens adds something a player hears."""
    tracks = [t.copy() for t in tracks]
    for _ in range(4):  # raising one track lifts the mix a little; a few rounds settle it
        mix_rms = float(np.sqrt(np.mean(np.sum(tracks, axis=0) ** 2))) or 1.0
        for t in tracks:
            rms = float(np.sqrt(np.mean(t ** 2)))
            want = mix_rms * 10 ** (quietest_db / 20)
            if 0 < rms < want:
                t *= want / rms
    return tracks


def render_cue(score, sf2):
    """A one-shot sound: every track mixed, kept `score.length` seconds past the last note's start."""
    mix = None
    last_start = 0.0
    spp = score.samples_per_step(RATE)
    for track in score.tracks:
        notes = score.notes(track)
        if notes:
            last_start = max(last_start, max(n[0] for n in notes))
        audio = fluidsynth_render(_track_midi(score, track, loops=1, tail_steps=score.steps * 4), sf2)
        if mix is None:
            mix = audio
        else:
            n = max(len(mix), len(audio))
            mix = np.pad(mix, ((0, n - len(mix)), (0, 0))) + np.pad(audio, ((0, n - len(audio)), (0, 0)))
    keep = int(round(last_start * spp + (score.length or 0.5) * RATE))
    mix = mix[:keep]
    if len(mix) < keep:
        mix = np.pad(mix, ((0, keep - len(mix)), (0, 0)))
    mix -= mix.mean(axis=0)
    fade = min(len(mix), int(0.08 * RATE))
    mix[len(mix) - fade:] *= np.linspace(1.0, 0.0, fade)[:, None]
    return mix


def level_factor(tracks, target_rms=0.12, peak=0.9):
    """One gain for all tracks of a song: the full mix reaches the target loudness without clipping."""
    mix = np.sum(tracks, axis=0)
    rms = float(np.sqrt(np.mean(mix ** 2))) or 1.0
    top = float(np.max(np.abs(mix))) or 1.0
    return min(target_rms / rms, peak / top)


LOOP_CONTEXT = 4096  # frames of the loop's own end encoded before its start, and of its start after its end


def write_ogg(path, audio, serial_key, loop=False):
    """Encodes stereo float audio; the stream serial comes from `serial_key`, so output is reproducible.

    A loop is encoded with its own end before it and its own start after it, so the encoder codes both edges
    as the middle of the music they are when the loop repeats; the stream is then cut to the loop exactly
    (trim_ogg), so the decoder plays it back seamless and sample-exact."""
    if loop:
        audio = np.vstack([audio[-LOOP_CONTEXT:], audio, audio[:LOOP_CONTEXT]])
    pcm = np.clip(np.round(audio * 32767.0), -32768, 32767).astype("<i2")
    serial = int.from_bytes(hashlib.sha256(serial_key.encode()).digest()[:4], "little") & 0x7FFFFFFF
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(2)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        tmp_out = path + ".tmp"
        subprocess.run(["oggenc", "-Q", "-q", OGG_QUALITY, "-s", str(serial), "-o", tmp_out, wav], check=True)
        if loop:
            with open(tmp_out, "rb") as fh:
                data = trim_ogg(fh.read(), LOOP_CONTEXT, len(audio) - 2 * LOOP_CONTEXT)
            with open(tmp_out, "wb") as fh:
                fh.write(data)
        os.replace(tmp_out, path)


def tool_versions():
    def first_line(cmd):
        try:
            return subprocess.run(cmd, capture_output=True, text=True).stdout.splitlines()[0].strip()
        except (OSError, IndexError):
            return "missing"
    return {"fluidsynth": first_line(["fluidsynth", "--version"]),
            "oggenc": first_line(["oggenc", "--version"]),
            "soundfont": os.path.basename(soundfont())}

# Cutting an Ogg Vorbis stream to an exact range of its samples, by re-paging it without re-encoding.
#
# Cuts an Ogg Vorbis stream to an exact range of its samples by re-paging it, without re-encoding.
#
# A Vorbis decoder (libvorbis) drops the samples the first audio page's granule position says came before
# the stream's start, and those past the last page's granule position. The first audio page is rewritten to
# hold just the two packets around the wanted start, packets that end before it or begin after the wanted
# end are dropped, and every granule position is shifted so the decoded stream is exactly the range.
# Block sizes come from libvorbis itself (its packet-size call, through ctypes), so nothing of the codec's
# setup header is parsed here.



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


def trim_ogg(data, start, frames):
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
