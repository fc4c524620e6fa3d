"""Text scores: the source of every song, the menu music and the sound effects.

A score is a list of lines; a word starting with '#' starts a comment (F#4 is a note). Header lines come first:

    title   Give Me a Try 1      song name (also its folder or pack name)
    id      8                    music-list id (songs only)
    tempo   100                  quarter notes per minute
    bars    8                    length of the loop
    steps   16                   grid steps per bar (16 = sixteenth notes in 4/4, 12 = triplet eighths)
    swing   0.2                  off-beat steps are played this fraction of a step late (optional)
    chords  G | D/F# | Em | C ...  one group per bar, several chords in a group share the bar equally;
                                 the groups are cycled when there are fewer than `bars`
    length  0.6                  cues only: seconds kept after the last note starts (the ring-out)

Then one block per track, in track order (track 1 first):

    track pulse kit=0 vel=100 reverb=30
      kick    x...x...x...x...
      hat     ..o...o...o...o.
    track bass program=33 octave=2
      bass    R.R.5.R. R.R.3.5.

Track options: program=N (General MIDI, 0-based) or kit=N (drums), octave, vel, gate (0..1 of the
note's span), volume, pan, reverb, chorus (0..127), transpose (semitones).

Pattern lines (one character per step; spaces are ignored; '|' separates bars of a longer pattern,
which is cycled over the song):
    <drum>  x hit, X accent, o soft, . rest                       (kit tracks; names in DRUMS)
    bass    R root (the slash bass if any), 3 5 7 chord tones, 8 octave, b fifth below, - hold, . rest
    comp    x chord, X accented chord, o soft chord, - hold, . rest (voiced close around the octave)
    arp     1..9 chord tones upwards from the voicing's lowest, - hold, . rest
    notes   explicit notes: NOTE:STEPS tokens (E5:2, F#4:1, r:4 for a rest, C5+E5:4 for a double stop,
            a trailing ! accents), bars separated by '|'; every bar must fill exactly `steps` steps
A pattern line that ends in '|' goes on in the next line.
"""

import re

DRUMS = {
    "kick": 36, "kick2": 35, "rim": 37, "snare": 38, "clap": 39, "snare2": 40, "tom_lo": 45, "tom_mid": 47,
    "tom_hi": 50, "hat": 42, "pedal": 44, "openhat": 46, "crash": 49, "ride": 51, "ridebell": 53, "tamb": 54,
    "splash": 55, "cowbell": 56, "bongo_hi": 60, "bongo_lo": 61, "conga_hi": 62, "conga_lo": 64, "cabasa": 69,
    "shaker": 70, "clave": 75, "woodblock": 76, "woodblock_lo": 77, "triangle": 81, "mute_triangle": 80,
}

QUALITIES = {
    "": [0, 4, 7], "m": [0, 3, 7], "7": [0, 4, 7, 10], "maj7": [0, 4, 7, 11], "m7": [0, 3, 7, 10],
    "sus2": [0, 2, 7], "sus4": [0, 5, 7], "dim": [0, 3, 6], "aug": [0, 4, 8], "6": [0, 4, 7, 9],
    "m6": [0, 3, 7, 9], "add9": [0, 4, 7, 14], "madd9": [0, 3, 7, 14], "9": [0, 4, 7, 10, 14],
    "m9": [0, 3, 7, 10, 14], "maj9": [0, 4, 7, 11, 14], "7sus4": [0, 5, 7, 10], "m7b5": [0, 3, 6, 10],
}

_PITCH_CLASSES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
_CHORD_RE = re.compile(r"^([A-G])([#b]?)([a-z0-9]*)(?:/([A-G])([#b]?))?$")
_COMMENT_RE = re.compile(r"(?:^|(?<=\s))#")
_NOTE_RE = re.compile(r"^([A-G])([#b]?)(-?\d)$")


class ScoreError(ValueError):
    """A score that cannot be played as written; the message names the line."""


def pitch_class(letter, accidental):
    return (_PITCH_CLASSES[letter] + {"": 0, "#": 1, "b": -1}[accidental]) % 12


def parse_note(text):
    """'C4' -> 60 (middle C), 'F#2' -> 42."""
    m = _NOTE_RE.match(text)
    if not m:
        raise ScoreError(f"'{text}' is not a note name like C4 or F#3")
    return 12 * (int(m.group(3)) + 1) + pitch_class(m.group(1), m.group(2))


class Chord:
    def __init__(self, symbol):
        m = _CHORD_RE.match(symbol)
        if not m or m.group(3) not in QUALITIES:
            raise ScoreError(f"'{symbol}' is not a chord symbol this score format knows")
        self.symbol = symbol
        self.root = pitch_class(m.group(1), m.group(2))
        self.intervals = QUALITIES[m.group(3)]
        self.bass = pitch_class(m.group(4), m.group(5)) if m.group(4) else self.root

    def tones(self):
        return [(self.root + i) % 12 for i in self.intervals]


class Track:
    def __init__(self, number, role, options, line_no):
        self.number = number
        self.role = role
        self.line_no = line_no
        self.kit = "kit" in options
        self.program = int(options.get("kit", options.get("program", 0)))
        self.octave = int(options.get("octave", 4))
        self.velocity = int(options.get("vel", 96))
        self.gate = float(options.get("gate", 0.92))
        self.volume = int(options.get("volume", 100))
        self.pan = int(options.get("pan", 64))
        self.reverb = int(options.get("reverb", 40))
        self.chorus = int(options.get("chorus", 0))
        self.transpose = int(options.get("transpose", 0))
        self.lines = []  # (voice, pattern text, line number)
        known = {"kit", "program", "octave", "vel", "gate", "volume", "pan", "reverb", "chorus", "transpose"}
        unknown = set(options) - known
        if unknown:
            raise ScoreError(f"line {line_no}: unknown track option(s) {sorted(unknown)}")

    @property
    def name(self):
        """Clip name: track number and role, e.g. '1_pulse'."""
        return f"{self.number}_{self.role}"


class Score:
    def __init__(self):
        self.title = ""
        self.id = None
        self.tempo = 100
        self.bars = 8
        self.steps = 16
        self.swing = 0.0
        self.length = None
        self.chords = []  # per bar: list of Chord
        self.tracks = []

    # -- timing -----------------------------------------------------------------------------------------
    def samples_per_step(self, rate):
        return rate * 60.0 / self.tempo * 4.0 / self.steps

    def loop_samples(self, rate):
        """Samples of one loop; every track of a song has exactly this length."""
        exact = self.samples_per_step(rate) * self.steps * self.bars
        if abs(exact - round(exact)) > 1e-6:
            raise ScoreError(f"{self.title}: {self.bars} bars at tempo {self.tempo} are {exact:.3f} samples at "
                             f"{rate} Hz; pick a tempo that gives a whole number so the loop is seamless")
        return int(round(exact))

    def chord_at(self, bar, step):
        group = self.chords[bar % len(self.chords)]
        share = self.steps / len(group)
        return group[min(int(step // share), len(group) - 1)]

    # -- expansion --------------------------------------------------------------------------------------
    def notes(self, track):
        """The track's notes over one loop: (start step, length in steps, MIDI pitch, velocity), sorted."""
        out = []
        for voice, pattern, line_no in track.lines:
            try:
                if voice == "notes":
                    out += self._melody(track, pattern)
                else:
                    out += self._pattern(track, voice, pattern)
            except ScoreError as e:
                raise ScoreError(f"{self.title}, line {line_no}: {e}") from None
        return sorted(out)

    def _bars_of(self, pattern):
        bars = [b.replace(" ", "") for b in pattern.split("|")]
        for i, b in enumerate(bars):
            if len(b) != self.steps:
                raise ScoreError(f"bar {i + 1} of the pattern has {len(b)} steps, not {self.steps}")
        return bars

    def _pattern(self, track, voice, pattern):
        bars = self._bars_of(pattern)
        cells = []  # (absolute step, char)
        for bar in range(self.bars):
            for step, ch in enumerate(bars[bar % len(bars)]):
                cells.append((bar * self.steps + step, bar, step, ch))
        total = self.bars * self.steps
        out = []
        for i, (pos, bar, step, ch) in enumerate(cells):
            if ch in ".-":
                continue
            span = 1
            while i + span < len(cells) and cells[i + span][3] == "-":
                span += 1
            if pos + span > total:
                span = total - pos
            vel = track.velocity
            if track.kit:
                if voice not in DRUMS:
                    raise ScoreError(f"unknown drum '{voice}' (known: {', '.join(sorted(DRUMS))})")
                if ch not in "xXo":
                    raise ScoreError(f"drum steps are x, X, o or '.', not '{ch}'")
                vel = {"x": vel, "X": vel + 22, "o": vel * 0.55}[ch]
                out.append((pos, 1, DRUMS[voice], vel))
                continue
            chord = self.chord_at(bar, step)
            length = max(span * track.gate, 0.25)
            if voice == "bass":
                pitches = [self._bass_pitch(track, chord, ch)]
            elif voice == "comp":
                if ch not in "xXo":
                    raise ScoreError(f"comp steps are x, X, o, '-' or '.', not '{ch}'")
                vel = {"x": vel, "X": vel + 18, "o": vel * 0.6}[ch]
                pitches = self.voicing(track, chord)
            elif voice == "arp":
                if not ch.isdigit() or ch == "0":
                    raise ScoreError(f"arp steps are 1..9, '-' or '.', not '{ch}'")
                tones = self.voicing(track, chord)
                k = int(ch) - 1
                pitches = [tones[k % len(tones)] + 12 * (k // len(tones))]
            else:
                raise ScoreError(f"'{voice}' is not a pattern voice of a pitched track (bass, comp, arp, notes)")
            for p in pitches:
                out.append((pos, length, p + track.transpose, vel))
        return out

    def _bass_pitch(self, track, chord, ch):
        base = 12 * (track.octave + 1)
        root = base + chord.bass
        tones = chord.intervals
        if ch == "R":
            return root
        if ch == "8":
            return root + 12
        if ch == "b":
            return base + chord.root + 7 - 12
        if ch in "357":
            index = {"3": 1, "5": 2, "7": 3}[ch]
            interval = tones[index] if index < len(tones) else 12
            return base + chord.root + interval
        raise ScoreError(f"bass steps are R, 3, 5, 7, 8, b, '-' or '.', not '{ch}'")

    def voicing(self, track, chord):
        """Close voicing of the chord's first four tones, the inversion nearest the track's octave."""
        centre = 12 * (track.octave + 1) + 7
        tones = [(chord.root + i) % 12 for i in chord.intervals[:4]]
        best = None
        for inversion in range(len(tones)):
            order = tones[inversion:] + tones[:inversion]
            pitches = []
            p = 12 * (track.octave + 1) - 12 + order[0]
            for pc in order:
                while p % 12 != pc or (pitches and p <= pitches[-1]):
                    p += 1
                pitches.append(p)
            shift = round((centre - sum(pitches) / len(pitches)) / 12) * 12
            pitches = [q + shift for q in pitches]
            score = abs(sum(pitches) / len(pitches) - centre)
            if best is None or score < best[0]:
                best = (score, pitches)
        return best[1]

    def _melody(self, track, text):
        bars = [b.split() for b in text.split("|") if b.strip()]
        if self.bars % len(bars):
            raise ScoreError(f"the melody has {len(bars)} bars, which does not divide the loop's {self.bars}")
        out = []
        for bar in range(self.bars):
            pos = 0
            for token in bars[bar % len(bars)]:
                accent = token.endswith("!")
                token = token.rstrip("!")
                if ":" not in token:
                    raise ScoreError(f"'{token}' is not NOTE:STEPS")
                names, steps = token.split(":", 1)
                try:
                    length = float(steps)
                except ValueError:
                    raise ScoreError(f"'{token}' has no step count") from None
                if length <= 0:
                    raise ScoreError(f"'{token}' lasts no time")
                if names != "r":
                    vel = track.velocity + (18 if accent else 0)
                    for name in names.split("+"):
                        p = parse_note(name) + track.transpose
                        out.append((bar * self.steps + pos, length * track.gate, p, vel))
                pos += length
            if abs(pos - self.steps) > 1e-9:
                raise ScoreError(f"melody bar {bar % len(bars) + 1} lasts {pos:g} steps, not {self.steps}")
        return out


def parse(text, source="score"):
    score = Score()
    track = None
    for line_no, raw in enumerate(text.splitlines(), 1):
        line = _COMMENT_RE.split(raw, 1)[0].rstrip()
        if not line.strip():
            continue
        words = line.split()
        key, rest = words[0], line.strip()[len(words[0]):].strip()
        if key == "track":
            if len(words) < 2:
                raise ScoreError(f"{source}, line {line_no}: a track needs a role name")
            options = {}
            for w in words[2:]:
                k, _, v = w.partition("=")
                options[k] = v if v else "0"
            track = Track(len(score.tracks) + 1, words[1], options, line_no)
            score.tracks.append(track)
        elif track is not None and track.lines and track.lines[-1][1].endswith("|"):
            voice, text, first = track.lines[-1]  # a pattern ending in '|' goes on in the next line
            track.lines[-1] = (voice, text + " " + line.strip(), first)
        elif track is not None:
            if not rest:
                raise ScoreError(f"{source}, line {line_no}: '{key}' has no pattern")
            track.lines.append((key, rest, line_no))
        elif key == "title":
            score.title = rest
        elif key in ("id", "tempo", "bars", "steps"):
            setattr(score, key, int(rest))
        elif key == "swing":
            score.swing = float(rest)
        elif key == "length":
            score.length = float(rest)
        elif key == "chords":
            try:
                score.chords = [[Chord(s) for s in group.split()] for group in rest.split("|") if group.strip()]
            except ScoreError as e:
                raise ScoreError(f"{source}, line {line_no}: {e}") from None
        elif key == "key":
            pass  # for the reader only
        else:
            raise ScoreError(f"{source}, line {line_no}: unknown header '{key}'")
    if not score.title:
        raise ScoreError(f"{source}: no title")
    if not score.tracks:
        raise ScoreError(f"{source}: no tracks")
    if not score.chords:
        score.chords = [[Chord("C")]]
    for t in score.tracks:
        if not t.lines:
            raise ScoreError(f"{source}, line {t.line_no}: track '{t.role}' has no lines")
        score.notes(t)  # raises on any malformed pattern
    return score
