"""Songs, the menu music and the sound effects, rendered from the scores under sources/."""
import glob
import json
import os
import shutil
import tempfile

import numpy as np

from . import packs, paths, render, score, tables

LOCALS = os.path.join(paths.SOUNDS, "MusicSounds", "Locals")
MANIFEST = os.path.join(paths.SOUNDS, "MusicSounds", "songs.json")
TRACKS = 12          # a level has at most this many turns, each opening the next track
QUIETEST_DB = -18.0  # no track below this against its song's full mix, so every new track is heard


def pack_name(title):
    """The pack of a song is its music-list NAME lower-cased."""
    name = title.lower()
    if name != name.strip() or "/" in name or name in (".", ".."):
        raise ValueError(f"'{title}' cannot name a pack file")
    return name


def _parse(path):
    with open(path, encoding="utf-8") as fh:
        return score.parse(fh.read(), paths.rel(path))


def build(log=print):
    sf2 = render.soundfont()
    for folder in (LOCALS, os.path.join(paths.SOUNDS, "SFX"), os.path.join(paths.SOUNDS, "MusicsBG"), paths.PACKS):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    written = []
    manifest = []
    index = []
    for sid, title, path in tables.songs():
        s = _parse(path)
        if len(s.tracks) != TRACKS:
            raise ValueError(f"{title}: {len(s.tracks)} tracks; songs have {TRACKS} so a level's every turn opens one")
        tracks = render.balance(render.render_loop_tracks(s, sf2), QUIETEST_DB)
        gain = render.level_factor(tracks)
        frames = len(tracks[0])
        with tempfile.TemporaryDirectory() as tmp:
            files = []
            for t, audio in zip(s.tracks, tracks):
                out = os.path.join(tmp, t.name + ".ogg")
                render.write_ogg(out, audio * gain, f"{title}/{t.name}", loop=True)
                files.append((t.name, t.name + ".ogg", out))
            local = sid in tables.LOCAL_SONG_IDS
            if local:
                folder = os.path.join(LOCALS, title)
                os.makedirs(folder)
                for _, f, out in files:
                    shutil.copyfile(out, os.path.join(folder, f))
                    written.append(os.path.join(folder, f))
            else:
                blobs = []
                for n, f, out in files:
                    with open(out, "rb") as fh:
                        blobs.append((n, f, fh.read()))
                pack_path = os.path.join(paths.PACKS, pack_name(title))
                index.append(packs.write_pack(pack_path, pack_name(title), blobs))
                written.append(pack_path)
        manifest.append({"id": sid, "name": title, "packaged": local,
                         "pack": None if local else pack_name(title), "tempo": s.tempo, "bars": s.bars,
                         "stepsPerBar": s.steps, "loopFrames": frames, "sampleRate": render.RATE,
                         "tracks": [t.name for t in s.tracks]})
        log(f"  song {sid:3d} {title}: {len(s.tracks)} tracks of {frames / render.RATE:.2f} s"
            f"{'' if local else ' -> pack ' + pack_name(title)}")
    # Packs that are not songs (the start-up warm-up pack): one clip each, named like the pack.
    for path in sorted(glob.glob(paths.source("packs", "*.score"))):
        s = _parse(path)
        name = pack_name(s.title)
        audio = render.render_cue(s, sf2)
        audio *= 0.5 / (float(np.max(np.abs(audio))) or 1.0)
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, name + ".ogg")
            render.write_ogg(out, audio, "pack/" + name)
            with open(out, "rb") as fh:
                blob = fh.read()
        index.append(packs.write_pack(os.path.join(paths.PACKS, name), name, [(name, name + ".ogg", blob)]))
        written.append(os.path.join(paths.PACKS, name))
    written.append(packs.write_index(paths.PACKS, index))

    with open(MANIFEST + ".tmp", "w", encoding="utf-8", newline="\n") as fh:
        json.dump({"songs": manifest}, fh, indent=1, ensure_ascii=False)
        fh.write("\n")
    os.replace(MANIFEST + ".tmp", MANIFEST)
    written.append(MANIFEST)

    for path in sorted(glob.glob(paths.source("music", "*.score"))):
        s = _parse(path)
        tracks = render.render_loop_tracks(s, sf2)
        mix = np.sum(tracks, axis=0)
        out = os.path.join(paths.SOUNDS, "MusicsBG", s.title + ".ogg")
        render.write_ogg(out, mix * render.level_factor([mix], target_rms=0.09), s.title, loop=True)
        written.append(out)
        log(f"  menu music {s.title}: {len(mix) / render.RATE:.2f} s")

    names = []
    for path in sorted(glob.glob(paths.source("sfx", "*.score"))):
        s = _parse(path)
        audio = render.render_cue(s, sf2)
        audio *= 0.8 / (float(np.max(np.abs(audio))) or 1.0)
        out = os.path.join(paths.SOUNDS, "SFX", s.title + ".ogg")
        render.write_ogg(out, audio, s.title)
        written.append(out)
        names.append(s.title)
    missing = set(tables.SFX_NAMES) - set(names)
    if missing:
        raise ValueError(f"effects without a score: {sorted(missing)}")
    log(f"  {len(names)} sound effects")
    return written
