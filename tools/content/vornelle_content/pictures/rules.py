"""What a player would fault in the built pictures, skins and beat templates, measured on the committed files.

Each rule returns a list of problems (empty when it holds). `check()` runs them all; tools/content/check.py
calls it in CI. Needs numpy and PIL (Debian's python3-numpy and python3-pil), not cairo: it reads the files
the game reads and renders nothing. The builder uses `dominant_colour` too, so the colours it writes into the
beat templates come from the same measure the check applies.
"""
import colorsys
import glob
import json
import os

import numpy as np
from PIL import Image

from .. import paths

TOTAL_STARS = 200             # one star per level
AUTO_SKIN, RATE_SKIN = 10, 32  # the auto beats' look and the rating gift, gained in their own ways
BEATS = os.path.join(paths.RESOURCES, "Prefabs", "Players", "PlayerBalls")
WORLD_COUNT = 20
BACKGROUND_SIZE = (1080, 1920)
BACKGROUND_WORLD_SIZE = (3.6, 6.4)  # units before the level's own scale; the layouts are made for it
BEAT_MIN_PIXELS = 128
BEAT_WORLD_WIDTH = 0.5

MAX_STAR_GAP = 20           # stars between one star reward and the next, over the whole 0..200 range
TURN_LIMIT = 8.0            # mean difference (of 255) between a turning sprite and itself turned by 90 degrees
COLOUR_HUE_LIMIT = 20.0     # degrees between a skin's dominant hue and its trail, particles and worm
AUTO_HUE_LIMIT = 40.0       # a player skin this close in hue to the auto beat ...
AUTO_OUTLINE_LIMIT = 0.75   # ... must not share this much of its outline (intersection over union)
LINE_CONTRAST = 3.0         # an unused line against every world background
LIT_OVER_HIDDEN = 1.8       # a lit line against an unused one
MARGIN_PIXELS = 2           # rows and columns at each edge that stay clear ...
MARGIN_ALPHA = 16           # ... (alpha at most this, of 255)
BACKGROUND_DISTANCE = 8.0   # mean colour difference (of 255) of any two world backgrounds at 54x96 (look-alikes: 3-4)
GREY_SATURATION = 0.18      # below this mean saturation a skin has no hue of its own


# -- measures ---------------------------------------------------------------------------------------------
def load_rgba(path):
    with Image.open(path) as im:
        return np.asarray(im.convert("RGBA"), dtype=np.float64)


def relative_luminance(rgb):
    """WCAG relative luminance of sRGB values in 0..1 (last axis r, g, b)."""
    c = np.asarray(rgb, dtype=np.float64)
    lin = np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    return lin[..., 0] * 0.2126 + lin[..., 1] * 0.7152 + lin[..., 2] * 0.0722


def contrast(l1, l2):
    hi, lo = max(l1, l2), min(l1, l2)
    return (hi + 0.05) / (lo + 0.05)


def hue_distance(a, b):
    d = abs(a - b) % 360.0
    return min(d, 360.0 - d)


def parse_colour(text):
    v = text.lstrip("#")
    rgb = tuple(int(v[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
    alpha = int(v[6:8], 16) / 255.0 if len(v) >= 8 else 1.0
    return rgb, alpha


def dominant_colour(rgba):
    """The colour a player names a skin by: the most common hue among its clearly visible, coloured pixels
    (weighted by saturation and brightness, 10-degree bins smoothed over their neighbours), as the mean colour
    of the pixels of that hue. A skin without a hue of its own (silver, pearl) gives its mean colour and
    `None` for the hue. Returns ((r, g, b) in 0..1, hue in degrees or None)."""
    px = rgba.reshape(-1, 4)
    px = px[px[:, 3] > 160][:, :3] / 255.0
    if len(px) == 0:
        return (1.0, 1.0, 1.0), None
    hsv = np.array([colorsys.rgb_to_hsv(*p) for p in px])
    weight = hsv[:, 1] * hsv[:, 2]
    if float(np.average(hsv[:, 1], weights=np.maximum(hsv[:, 2], 1e-6))) < GREY_SATURATION:
        return tuple(px.mean(axis=0)), None
    bins = (hsv[:, 0] * 36).astype(int) % 36
    hist = np.bincount(bins, weights=weight, minlength=36)
    smooth = hist + 0.5 * (np.roll(hist, 1) + np.roll(hist, -1))
    peak = int(np.argmax(smooth))
    near = np.isin(bins, [(peak - 1) % 36, peak, (peak + 1) % 36]) & (weight > 0.15)
    chosen = px[near] if near.any() else px
    colour = tuple(np.average(chosen, axis=0, weights=weight[near] if near.any() else None))
    return colour, colorsys.rgb_to_hsv(*colour)[0] * 360.0


def silhouette(rgba, size=96):
    im = Image.fromarray(rgba.astype(np.uint8), "RGBA").resize((size, size), Image.BILINEAR)
    return np.asarray(im, dtype=np.float64)[..., 3] > 127


def outline_overlap(a, b):
    """Intersection over union of two silhouettes, at the best of four quarter turns of `b` (a picture that
    does not turn may still sit at any angle relative to another)."""
    best = 0.0
    for k in range(4):
        r = np.rot90(b, k)
        union = np.logical_or(a, r).sum()
        best = max(best, float(np.logical_and(a, r).sum() / union) if union else 0.0)
    return best


# -- inputs ----------------------------------------------------------------------------------------------
def _table(name):
    with open(os.path.join(paths.DATAS, name), encoding="utf-8") as fh:
        lines = [l.rstrip("\r\n") for l in fh if l.strip()]
    header = lines[0].split("\t")
    return [dict(zip(header, l.split("\t"))) for l in lines[1:]]


def _texture(resource):
    return os.path.join(paths.RESOURCES, resource + ".png")


def _sidecar(png):
    side = png[:-4] + ".sprite.json"
    if not os.path.exists(side):
        return {}
    with open(side, encoding="utf-8") as fh:
        return json.load(fh)


def beat_templates():
    """id -> the template's BallController fields, its picture and the colours of its trail, particles, worm."""
    out = {}
    for path in sorted(glob.glob(os.path.join(BEATS, "Ball_*.json"))):
        with open(path, encoding="utf-8") as fh:
            prefab = json.load(fh)
        fields = next(c["fields"] for c in prefab["components"] if c["type"] == "BallController")
        colours, sprite = {}, None

        def walk(node, trail):
            nonlocal sprite
            for c in node.get("components", []):
                f = c.get("fields", {})
                if c["type"] == "SpriteRenderer" and node.get("name") == "Avatar":
                    sprite = f.get("sprite")
                for key in ("color", "startColor"):
                    if c["type"] in ("TrailRenderer", "ParticleSystem", "LineRenderer") and key in f:
                        colours["/".join(trail + [node["name"]])] = f[key]
            for child in node.get("children", []):
                walk(child, trail + ([node["name"]] if trail or node is not prefab else []))
        walk(prefab, [])
        out[int(fields["id"])] = {"fields": fields, "sprite": sprite, "colours": colours,
                                  "file": paths.rel(path)}
    return out


# -- rules -----------------------------------------------------------------------------------------------
def skins_reachable():
    """Every skin can be gained by something the game grants: from the start, stars within the 200 a player
    can earn, a video, an achievement whose goal can be met, or (skin 32) rating. The star rewards (skin prices
    and star achievements) are distinct and spread over the whole range."""
    problems = []
    achievements = {int(a["ID"]): a for a in _table("achivement_config.txt")}
    star_goals = [int(a["STAR_REQ"]) for a in achievements.values() if int(a["STAR_REQ"]) > 0]
    prices = []
    for row in _table("items_shop.txt"):
        sid = int(row["ID"])
        if sid in (AUTO_SKIN, RATE_SKIN):
            continue
        price, ach = int(row["PIRCE"]), int(row["ID_ARCHIEVEMENT"])
        ways = []
        if row["OWNED_FROM_START"] == "true":
            ways.append("start")
        if 0 < price <= TOTAL_STARS:
            ways.append("stars")
            prices.append((price, sid))
        if row["ADS"] == "true":
            ways.append("video")
        if ach >= 0 and ach in achievements and _achievement_reachable(achievements[ach]):
            ways.append("achievement")
        if not ways:
            daily = int(row["INDEX_DAILYREWARD"])
            why = f"only by the daily reward (day {daily}), which the game never grants" if daily else "by nothing"
            problems.append(f"skin {sid} is gained {why}")
    seen = {}
    for price, sid in prices:
        if price in seen:
            problems.append(f"skins {seen[price]} and {sid} both cost {price} stars")
        seen.setdefault(price, sid)
        if price in star_goals:
            problems.append(f"skin {sid} costs {price} stars, the goal of a star achievement")
    steps = sorted({0} | {p for p, _ in prices} | set(star_goals))
    if steps[-1] < TOTAL_STARS - MAX_STAR_GAP:
        problems.append(f"no star reward above {steps[-1]} of {TOTAL_STARS} stars")
    for lo, hi in zip(steps, steps[1:]):
        if hi - lo > MAX_STAR_GAP:
            problems.append(f"no star reward between {lo} and {hi} stars")
    return problems


def _achievement_reachable(a):
    kind = a["DESCRIPTION"]
    if kind == "share":
        return True
    if kind == "stars":
        return 0 < int(a["STAR_REQ"]) <= TOTAL_STARS
    if kind == "world":
        n, w = (int(x) for x in a["WIN_WORLD"].split(","))
        return 0 < n <= 10 and 1 <= w <= WORLD_COUNT
    if kind == "row":
        return 0 < int(a["WIN_WITHOUT_REVIVE"]) <= TOTAL_STARS
    return False


def beat_sprites(templates=None):
    """Each beat template shows its skin's own sprite, drawn at 128 px or more for its 0.5 units."""
    problems = []
    templates = templates or beat_templates()
    shop = {int(r["ID"]): r["NAME"] for r in _table("items_shop.txt")}
    for sid, name in shop.items():
        if sid not in templates:
            problems.append(f"skin {sid} has no beat template")
            continue
        expected = f"Textures/Characters/{name}"
        if templates[sid]["sprite"] != expected:
            problems.append(f"{templates[sid]['file']} shows {templates[sid]['sprite']}, not {expected}")
    for png in sorted(glob.glob(os.path.join(paths.TEXTURES, "Characters", "*.png"))):
        with Image.open(png) as im:
            w, _ = im.size
        ppu = _sidecar(png).get("pixelsPerUnit", 100)
        if w < BEAT_MIN_PIXELS:
            problems.append(f"{paths.rel(png)} is {w} px wide, under {BEAT_MIN_PIXELS}")
        if abs(w / ppu - BEAT_WORLD_WIDTH) > 1e-6:
            problems.append(f"{paths.rel(png)} is {w / ppu:g} units wide, not {BEAT_WORLD_WIDTH}")
    return problems


def turning_art(templates=None):
    """A beat whose picture turns with its line must look the same at every angle."""
    problems = []
    for sid, t in sorted((templates or beat_templates()).items()):
        if not t["fields"].get("autoRotate"):
            continue
        rgba = load_rgba(_texture(t["sprite"]))
        diff = float(np.abs(np.rot90(rgba) - rgba).mean())
        if diff >= TURN_LIMIT:
            problems.append(f"skin {sid} turns with its line but has an up: turned by 90 degrees it differs "
                            f"by {diff:.1f}/255 on average")
    return problems


def skin_colours(templates=None):
    """Trails, particles and the worm take the colour of their own skin."""
    problems = []
    for sid, t in sorted((templates or beat_templates()).items()):
        colour, hue = dominant_colour(load_rgba(_texture(t["sprite"])))
        for part, text in sorted(t["colours"].items()):
            rgb, _ = parse_colour(text)
            h, s, _v = colorsys.rgb_to_hsv(*rgb)
            if hue is None:
                if s > 0.35:
                    problems.append(f"skin {sid} has no hue of its own, but its {part} is {text}")
            elif s < 0.2 or hue_distance(h * 360, hue) > COLOUR_HUE_LIMIT:
                problems.append(f"skin {sid} ({_hex(colour)}, hue {hue:.0f}) has its {part} {text} "
                                f"(hue {h * 360:.0f})")
    return problems


def auto_beat_apart(templates=None):
    """No player skin shares both the auto beat's hue and its outline."""
    templates = templates or beat_templates()
    if AUTO_SKIN not in templates:
        return [f"no beat template for the auto beat (skin {AUTO_SKIN})"]
    auto = load_rgba(_texture(templates[AUTO_SKIN]["sprite"]))
    _, auto_hue = dominant_colour(auto)
    auto_shape = silhouette(auto)
    problems = []
    for sid, t in sorted(templates.items()):
        if sid == AUTO_SKIN:
            continue
        rgba = load_rgba(_texture(t["sprite"]))
        _, hue = dominant_colour(rgba)
        if hue is None or auto_hue is None or hue_distance(hue, auto_hue) > AUTO_HUE_LIMIT:
            continue
        overlap = outline_overlap(auto_shape, silhouette(rgba))
        if overlap > AUTO_OUTLINE_LIMIT:
            problems.append(f"skin {sid} reads as the auto beat: hue {hue:.0f} against {auto_hue:.0f} and "
                            f"{overlap:.0%} of its outline shared")
    return problems


def _material(name):
    with open(os.path.join(paths.MATERIALS, name + ".json"), encoding="utf-8") as fh:
        return parse_colour(json.load(fh)["color"])


def line_contrast():
    """An unused line stands out from every world background by 3:1 or more (at the background's brightest
    1%), and a lit line stands out from an unused one."""
    problems = []
    hide_rgb, hide_alpha = _material("line_hide")
    show_rgb, show_alpha = _material("line_show")
    lit = None
    for world in range(1, WORLD_COUNT + 1):
        png = os.path.join(paths.TEXTURES, "Backgrounds", f"bg_world_{world:02d}.png")
        if not os.path.exists(png):
            problems.append(f"world {world} has no background")
            continue
        px = load_rgba(png)[..., :3].reshape(-1, 3) / 255.0
        lum = relative_luminance(px)
        bright = px[np.argsort(lum)[int(len(lum) * 0.99)]]
        hidden = hide_alpha * np.array(hide_rgb) + (1 - hide_alpha) * bright
        shown = show_alpha * np.array(show_rgb) + (1 - show_alpha) * bright
        c = contrast(float(relative_luminance(hidden)), float(relative_luminance(bright)))
        if c < LINE_CONTRAST:
            problems.append(f"an unused line on world {world}'s background has {c:.2f}:1 contrast, "
                            f"under {LINE_CONTRAST}:1")
        lit = contrast(float(relative_luminance(shown)), float(relative_luminance(hidden)))
        if lit < LIT_OVER_HIDDEN or relative_luminance(shown) < relative_luminance(hidden):
            problems.append(f"a lit line on world {world} is only {lit:.2f}:1 brighter than an unused one")
    return problems


def margins():
    """Every picture but the full-bleed backgrounds keeps a clear margin: nothing drawn is cut at its edge."""
    problems = []
    for png in sorted(glob.glob(os.path.join(paths.TEXTURES, "**", "*.png"), recursive=True)):
        rel = os.path.relpath(png, paths.TEXTURES).replace(os.sep, "/")
        if rel.startswith("Backgrounds/") and "glow" not in rel:
            continue
        a = load_rgba(png)[..., 3]
        m = MARGIN_PIXELS
        ring = np.concatenate([a[:m].ravel(), a[-m:].ravel(), a[:, :m].ravel(), a[:, -m:].ravel()])
        if ring.max() > MARGIN_ALPHA:
            edges = [name for name, part in (("top", a[:m]), ("bottom", a[-m:]), ("left", a[:, :m]),
                                              ("right", a[:, -m:])) if part.max() > MARGIN_ALPHA]
            problems.append(f"{rel} is cut at its {', '.join(edges)} edge")
    return problems


def backgrounds():
    """Twenty world backgrounds drawn for a 1080x1920 screen, keeping the world size the layouts are made
    for, and no two alike."""
    problems = []
    thumbs = {}
    for world in range(1, WORLD_COUNT + 1):
        png = os.path.join(paths.TEXTURES, "Backgrounds", f"bg_world_{world:02d}.png")
        if not os.path.exists(png):
            continue
        with Image.open(png) as im:
            size = im.size
            thumbs[world] = np.asarray(im.convert("RGB").resize((54, 96), Image.BOX), dtype=np.float64)
        if size != BACKGROUND_SIZE:
            problems.append(f"world {world}'s background is {size[0]}x{size[1]}, not "
                            f"{BACKGROUND_SIZE[0]}x{BACKGROUND_SIZE[1]}")
        ppu = _sidecar(png).get("pixelsPerUnit", 100)
        world_size = (size[0] / ppu, size[1] / ppu)
        if any(abs(a - b) > 1e-3 for a, b in zip(world_size, BACKGROUND_WORLD_SIZE)):
            problems.append(f"world {world}'s background covers {world_size[0]:g}x{world_size[1]:g} units, not "
                            f"{BACKGROUND_WORLD_SIZE[0]:g}x{BACKGROUND_WORLD_SIZE[1]:g}")
    worlds = sorted(thumbs)
    for i, a in enumerate(worlds):
        for b in worlds[i + 1:]:
            d = float(np.abs(thumbs[a] - thumbs[b]).mean())
            if d < BACKGROUND_DISTANCE:
                problems.append(f"the backgrounds of worlds {a} and {b} look alike (they differ by {d:.1f}/255)")
    return problems


def _hex(rgb):
    return "#" + "".join(f"{round(c * 255):02X}" for c in rgb)


RULES = [skins_reachable, beat_sprites, turning_art, skin_colours, auto_beat_apart, line_contrast, margins,
         backgrounds]
ON_TEMPLATES = {beat_sprites, turning_art, skin_colours, auto_beat_apart}  # read the beat templates once


def check():
    problems = []
    templates = beat_templates()
    for rule in RULES:
        try:
            found = rule(templates) if rule in ON_TEMPLATES else rule()
        except (OSError, ValueError, KeyError, StopIteration) as e:
            found = [f"could not be measured ({e})"]
        problems += [f"{rule.__name__}: {p}" for p in found]
    return problems
