"""Renders scores with FluidSynth and a General MIDI soundfont, and encodes Ogg Vorbis with oggenc."""
import hashlib
import os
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


def render_loop_tracks(score, sf2):
    """One seamless loop per track, all exactly score.loop_samples() frames.

    Each track is played twice in a row and the second pass is kept: its start already holds the ring-out
    of the first pass, which is what the clip's start sounds like when it repeats, so the loop has no seam.
    """
    length = score.loop_samples(RATE)
    out = []
    for track in score.tracks:
        audio = fluidsynth_render(_track_midi(score, track, loops=2, tail_steps=score.steps), sf2)
        if len(audio) < 2 * length:
            audio = np.vstack([audio, np.zeros((2 * length - len(audio), 2))])
        out.append(audio[length:2 * length].copy())
    assert all(len(a) == length for a in out)
    return out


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
    fade = min(len(mix), int(0.08 * RATE))
    mix[len(mix) - fade:] *= np.linspace(1.0, 0.0, fade)[:, None]
    return mix


def level_factor(tracks, target_rms=0.12, peak=0.9):
    """One gain for all tracks of a song: the full mix reaches the target loudness without clipping."""
    mix = np.sum(tracks, axis=0)
    rms = float(np.sqrt(np.mean(mix ** 2))) or 1.0
    top = float(np.max(np.abs(mix))) or 1.0
    return min(target_rms / rms, peak / top)


def write_ogg(path, audio, serial_key):
    """Encodes stereo float audio; the stream serial comes from `serial_key`, so output is reproducible."""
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
