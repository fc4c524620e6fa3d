#!/usr/bin/env python3
"""Fills the holes in data/Resources with small, valid starter resources, so that the game starts with
everything its resource cache loads: effect clips, the packaged songs (as sets of equal-length looping beat
tracks), shape masks, line materials, skin pictures, level icons, beat templates, level item templates and a
few starter levels.

It only ever adds what is missing, and never into a folder the content builders (tools/content) have
delivered according to their stamp. Every file it writes is listed with its SHA-256 in placeholders.json next
to this script; on each run, a placeholder is removed again once the real content has landed beside it (a
file of the same name with another extension, or, for songs and levels, any other file in its folder). A
placeholder that was overwritten in place is left alone and dropped from the list.

Beat templates and level item templates are authored content, not placeholders: they are written once when
absent and never pruned.

Needs Python 3 and oggenc (vorbis-tools). Deterministic: the same inputs give the same files.

    tools/starter_resources/make_starter_resources.py [--data data/Resources] [--prune-only]
"""
import argparse
import hashlib
import json
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
MANIFEST = os.path.join(HERE, "placeholders.json")
RATE = 48000  # the mixer's rate: clips load without resampling, so equal lengths stay equal

AUDIO_EXT = (".wav", ".ogg")
PICTURE_EXT = (".png",)
JSON_EXT = (".json",)

EFFECTS = ["GAME_OVER", "GAME_WIN", "Select_Level", "Click_Button", "Back_Button", "Swipe_Up_Menu",
           "Swipe_Down_Menu", "Active_Hint", "Active_MagicBall", "Active_SkipMove", "Release_Beat", "Win", "Lose",
           "Reward"]
# Music id, name (also the folder), tempo, root note (MIDI), minor key.
SONGS = [(8, "Give Me a Try 1", 100, 55, False), (25, "Bright Future", 112, 60, False),
         (9, "Give Me a Try 2", 96, 57, True), (10, "I Know We Could", 104, 53, False),
         (11, "Im The Only One", 92, 52, True)]
TRACK_PARTS = ["kick", "hats", "bass", "chords", "lead", "pad"]
MASKS = ["shape_circle_mask", "shape_ellipse_mask", "shape_mask", "shape_square_mask", "triangle_mask",
         "shape_rhombus_mask"]
MATERIALS = {"line_show": {"color": "#FFFFFF", "width": 1.6},
             "line_hide": {"color": "#737388", "width": 1.0},
             "worm_main_show_mat": {"color": "#FFFFFF", "width": 1.0}}
LEVEL_ITEMS = ["Level_Item", "Level_Item_IP", "Level_Item_Spacial", "Level_Item_Spacial_IP"]
PALETTE = ["#4FC3F7", "#FF8A65", "#AED581", "#BA68C8", "#FFD54F", "#4DB6AC", "#F06292", "#7986CB", "#E57373",
           "#A1887F"]


# ---------------------------------------------------------------------------------------------------- files

CONTENT_STAMP = os.path.join(ROOT, "tools", "content", "content.stamp.json")


def built_folders(data_dir):
    """Resource folders (relative to data_dir) the content builders have delivered, from their stamp."""
    if not os.path.exists(CONTENT_STAMP):
        return set()
    with open(CONTENT_STAMP, encoding="utf-8") as fh:
        stamp = json.load(fh)
    out = set()
    for group in stamp.get("groups", {}).values():
        for path in group.get("outputs", {}):
            rel = os.path.relpath(os.path.join(ROOT, os.path.dirname(path)), data_dir).replace(os.sep, "/")
            if not rel.startswith(".."):
                out.add(rel)
    return out


class Writer:
    def __init__(self, data_dir):
        self.data = data_dir
        self.manifest = {}
        if os.path.exists(MANIFEST):
            with open(MANIFEST, encoding="utf-8") as fh:
                self.manifest = json.load(fh)
        self.written = []
        # Never write into a folder the content builders own once they have built it: a file missing there is
        # theirs to make (their build may be running right now), and anything else there fails their check.
        self.owned = built_folders(data_dir)

    def skip(self, rel):
        return os.path.dirname(rel) in self.owned

    def path(self, rel):
        return os.path.join(self.data, rel)

    def has(self, rel_stem, extensions):
        return any(os.path.isfile(self.path(rel_stem + e)) for e in extensions)

    def put(self, rel, data, placeholder=True):
        full = self.path(rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        tmp = full + ".tmp"
        with open(tmp, "wb") as fh:
            fh.write(data)
        os.replace(tmp, full)
        if placeholder:
            self.manifest[rel] = hashlib.sha256(data).hexdigest()
        self.written.append(rel)

    def save_manifest(self):
        tmp = MANIFEST + ".tmp"
        with open(tmp, "w", encoding="utf-8") as fh:
            json.dump(dict(sorted(self.manifest.items())), fh, indent=1, ensure_ascii=False)
            fh.write("\n")
        os.replace(tmp, MANIFEST)


def sha256_of(path):
    with open(path, "rb") as fh:
        return hashlib.sha256(fh.read()).hexdigest()


def prune(w):
    """Drops placeholders that real content has replaced."""
    removed = []
    for rel, digest in sorted(w.manifest.items()):
        full = w.path(rel)
        if not os.path.isfile(full) or sha256_of(full) != digest:
            del w.manifest[rel]  # gone, or overwritten by the real thing
            continue
        folder, name = os.path.split(rel)
        stem, ext = os.path.splitext(name)
        siblings = [f for f in os.listdir(w.path(folder)) if f != name and not f.endswith(".tmp")]
        kind = AUDIO_EXT if ext in AUDIO_EXT else (ext,)
        real = [f for f in siblings if os.path.join(folder, f) not in w.manifest]
        whole_folder = folder.startswith("Sounds/MusicSounds/Locals/") or folder.startswith("Prefabs/Levels")
        if whole_folder:
            replaced = any(os.path.splitext(f)[1] in kind for f in real)
        else:
            replaced = any(os.path.splitext(f)[0] == stem and os.path.splitext(f)[1] in kind for f in real)
        if replaced:
            os.remove(full)
            del w.manifest[rel]
            removed.append(rel)
    return removed


# ---------------------------------------------------------------------------------------------------- audio

def ogg_bytes(samples, serial):
    """Mono float samples -> Ogg Vorbis bytes (through a 16-bit WAV and oggenc)."""
    pcm = struct.pack("<%dh" % len(samples), *(max(-32767, min(32767, int(round(s * 32767)))) for s in samples))
    with tempfile.TemporaryDirectory() as tmp:
        wav_path = os.path.join(tmp, "in.wav")
        ogg_path = os.path.join(tmp, "out.ogg")
        with wave.open(wav_path, "wb") as wf:
            wf.setnchannels(1)
            wf.setsampwidth(2)
            wf.setframerate(RATE)
            wf.writeframes(pcm)
        subprocess.run(["oggenc", "-Q", "-q", "2", "-s", str(serial), "-o", ogg_path, wav_path], check=True)
        with open(ogg_path, "rb") as fh:
            return fh.read()


def freq(note):
    return 440.0 * 2 ** ((note - 69) / 12)


class Noise:
    """A small LCG, so the noise is the same on every machine."""
    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (1664525 * self.state + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def add_tone(buf, start, length, f, amp, attack=0.005, harmonics=(1.0,), decay=None):
    """A note of `length` seconds from `start`, its release inside the note so loops have no seam."""
    s0 = int(start * RATE)
    n = int(length * RATE)
    rel = min(n // 3, int(0.03 * RATE)) or 1
    att = max(1, int(attack * RATE))
    for i in range(n):
        if s0 + i >= len(buf):
            break
        t = i / RATE
        env = min(1.0, i / att) * min(1.0, (n - i) / rel)
        if decay:
            env *= math.exp(-t / decay)
        v = 0.0
        for h, a in enumerate(harmonics, start=1):
            v += a * math.sin(2 * math.pi * f * h * t)
        buf[s0 + i] += amp * env * v


def add_kick(buf, start, amp):
    s0 = int(start * RATE)
    n = int(0.22 * RATE)
    phase = 0.0
    for i in range(n):
        if s0 + i >= len(buf):
            break
        t = i / RATE
        f = 45 + 110 * math.exp(-t * 30)
        phase += 2 * math.pi * f / RATE
        buf[s0 + i] += amp * math.exp(-t * 14) * min(1.0, (n - i) / 200) * math.sin(phase)


def add_noise(buf, start, length, amp, noise, decay):
    s0 = int(start * RATE)
    n = int(length * RATE)
    last = 0.0
    for i in range(n):
        if s0 + i >= len(buf):
            break
        x = noise.next()
        hp = x - last  # a crude high-pass keeps it bright
        last = x
        buf[s0 + i] += amp * math.exp(-(i / RATE) / decay) * min(1.0, (n - i) / 100) * hp


def song_tracks(tempo, root, minor, seed):
    beat = 60.0 / tempo
    bars = 2
    length = int(round(bars * 4 * beat * RATE))
    third = 3 if minor else 4
    # Two-bar progression: I - VI (or i - VI in minor) ... as scale steps from the root.
    prog = [0, 9 if not minor else 8, 5, 7]
    scale = [0, 2, third, 5, 7, 8 if minor else 9, 10 if minor else 11]
    tracks = {p: [0.0] * length for p in TRACK_PARTS}
    noise = Noise(seed)
    for b in range(bars * 4):
        t = b * beat
        add_kick(tracks["kick"], t, 0.55)
        add_noise(tracks["hats"], t + beat / 2, beat / 2, 0.16, noise, 0.03)
        if b % 2 == 1:
            add_noise(tracks["hats"], t, beat / 2, 0.22, noise, 0.08)
    for half in range(bars * 2):
        chord_root = root + prog[half % len(prog)]
        t = half * 2 * beat
        for k in range(4):
            add_tone(tracks["bass"], t + k * beat / 2, beat / 2 * 0.9, freq(chord_root - 24), 0.32,
                     harmonics=(1.0, 0.45, 0.2))
        for k in range(4):
            for off in (0, third, 7):
                add_tone(tracks["chords"], t + k * beat / 2, beat * 0.4, freq(chord_root + off), 0.07,
                         harmonics=(1.0, 0.3), decay=0.25)
        for off in (0, third, 7, 12):
            add_tone(tracks["pad"], t, 2 * beat, freq(chord_root + off - 12), 0.05, attack=0.25,
                     harmonics=(1.0, 0.5, 0.25))
        melody = [scale[(half * 2 + k) % 7] for k in (0, 2, 4, 3, 1, 4, 2, 0)]
        for k, step in enumerate(melody):
            add_tone(tracks["lead"], t + k * beat / 4, beat / 4 * 0.9, freq(root + 12 + step), 0.16,
                     harmonics=(1.0, 0.25, 0.1), decay=0.3)
    return [tracks[p] for p in TRACK_PARTS]


def effect_samples(name, seed):
    noise = Noise(seed)
    spec = {
        "GAME_OVER": ([67, 64, 60], 0.22), "GAME_WIN": ([60, 64, 67, 72], 0.16),
        "Select_Level": ([76, 83], 0.07), "Click_Button": ([84], 0.05), "Back_Button": ([72], 0.06),
        "Active_Hint": ([79, 84, 88], 0.1), "Active_MagicBall": ([74, 81, 86], 0.1),
        "Active_SkipMove": ([71, 76, 83], 0.1), "Release_Beat": ([69], 0.16), "Win": ([60, 64, 67, 72, 76, 79, 84], 0.2),
        "Lose": ([64, 60, 57, 52], 0.24), "Reward": ([84, 88, 91, 96], 0.12),
    }
    if name in ("Swipe_Up_Menu", "Swipe_Down_Menu"):
        n = int(0.25 * RATE)
        out = [0.0] * n
        phase = 0.0
        for i in range(n):
            t = i / n
            f = 400 + (900 * t if name == "Swipe_Up_Menu" else 900 * (1 - t))
            phase += 2 * math.pi * f / RATE
            out[i] = 0.3 * math.sin(math.pi * t) * (0.6 * math.sin(phase) + 0.4 * noise.next() * 0.3)
        return out
    notes, step = spec[name]
    total = step * len(notes) + 0.35
    out = [0.0] * int(total * RATE)
    for k, note in enumerate(notes):
        add_tone(out, k * step, step + 0.3, freq(note), 0.35, harmonics=(1.0, 0.4, 0.15), decay=0.18)
    return out


# ---------------------------------------------------------------------------------------------------- pictures

def png_bytes(width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) in 0..255."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def rgb(hex_color):
    h = hex_color.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def shape_png(size, inside, color=(255, 255, 255), alpha=255):
    """`inside(u, v)` with u, v in -1..1 gives a signed distance (negative inside), in units of the half size."""
    edge = 1.5 / size

    def pixel(x, y):
        u = (x + 0.5) / size * 2 - 1
        v = 1 - (y + 0.5) / size * 2
        d = inside(u, v)
        a = max(0.0, min(1.0, 0.5 - d / edge))
        return (*color, int(round(alpha * a)))

    return png_bytes(size, size, pixel)


def circle(r=0.92):
    return lambda u, v: math.hypot(u, v) - r


def ellipse(u, v):
    return math.hypot(u, v * 1.6) - 0.92


def square(u, v):
    return max(abs(u), abs(v)) - 0.9


def rhombus(u, v):
    return (abs(u) + abs(v)) / math.sqrt(2) - 0.64


def triangle(u, v):
    # Upright equilateral triangle around the centre.
    k = math.sqrt(3)
    return max(-v - 0.5, (k * u + v) / 2 - 0.5, (-k * u + v) / 2 - 0.5) / 0.9


def ring(u, v):
    return abs(math.hypot(u, v) - 0.8) - 0.12


def level_icon(color):
    """A coloured badge; the real icons are drawn per level."""
    return shape_png(64, lambda u, v: max(abs(u), abs(v)) - 0.85, rgb(color))


# ---------------------------------------------------------------------------------------------------- tables

def read_table(data, name):
    path = os.path.join(data, "Datas", name + ".txt")
    rows = []
    if not os.path.exists(path):
        return rows
    with open(path, encoding="utf-8") as fh:
        lines = [l.rstrip("\r\n") for l in fh]
    header = lines[0].split("\t")
    for line in lines[1:]:
        if not line.strip() or line.startswith("//"):
            continue
        cells = line.split("\t")
        rows.append(dict(zip(header, cells + [""] * (len(header) - len(cells)))))
    return rows


def prefab_json(doc):
    return (json.dumps(doc, indent=1, ensure_ascii=False) + "\n").encode("utf-8")


def beat_template(src, skin_id, name, color, picture):
    doc = json.loads(json.dumps(src))
    doc["name"] = "Ball_%d" % skin_id
    doc["components"][0]["fields"]["id"] = skin_id

    def recolor(node):
        for comp in node.get("components", []):
            f = comp.get("fields", {})
            for key in ("color", "startColor"):
                if key in f:
                    f[key] = color
        for child in node.get("children", []):
            recolor(child)

    recolor(doc)
    for child in doc.get("children", []):
        if child.get("name") == "Avatar":
            child["components"][0]["fields"]["sprite"] = picture
            child["components"][0]["fields"]["color"] = "#FFFFFF"
    return doc


# ---------------------------------------------------------------------------------------------------- main

def fill(w):
    data = w.data
    shop = read_table(data, "items_shop")
    levels = read_table(data, "music_levels_config")

    for i, name in enumerate(EFFECTS):
        rel = "Sounds/SFX/" + name
        if not w.skip(rel) and not w.has(rel, AUDIO_EXT):
            w.put(rel + ".ogg", ogg_bytes(effect_samples(name, 100 + i), 1000 + i))

    for s, (music_id, name, tempo, root, minor) in enumerate(SONGS):
        folder = "Sounds/MusicSounds/Locals/" + name
        full = w.path(folder)
        if folder in w.owned or (os.path.isdir(full) and any(os.path.splitext(f)[1] in AUDIO_EXT
                                                             for f in os.listdir(full))):
            continue
        for k, samples in enumerate(song_tracks(tempo, root, minor, 7 * music_id)):
            w.put("%s/%02d_%s.ogg" % (folder, k + 1, TRACK_PARTS[k]), ogg_bytes(samples, 2000 + 10 * s + k))

    shapes = {"shape_circle_mask": circle(), "shape_ellipse_mask": ellipse, "shape_mask": ring,
              "shape_square_mask": square, "triangle_mask": triangle, "shape_rhombus_mask": rhombus}
    for name in MASKS:
        rel = "Textures/Masks/" + name
        if not w.skip(rel) and not w.has(rel, PICTURE_EXT):
            w.put(rel + ".png", shape_png(128, shapes[name], alpha=150))

    for name, material in MATERIALS.items():
        rel = "Materials/" + name
        if not w.skip(rel) and not w.has(rel, JSON_EXT):
            w.put(rel + ".json", (json.dumps(material) + "\n").encode())

    for row in shop:
        sid = int(row["ID"])
        color = rgb(PALETTE[sid % len(PALETTE)])
        pictures = [("Textures/Characters/" + row["NAME"], 50, circle(0.9)),
                    ("Textures/Shop/" + row["NAME"], 96, square),
                    ("Textures/Preview_Skin/" + row["VIEW"], 128, circle(0.8))]
        for rel, size, shape in pictures:
            if not w.skip(rel) and not w.has(rel, PICTURE_EXT):
                w.put(rel + ".png", shape_png(size, shape, color))

    for row in levels:
        rel = "Textures/IconLevels/" + row["ID_LEVEL"]
        if not w.skip(rel) and not w.has(rel, PICTURE_EXT):
            w.put(rel + ".png", level_icon(PALETTE[int(row["ID_LEVEL"]) % len(PALETTE)]))

    fixtures = os.path.join(ROOT, "tests", "fixtures")
    with open(os.path.join(fixtures, "beats", "ball_1.json"), encoding="utf-8") as fh:
        player_beat = json.load(fh)
    with open(os.path.join(fixtures, "beats", "ball_auto.json"), encoding="utf-8") as fh:
        auto_beat = json.load(fh)
    for row in shop:
        sid = int(row["ID"])
        rel = "Prefabs/Players/PlayerBalls/Ball_%d" % sid
        if w.has(rel, JSON_EXT):
            continue
        src = auto_beat if sid == 10 else player_beat
        color = "#E0E0E0" if sid == 10 else PALETTE[sid % len(PALETTE)]
        doc = beat_template(src, sid, row["NAME"], color, "Textures/Characters/" + row["NAME"])
        w.put(rel + ".json", prefab_json(doc), placeholder=False)

    for name in LEVEL_ITEMS:
        rel = "Prefabs/UIs/UIScreens/UIMainMenu/ScrollLevel/" + name
        if not w.has(rel, JSON_EXT):
            w.put(rel + ".json", prefab_json({"name": name}), placeholder=False)

    # A few starter levels (and hint layouts) for the level ids of the turns table, from the hand-made
    # fixture with three turns; the level generator replaces them.
    with open(os.path.join(fixtures, "levels", "mode_normal.json"), encoding="utf-8") as fh:
        level_src = json.load(fh)
    for folder, hint in (("Prefabs/Levels", False), ("Prefabs/Levels Hint", True)):
        full = w.path(folder)
        if os.path.isdir(full) and any(f.endswith(".json") and os.path.join(folder, f) not in w.manifest
                                       for f in os.listdir(full)):
            continue
        for row in levels:
            lid = int(row["ID_LEVEL"])
            rel = "%s/Level_%d" % (folder, lid)
            if w.has(rel, JSON_EXT):
                continue
            doc = {k: v for k, v in json.loads(json.dumps(level_src)).items()
                   if k in ("name", "tag", "layer", "active", "position", "rotation", "scale", "components",
                            "children")}
            doc["name"] = "Level_%d" % lid
            fields = doc["components"][0]["fields"]
            fields.update({"id": lid, "idWorld": (lid - 1) // 10, "musicID": int(row["ID_MUSIC"])})
            if hint:
                fields["isLevelHint"] = True
            w.put(rel + ".json", prefab_json(doc))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--data", default=os.path.join(ROOT, "data", "Resources"))
    ap.add_argument("--prune-only", action="store_true", help="only remove placeholders that were replaced")
    args = ap.parse_args()
    w = Writer(os.path.abspath(args.data))
    removed = prune(w)
    for rel in removed:
        print("removed placeholder", rel)
    if not args.prune_only:
        fill(w)
    w.save_manifest()
    for rel in w.written:
        print("wrote", rel)
    return 0


if __name__ == "__main__":
    sys.exit(main())
