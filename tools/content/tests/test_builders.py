"""Tests of the builders' own logic (standard library only, so CI runs them without the rendering tools)."""
import hashlib
import io
import json
import os
import sys
import tarfile
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from vornelle_content import packs, score  # noqa: E402

HEADER = "title T\ntempo 120\nbars 2\nchords C | Am\n"


class ScoreTest(unittest.TestCase):
    def test_patterns_follow_the_chords_and_holds_extend_notes(self):
        s = score.parse(HEADER + "track bass program=33 octave=2 gate=1\n  bass R---5...3.......\n")
        notes = s.notes(s.tracks[0])
        # bar 1 over C: C2 held 4 steps, G2, E2; bar 2 over Am: A2, E3, C3
        self.assertEqual([(n[0], n[1], n[2]) for n in notes],
                         [(0, 4, 36), (4, 1, 43), (8, 1, 40), (16, 4, 45), (20, 1, 52), (24, 1, 48)])

    def test_a_sharp_is_a_note_and_not_a_comment(self):
        s = score.parse(HEADER + "track lead # the tune\n  notes F#4:16 | r:16\n")
        self.assertEqual([n[2] for n in s.notes(s.tracks[0])], [66])

    def test_a_pattern_line_ending_in_a_bar_line_goes_on(self):
        s = score.parse(HEADER + "track lead\n  notes C5:16 |\n        D5:16\n")
        self.assertEqual([n[2] for n in s.notes(s.tracks[0])], [72, 74])

    def test_voicings_stay_near_the_track_octave(self):
        s = score.parse(HEADER + "track keys octave=4\n  comp x...............\n")
        for chord in ("C", "Am", "F#m7", "Bb", "Ebmaj7"):
            pitches = s.voicing(s.tracks[0], score.Chord(chord))
            self.assertTrue(all(55 <= p <= 79 for p in pitches), (chord, pitches))
            self.assertEqual(sorted(p % 12 for p in pitches),
                             sorted(set(t for t in score.Chord(chord).tones()[:4])), chord)

    def test_malformed_scores_name_what_is_wrong(self):
        cases = [
            ("track k kit\n  kick x...\n", "has 4 steps, not 16"),
            ("track l\n  notes C5:8 D5:4 | r:16\n", "lasts 12 steps"),
            ("track l\n  notes C5:16 | D5:16 | E5:16\n", "does not divide"),
            ("track k kit\n  cowbel x...............\n", "unknown drum"),
            ("track b\n  bass R..Q............\n", "bass steps are"),
            ("track l\n  notes H5:16\n", "not a note name"),
            ("track l wobble=3\n  notes C5:16\n", "unknown track option"),
            ("track l\n", "has no lines"),
        ]
        for body, expected in cases:
            with self.assertRaises(score.ScoreError, msg=body) as caught:
                score.parse(HEADER + body)
            self.assertIn(expected, str(caught.exception), body)
        with self.assertRaises(score.ScoreError):
            score.parse("title T\nchords C | Hm\ntrack l\n  notes C5:16\n")

    def test_every_track_of_a_loop_has_a_whole_number_of_samples(self):
        s = score.parse(HEADER + "track l\n  notes C5:16\n")
        self.assertEqual(s.loop_samples(48000), 192000)
        s.tempo = 110  # 2 bars are 209454.54... samples: the loop would drift
        with self.assertRaises(score.ScoreError):
            s.loop_samples(48000)


class PackTest(unittest.TestCase):
    def test_packs_list_every_file_and_are_reproducible(self):
        tracks = [("1_pulse", "1_pulse.ogg", b"pulse bytes"), ("2_bass", "2_bass.ogg", b"bass")]
        with tempfile.TemporaryDirectory() as tmp:
            a, b = os.path.join(tmp, "a"), os.path.join(tmp, "b")
            entry = packs.write_pack(a, "song", tracks)
            packs.write_pack(b, "song", tracks)
            with open(a, "rb") as fa, open(b, "rb") as fb:
                data = fa.read()
                self.assertEqual(data, fb.read())
            self.assertEqual(entry["sha256"], hashlib.sha256(data).hexdigest())
            with tarfile.open(a) as tar:
                names = tar.getnames()
                manifest = json.load(tar.extractfile("manifest.json"))
                self.assertEqual(names[0], "manifest.json")
                for f in manifest["files"]:
                    body = tar.extractfile(f["file"]).read()
                    self.assertEqual(f["size"], len(body))
                    self.assertEqual(f["sha256"], hashlib.sha256(body).hexdigest())
            self.assertEqual([f["name"] for f in manifest["files"]], ["1_pulse", "2_bass"])


if __name__ == "__main__":
    unittest.main()
