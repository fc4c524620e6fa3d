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

from vornelle_content import packs, paths, score, stamp  # noqa: E402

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


class StampTest(unittest.TestCase):
    """The up-to-date check over a small fake repository."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        root = self.tmp.name
        self.saved = {k: getattr(paths, k) for k in ("ROOT", "TOOL", "STAMP", "DATAS", "OUTPUT_FOLDERS")}
        paths.ROOT = root
        paths.TOOL = os.path.join(root, "tools", "content")
        paths.STAMP = os.path.join(paths.TOOL, "content.stamp.json")
        paths.DATAS = os.path.join(root, "data", "Resources", "Datas")
        paths.OUTPUT_FOLDERS = [os.path.join(root, "data", "Resources", "Textures")]
        self.write("tools/content/build.py", "builder")
        self.write("tools/content/sources/tables/skins.tsv", "skins")
        self.write("data/Resources/Textures/Shop/ball_1.png", "picture")
        groups = {}
        for group in stamp.GROUPS:
            outputs = {}
            if group == "pictures":
                outputs["data/Resources/Textures/Shop/ball_1.png"] = stamp.sha256_file(
                    os.path.join(root, "data/Resources/Textures/Shop/ball_1.png"))
            groups[group] = {"inputs": stamp.inputs_digest(group), "outputs": outputs}
        stamp.save({"groups": groups})

    def tearDown(self):
        for k, v in self.saved.items():
            setattr(paths, k, v)
        self.tmp.cleanup()

    def write(self, rel, text):
        full = os.path.join(paths.ROOT, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as fh:
            fh.write(text)

    def test_a_fresh_build_passes(self):
        self.assertEqual(stamp.check(), [])

    def test_a_changed_source_makes_its_groups_stale(self):
        self.write("tools/content/sources/tables/skins.tsv", "skins, edited")
        problems = stamp.check()
        self.assertTrue(any(p.startswith("pictures: sources changed") for p in problems), problems)
        self.assertFalse(any(p.startswith("audio:") for p in problems), problems)

    def test_builder_code_counts_as_a_source_of_every_group(self):
        self.write("tools/content/build.py", "builder, edited")
        self.assertEqual(len(stamp.check()), len(stamp.GROUPS))

    def test_hand_edited_missing_and_stray_artefacts_are_reported(self):
        self.write("data/Resources/Textures/Shop/ball_1.png", "touched up")
        self.write("data/Resources/Textures/Shop/extra.png", "stray")
        problems = stamp.check()
        self.assertTrue(any("ball_1.png was changed by hand" in p for p in problems), problems)
        self.assertTrue(any("extra.png is not built" in p for p in problems), problems)
        os.remove(os.path.join(paths.ROOT, "data/Resources/Textures/Shop/ball_1.png"))
        self.assertTrue(any("ball_1.png is missing" in p for p in stamp.check()))

    def test_tests_and_caches_are_not_sources(self):
        self.write("tools/content/tests/test_x.py", "a test")
        self.write("tools/content/vornelle_content/__pycache__/x.pyc", "cache")
        self.assertEqual(stamp.check(), [])


if __name__ == "__main__":
    unittest.main()
