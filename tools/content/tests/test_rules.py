"""The picture rules find the faults they are for, on small made-up content (numpy and PIL, no cairo)."""
import os
import sys
import tempfile
import unittest

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from vornelle_content import paths  # noqa: E402
from vornelle_content.pictures import rules  # noqa: E402


def disc(size, rgb, radius):
    y, x = np.mgrid[0:size, 0:size]
    inside = (x - size / 2 + 0.5) ** 2 + (y - size / 2 + 0.5) ** 2 <= radius ** 2
    out = np.zeros((size, size, 4))
    out[inside] = [*rgb, 255]
    return out


class Folder:
    """Points the rules at a temporary data folder for the time of a test."""

    def __init__(self, case):
        self.tmp = tempfile.TemporaryDirectory()
        root = self.tmp.name
        for name, value in (("DATAS", "Datas"), ("TEXTURES", "Textures")):
            old = getattr(paths, name)
            setattr(paths, name, os.path.join(root, value))
            case.addCleanup(setattr, paths, name, old)
            os.makedirs(getattr(paths, name))
        case.addCleanup(self.tmp.cleanup)

    def table(self, name, header, rows):
        with open(os.path.join(paths.DATAS, name), "w", encoding="utf-8") as fh:
            fh.write("\t".join(header) + "\n" + "".join("\t".join(map(str, r)) + "\n" for r in rows))

    def png(self, rel, rgba, mode="RGBA"):
        path = os.path.join(paths.TEXTURES, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        Image.fromarray(rgba.astype(np.uint8), "RGBA").convert(mode).save(path)


class RulesTest(unittest.TestCase):
    def test_the_dominant_colour_is_the_skins_hue_and_none_for_a_grey_skin(self):
        red = disc(64, (220, 40, 40), 28)
        red[20:26, 20:26, :3] = 255  # a highlight does not change the skin's colour
        _, hue = rules.dominant_colour(red)
        self.assertLess(rules.hue_distance(hue, 0), 8)
        self.assertIsNone(rules.dominant_colour(disc(64, (150, 152, 156), 28))[1])

    def test_skins_only_a_daily_reward_gives_and_shared_or_achievement_star_counts_are_found(self):
        f = Folder(self)
        header = ["ID", "NAME", "VIEW", "PIRCE", "ADS", "ID_ARCHIEVEMENT", "INDEX_DAILYREWARD", "OWNED_FROM_START"]
        prices = {2: 10, 3: 15, 4: 15}
        rows = [[1, "ball_1", "view_1", 0, "false", -1, 0, "true"]]
        rows += [[i, f"ball_{i}", f"view_{i}", p, "false", -1, 0, "false"] for i, p in prices.items()]
        rows += [[5, "ball_5", "view_5", 0, "false", -1, 3, "false"]]
        f.table("items_shop.txt", header, rows)
        f.table("achivement_config.txt", ["ID", "NAME", "DESCRIPTION", "SKIN_ID_UNLOCK", "SPECIAL", "STAR_REQ",
                                          "WIN_WORLD", "WIN_WITHOUT_REVIVE"], [[0, "a", "stars", 1, 0, 10, 0, 0]])
        problems = rules.skins_reachable()
        self.assertTrue(any("skin 5" in p and "daily" in p for p in problems), problems)
        self.assertTrue(any("both cost 15" in p for p in problems), problems)
        self.assertTrue(any("skin 2 costs 10" in p for p in problems), problems)
        self.assertTrue(any("no star reward above 15" in p for p in problems), problems)

    def test_a_picture_that_reaches_its_edge_is_cut_and_grounds_may_fill_theirs(self):
        f = Folder(self)
        f.png("UI/kept.png", disc(64, (255, 255, 255), 27))
        f.png("UI/cut.png", disc(64, (255, 255, 255), 32))
        f.png("Backgrounds/bg_world_01.png", np.full((32, 18, 4), 200.0), mode="RGB")
        problems = rules.margins()
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("UI/cut.png is cut at its top, bottom, left, right edge", problems[0])

    def test_backgrounds_of_one_palette_look_alike_and_must_fill_the_phone(self):
        f = Folder(self)
        ground = np.zeros((1920, 1080, 4))
        ground[..., 3] = 255
        ground[..., 2] = np.linspace(40, 120, 1920)[:, None]
        f.png("Backgrounds/bg_world_01.png", ground, mode="RGB")
        ground[..., 1] += 4
        f.png("Backgrounds/bg_world_02.png", ground, mode="RGB")
        problems = rules.backgrounds()
        self.assertTrue(any("worlds 1 and 2 look alike" in p for p in problems), problems)
        self.assertTrue(any("covers 10.8x19.2 units" in p for p in problems), problems)


if __name__ == "__main__":
    unittest.main()
