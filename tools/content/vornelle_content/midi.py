"""A minimal Standard MIDI File (format 0) writer: enough for one instrument per file."""
import struct

TICKS_PER_QUARTER = 480


def _varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


class MidiFile:
    """Collects events at absolute tick times and writes them as one track."""

    def __init__(self, tempo_bpm):
        self.events = []  # (tick, order, bytes)
        self._seq = 0
        self.add(0, bytes([0xFF, 0x51, 0x03]) + struct.pack(">I", round(60_000_000 / tempo_bpm))[1:])

    def add(self, tick, data):
        self.events.append((int(tick), self._seq, data))
        self._seq += 1

    def program(self, tick, channel, program):
        self.add(tick, bytes([0xC0 | channel, program & 0x7F]))

    def control(self, tick, channel, controller, value):
        self.add(tick, bytes([0xB0 | channel, controller & 0x7F, max(0, min(127, int(value)))]))

    def note(self, tick, length, channel, pitch, velocity):
        if not 0 <= pitch <= 127:
            raise ValueError(f"pitch {pitch} is outside the MIDI range")
        velocity = max(1, min(127, int(round(velocity))))
        self.add(tick, bytes([0x90 | channel, pitch, velocity]))
        # Note-offs sort before note-ons at the same tick (order -1), so repeated notes retrigger cleanly.
        self.events.append((int(tick + length), -1, bytes([0x80 | channel, pitch, 0])))

    def to_bytes(self):
        body = bytearray()
        last = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += _varlen(tick - last) + data
            last = tick
        body += _varlen(0) + bytes([0xFF, 0x2F, 0x00])
        header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS_PER_QUARTER)
        return header + b"MTrk" + struct.pack(">I", len(body)) + bytes(body)
