"""The beat templates (Prefabs/Players/PlayerBalls/Ball_<id>.json): one per skin, showing the skin's sprite,
with its trail, particles and worm in the skin's own colour. No skin turns with its line: every skin is lit
from the upper left and some have a face, so each keeps its up."""
import colorsys
import os

from .. import paths

FOLDER = os.path.join(paths.RESOURCES, "Prefabs", "Players", "PlayerBalls")


def effect_colour(rgb, hue):
    """The skin's dominant colour made bright enough to read as a trail on the night ground; a skin without
    a hue of its own gets a soft light grey of its own tint."""
    h, s, v = colorsys.rgb_to_hsv(*rgb)
    if hue is None:
        s, v = min(s, 0.12), max(v, 0.86)
    else:
        s, v = min(max(s, 0.45), 0.8), max(v, 0.92)
    return "#" + "".join(f"{round(c * 255):02X}" for c in colorsys.hsv_to_rgb(h, s, v))


def _line(width, world, colour):
    return {"type": "LineRenderer", "fields": {"startWidth": width, "useWorldSpace": world, "color": colour}}


def template(skin_id, sprite, colour, auto):
    """The prefab of one beat: the beat moves (BallController) as a trigger body, shows its sprite and draws
    its trail, particles and worm in `colour`."""
    ease = {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0},
                     {"time": 1, "value": 1, "inTangent": 0, "outTangent": 0}]}
    return {
        "name": f"Ball_{skin_id}",
        "tag": "Obstacle" if auto else "Player",
        "components": [
            {"type": "BallController", "fields": {
                "id": skin_id, "autoRotate": False, "mainRenderer": "Worm/Main", "mainShowRenderer": "Worm/Show",
                "headRenderer": "Worm/Head", "trailRenderer": "Trail", "curve": ease}},
            {"type": "Rigidbody2D", "fields": {"bodyType": "kinematic", "gravityScale": 1}},
            {"type": "CircleCollider2D", "fields": {"radius": 0.25, "isTrigger": True}},
            {"type": "BallColistion", "fields": {"controller": "."}},
        ],
        "children": [
            {"name": "Avatar", "components": [{"type": "SpriteRenderer",
                                                "fields": {"color": "#FFFFFF", "sprite": sprite}}]},
            {"name": "Trail", "components": [{"type": "TrailRenderer", "enabled": False,
                                               "fields": {"time": 0.3, "startWidth": 0.2, "color": colour}}]},
            {"name": "FX", "components": [{"type": "ParticleSystem", "fields": {
                "rateOverTime": 10, "startLifetime": 0.3, "startColor": colour}}]},
            {"name": "Worm", "children": [
                {"name": "Main", "components": [_line(0.02, True, colour)]},
                {"name": "Show", "components": [_line(0.2, True, colour)]},
                {"name": "Head", "components": [_line(0.2, False, colour)]},
            ]},
            {"name": "Decoration"},
        ],
    }
