"""Writes every picture and material of the game. Folders below data/Resources:

    Textures/Shop/ball_<id>         a skin's in-game picture (shop NAME), 128 px
    Textures/Preview_Skin/view_<id> a skin's preview with its glow (shop VIEW), 192 px
    Textures/Characters/ball_<id>   the beat sprite for play: 128 px, 0.5 units wide (sidecar .sprite.json)
    Textures/Masks/<name>           the line highlight masks, drawn for unit shapes (see MASKS)
    Textures/IconLevels/<n>         level icons 1..200
    Textures/Backgrounds/           the level backgrounds of each world (1080x1920) and the menu backgrounds
    Textures/Markers/               spawn-point markers
    Textures/Board/                 the next-beat board item pictures
    Textures/UI/<screen>/           buttons, badges, frames, switches, bars, level items, logo, effects
    Materials/<name>.json           line and worm materials
    Prefabs/Players/PlayerBalls/    the beat template of each skin (beats.py), coloured from its sprite
"""
import json
import math
import os
import shutil

import cairo

from .. import paths, tables
from . import backgrounds, beats, glyphs, look, rules, skins
from .look import CYAN, DUSK, GOLD, GREEN, INK, MAGENTA, NIGHT, RED, VIOLET, WHITE

TAU = 2 * math.pi
MARGIN = 4  # px of clear edge around every picture but the full-bleed grounds
# A beat is 0.5 units wide; its sprite is drawn at 256 px per unit, twice the size it shows at on a phone.
BEAT_PIXELS, BEAT_PPU = 128, 256
# World backgrounds fill a 1080x1920 screen and keep the 3.6x6.4 units the level layouts are made for.
BACKGROUND_W, BACKGROUND_H, BACKGROUND_PPU = 1080, 1920, 300
PICTURE_FOLDERS = ["Shop", "Preview_Skin", "Characters", "Masks", "IconLevels", "Backgrounds", "Markers", "Board",
                   "UI"]

# Mask name -> (shape, pixels per unit). Each mask is a soft-filled shape drawn for a line of unit size:
# circle/ellipse: a disc of radius 1 (the ellipse is made by the game's mask scale); square: half-size 1;
# rhombus: half-diagonals 1; triangle: an upward equilateral triangle of circumradius 0.5 (the game scales it
# by 2 and lifts it 0.45). The pictures are 256 px, 128 px per unit.
MASKS = {"shape_circle_mask": "circle", "shape_ellipse_mask": "circle", "shape_square_mask": "square",
         "triangle_mask": "triangle", "shape_rhombus_mask": "rhombus", "shape_mask": "circle"}

# Twenty worlds: a hue and an emblem each (the level icons and the world backgrounds follow them).
WORLD_MOTIFS = ["note", "star", "drop", "leaf", "moon", "sun", "snowflake", "bolt", "heart", "flower", "gem",
                "planet", "swirl", "hex", "crystal", "galaxy", "clover", "fireball", "ring", "medal"]
WORLD_PALETTES = ["cyan", "gold", "sky", "mint", "indigo", "amber", "teal", "violet", "rose", "coral", "magenta",
                  "sky", "indigo", "teal", "cyan", "violet", "lime", "crimson", "gold", "amber"]


class Writer:
    def __init__(self):
        self.written = []

    def png(self, folder, name, w, h, draw, fit="shrink", margin=MARGIN, opaque=False):
        """Draws one picture. `fit` keeps its ink `margin` px inside the edges: "shrink" scales a drawing
        down only when it reaches the margin, "grow" also scales it up to fill the box (skins), None draws it
        as it is (full-bleed grounds, masks drawn to a unit size)."""
        if fit:
            draw = look.fitted(draw, w, h, margin, grow=(fit == "grow"))
        surf = look.surface(w, h)
        ctx = cairo.Context(surf)
        draw(ctx, w, h)
        path = os.path.join(paths.TEXTURES, folder, name + ".png")
        self.written.append(look.save(surf, path, opaque=opaque))
        return path

    def json(self, path, value):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path + ".tmp", "w", encoding="utf-8", newline="\n") as fh:
            json.dump(value, fh, indent=1)
            fh.write("\n")
        os.replace(path + ".tmp", path)
        self.written.append(path)


# -- skins ------------------------------------------------------------------------------------------------
def build_skins(out):
    for s in tables.skins():
        motif, pal = s["MOTIF"], s["PALETTE"]
        skin = lambda c, w, h, motif=motif, pal=pal: skins.draw(c, motif, pal, w / 2, h / 2, w * 0.45)
        out.png("Shop", s["NAME"], 128, 128, skin, fit="grow")
        sprite = out.png("Characters", s["NAME"], BEAT_PIXELS, BEAT_PIXELS, skin, fit="grow")
        out.json(os.path.join(paths.TEXTURES, "Characters", s["NAME"] + ".sprite.json"), {"pixelsPerUnit": BEAT_PPU})
        colour, hue = rules.dominant_colour(rules.load_rgba(sprite))
        out.json(os.path.join(beats.FOLDER, f"Ball_{s['ID']}.json"),
                 beats.template(s["ID"], f"Textures/Characters/{s['NAME']}", beats.effect_colour(colour, hue),
                                s["kind"] == "auto"))

        def view(c, w, h, skin=skin, pal=pal):
            look.glow(c, w / 2, h / 2, w * 0.5, look.palette(pal)[1], 0.55)
            look.fitted(skin, w, h, w * 0.16, grow=True)(c, w, h)
        out.png("Preview_Skin", s["VIEW"], 192, 192, view, fit=None)


# -- masks ------------------------------------------------------------------------------------------------
def _mask_path(ctx, shape, cx, cy, unit):
    ctx.new_path()
    if shape == "circle":
        ctx.arc(cx, cy, unit * 0.98, 0, TAU)
    elif shape == "square":
        look.rounded_rect(ctx, cx - unit * 0.98, cy - unit * 0.98, unit * 1.96, unit * 1.96, unit * 0.06)
    elif shape == "rhombus":
        look.polygon(ctx, [(cx, cy - unit * 0.98), (cx + unit * 0.98, cy), (cx, cy + unit * 0.98), (cx - unit * 0.98, cy)])
    elif shape == "triangle":
        r = unit * 0.5 * 0.98
        look.polygon(ctx, [(cx + r * math.cos(a), cy - r * math.sin(a))
                           for a in (math.pi / 2, math.pi / 2 + TAU / 3, math.pi / 2 + 2 * TAU / 3)])


def build_masks(out):
    for name, shape in MASKS.items():
        def draw(ctx, w, h, shape=shape):
            unit = w / 2
            _mask_path(ctx, shape, w / 2, h / 2, unit)
            g = cairo.RadialGradient(w / 2, h / 2, 0, w / 2, h / 2, unit)
            g.add_color_stop_rgba(0, 1, 1, 1, 0.10)
            g.add_color_stop_rgba(0.8, 1, 1, 1, 0.22)
            g.add_color_stop_rgba(1, 1, 1, 1, 0.45)
            ctx.set_source(g)
            ctx.fill()
        out.png("Masks", name, 256, 256, draw, fit=None)
        out.json(os.path.join(paths.TEXTURES, "Masks", name + ".sprite.json"), {"pixelsPerUnit": 128})


# -- level icons and backgrounds ------------------------------------------------------------------------
def build_levels(out):
    for level in range(1, tables.MAX_LEVEL + 1):
        world, index = (level - 1) // 10, (level - 1) % 10
        motif, pal = WORLD_MOTIFS[world], WORLD_PALETTES[world]

        def icon(ctx, w, h, motif=motif, pal=pal, index=index):
            cx, cy = w / 2, h / 2
            if index == 9:  # the world's last level: a golden crown ring
                look.glow(ctx, cx, cy, w * 0.5, GOLD, 0.7)
                for k in range(10):
                    a = k * TAU / 10 - math.pi / 2
                    ctx.arc(cx + w * 0.4 * math.cos(a), cy + w * 0.4 * math.sin(a), w * 0.035, 0, TAU)
                    look.source(ctx, GOLD)
                    ctx.fill()
            else:  # dots around the emblem count the level within its world
                for k in range(index + 1):
                    a = -math.pi / 2 + (k - index / 2) * 0.42
                    ctx.arc(cx + w * 0.42 * math.cos(a), cy + w * 0.42 * math.sin(a), w * 0.03, 0, TAU)
                    look.source(ctx, look.palette(pal)[0], 0.9)
                    ctx.fill()
            skins.draw(ctx, motif, pal, cx, cy + h * 0.03, w * 0.3)
        out.png("IconLevels", str(level), 80, 80, icon)

    for world in range(20):
        path = out.png("Backgrounds", f"bg_world_{world + 1:02d}", BACKGROUND_W, BACKGROUND_H,
                       lambda c, w, h, world=world: backgrounds.draw(c, w, h, world), fit=None, opaque=True)
        out.json(path[:-4] + ".sprite.json", {"pixelsPerUnit": BACKGROUND_PPU})

    def menu(ctx, w, h):
        g = cairo.LinearGradient(0, 0, 0, h)
        g.add_color_stop_rgb(0, *look.mix(VIOLET, INK, 0.78))
        g.add_color_stop_rgb(0.5, *NIGHT)
        g.add_color_stop_rgb(1, *INK)
        ctx.set_source(g)
        ctx.paint()
        look.glow(ctx, w * 0.2, h * 0.15, w * 0.5, CYAN, 0.15)
        look.glow(ctx, w * 0.85, h * 0.35, w * 0.45, MAGENTA, 0.12)
    out.png("Backgrounds", "bg_menu", 384, 700, menu, fit=None)
    out.png("Backgrounds", "bg_menu_glow", 256, 256, lambda c, w, h: look.glow(c, w / 2, h / 2, w / 2, CYAN, 0.5))

    def top(ctx, w, h):
        g = cairo.LinearGradient(0, 0, 0, h)
        g.add_color_stop_rgba(0, *NIGHT, 1)
        g.add_color_stop_rgba(1, *NIGHT, 0)
        ctx.set_source(g)
        ctx.paint()
    out.png("Backgrounds", "bg_menu_top", 64, 256, top, fit=None)
    out.png("Backgrounds", "bg_dim", 8, 8, lambda c, w, h: (c.set_source_rgba(0, 0, 0, 0.65), c.paint()), fit=None)


# -- markers and the board ------------------------------------------------------------------------------
def _ring(ctx, cx, cy, r, colour, width, alpha=1.0):
    ctx.new_path()
    ctx.arc(cx, cy, r, 0, TAU)
    look.source(ctx, colour, alpha)
    ctx.set_line_width(width)
    ctx.stroke()


def build_markers(out):
    def point(colour, lit):
        def draw(ctx, w, h):
            if lit:
                look.glow(ctx, w / 2, h / 2, w / 2, colour, 0.8)
            _ring(ctx, w / 2, h / 2, w * 0.3, colour, w * 0.08, 1.0 if lit else 0.6)
            ctx.arc(w / 2, h / 2, w * 0.12, 0, TAU)
            look.source(ctx, WHITE if lit else colour, 1.0 if lit else 0.6)
            ctx.fill()
        return draw
    out.png("Markers", "marker_point", 64, 64, point(look.TEXT_DIM, False))
    out.png("Markers", "marker_point_next", 64, 64, point(CYAN, True))
    out.png("Markers", "marker_point_auto", 64, 64, point(RED, True))

    def beat(fill, alpha):
        def draw(ctx, w, h):
            ctx.arc(w / 2, h / 2, w * 0.36, 0, TAU)
            look.source(ctx, fill, alpha)
            ctx.fill()
        return draw
    out.png("Board", "beat_off", 64, 64, beat(look.TEXT_DIM, 0.35))

    def on(ctx, w, h):
        look.glow(ctx, w / 2, h / 2, w / 2, CYAN, 0.7)
        skins.draw(ctx, "orb", "cyan", w / 2, h / 2, w * 0.36)
    out.png("Board", "beat_on", 64, 64, on)
    out.png("Board", "beat_outline", 64, 64, lambda c, w, h: _ring(c, w / 2, h / 2, w * 0.42, WHITE, w * 0.07))

    def select(ctx, w, h):
        look.polygon(ctx, [(w * 0.2, h * 0.25), (w * 0.8, h * 0.25), (w * 0.5, h * 0.75)])
        look.source(ctx, GOLD)
        ctx.fill()
    out.png("Board", "beat_select_next", 32, 32, select)


# -- screens ----------------------------------------------------------------------------------------------
def _button_fill(ctx, path, colour, h):
    look.drop_shadow(ctx, path, h * 0.05, 0.45)
    path()
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgb(0, *look.mix(colour, WHITE, 0.25))
    g.add_color_stop_rgb(1, *look.mix(colour, INK, 0.25))
    ctx.set_source(g)
    ctx.fill_preserve()
    look.source(ctx, look.mix(colour, WHITE, 0.5), 0.8)
    ctx.set_line_width(max(2.0, h * 0.03))
    ctx.stroke()


def round_button(colour, glyph, glyph_scale=0.5):
    def draw(ctx, w, h):
        r = w * 0.44
        path = lambda: (ctx.new_path(), ctx.arc(w / 2, h * 0.46, r, 0, TAU))
        _button_fill(ctx, path, colour, h)
        look.gloss(ctx, path, w / 2, h * 0.46, r)
        glyphs.draw(ctx, glyph, w / 2, h * 0.46, w * glyph_scale)
    return draw


def wide_button(colour):
    def draw(ctx, w, h):
        path = lambda: (ctx.new_path(), look.rounded_rect(ctx, 4, 4, w - 8, h * 0.9 - 4, h * 0.4))
        _button_fill(ctx, path, colour, h)
    return draw


def panel(colour, radius, border, alpha=1.0):
    def draw(ctx, w, h):
        look.rounded_rect(ctx, 3, 3, w - 6, h - 6, radius)
        g = cairo.LinearGradient(0, 0, 0, h)
        g.add_color_stop_rgba(0, *look.mix(colour, WHITE, 0.06), alpha)
        g.add_color_stop_rgba(1, *look.mix(colour, INK, 0.3), alpha)
        ctx.set_source(g)
        ctx.fill_preserve()
        look.source(ctx, border, 0.9)
        ctx.set_line_width(3)
        ctx.stroke()
    return draw


def outline(colour, radius, width=6):
    def draw(ctx, w, h):
        look.rounded_rect(ctx, width, width, w - 2 * width, h - 2 * width, radius)
        look.source(ctx, colour)
        ctx.set_line_width(width)
        ctx.stroke()
    return draw


def badge(colour, glyph, size=0.62):
    def draw(ctx, w, h):
        path = lambda: (ctx.new_path(), look.rounded_rect(ctx, 3, 3, w - 6, h - 6, w * 0.28))
        path()
        look.source(ctx, colour)
        ctx.fill_preserve()
        look.source(ctx, WHITE, 0.9)
        ctx.set_line_width(3)
        ctx.stroke()
        glyphs.draw(ctx, glyph, w / 2, h / 2, w * size)
    return draw


def icon(glyph, colour=WHITE, size=0.8):
    return lambda ctx, w, h: glyphs.draw(ctx, glyph, w / 2, h / 2, w * size, colour)


def star_icon(filled):
    def draw(ctx, w, h):
        pts = look.star_points(w / 2, h / 2 + h * 0.03, w * 0.46, w * 0.2)
        if filled:
            look.shaded(ctx, lambda: (ctx.new_path(), look.polygon(ctx, pts)), w / 2, h / 2, w * 0.46,
                        look.palette("gold"))
        else:
            look.polygon(ctx, pts)
            look.source(ctx, WHITE, 0.18)
            ctx.fill_preserve()
            look.source(ctx, WHITE, 0.45)
            ctx.set_line_width(w * 0.05)
            ctx.stroke()
    return draw


def switch(on):
    """A wordless switch: the knob sits right when on, left when off; the game writes the localised word
    on the free side."""
    def draw(ctx, w, h):
        look.rounded_rect(ctx, 4, 4, w - 8, h - 8, (h - 8) / 2)
        look.source(ctx, GREEN if on else DUSK)
        ctx.fill_preserve()
        look.source(ctx, WHITE, 0.5)
        ctx.set_line_width(3)
        ctx.stroke()
        r = (h - 8) / 2 - 5
        kx = w - 4 - 5 - r if on else 4 + 5 + r
        path = lambda: (ctx.new_path(), ctx.arc(kx, h / 2, r, 0, TAU))
        look.drop_shadow(ctx, path, h * 0.03, 0.3)
        look.shaded(ctx, path, kx, h / 2, r, look.palette("pearl"))
    return draw


def knob(ctx, w, h):
    path = lambda: (ctx.new_path(), ctx.arc(w / 2, h / 2, w * 0.42, 0, TAU))
    look.drop_shadow(ctx, path, h * 0.04, 0.35)
    look.shaded(ctx, path, w / 2, h / 2, w * 0.42, look.palette("pearl"))


def bar(colour, alpha):
    def draw(ctx, w, h):
        look.rounded_rect(ctx, 2, 2, w - 4, h - 4, (h - 4) / 2)
        look.source(ctx, colour, alpha)
        ctx.fill()
    return draw


def level_item(colour, locked, special):
    def draw(ctx, w, h):
        r = w * 0.24 if not special else w * 0.5
        path = lambda: (ctx.new_path(), look.rounded_rect(ctx, 6, 6, w - 12, h - 12, r) if not special
                        else ctx.arc(w / 2, h / 2, w / 2 - 6, 0, TAU))
        look.drop_shadow(ctx, path, 4, 0.4)
        path()
        g = cairo.LinearGradient(0, 0, 0, h)
        g.add_color_stop_rgb(0, *look.mix(colour, WHITE, 0.15))
        g.add_color_stop_rgb(1, *look.mix(colour, INK, 0.45))
        ctx.set_source(g)
        ctx.fill_preserve()
        look.source(ctx, GOLD if special and not locked else look.mix(colour, WHITE, 0.45), 0.9)
        ctx.set_line_width(4)
        ctx.stroke()
    return draw


def level_outline(special):
    def draw(ctx, w, h):
        if special:
            ctx.arc(w / 2, h / 2, w / 2 - 5, 0, TAU)
        else:
            look.rounded_rect(ctx, 4, 4, w - 8, h - 8, w * 0.26)
        look.source(ctx, WHITE)
        ctx.set_line_width(6)
        ctx.stroke()
    return draw


def logo(ctx, w, h):
    # three arcs rise over the name like a sound wave; the glow is an ellipse that ends inside the picture
    ctx.save()
    ctx.translate(w / 2, h * 0.55)
    ctx.scale(1, h / w)
    look.glow(ctx, 0, 0, w * 0.46, CYAN, 0.25)
    ctx.restore()
    cy = h * 0.8
    for k, (colour, r) in enumerate(((CYAN, 0.3), (MAGENTA, 0.245), (GOLD, 0.19))):
        ctx.new_path()
        ctx.arc(w / 2, cy, w * r, math.pi * (1.08 + 0.1 * k), math.pi * (1.92 - 0.1 * k))
        look.source(ctx, colour, 0.9)
        ctx.set_line_width(h * 0.035)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.stroke()
    look.text(ctx, "VORNELLE", w / 2 + 3, h * 0.64 + 4, h * 0.26, INK, alpha=0.6)
    look.text(ctx, "VORNELLE", w / 2, h * 0.64, h * 0.26, WHITE)
    skins.draw(ctx, "orb", "cyan", w * 0.5, h * 0.22, h * 0.075)


def spark(ctx, w, h):
    look.glow(ctx, w / 2, h / 2, w / 2, WHITE, 0.9)
    look.polygon(ctx, look.star_points(w / 2, h / 2, w * 0.48, w * 0.08, n=4, rotation=0))
    look.source(ctx, WHITE)
    ctx.fill()


def confetti(colour, shape):
    def draw(ctx, w, h):
        if shape == 0:
            look.rounded_rect(ctx, w * 0.2, h * 0.35, w * 0.6, h * 0.3, 3)
        elif shape == 1:
            ctx.arc(w / 2, h / 2, w * 0.3, 0, TAU)
        else:
            look.polygon(ctx, look.star_points(w / 2, h / 2, w * 0.45, w * 0.2))
        look.source(ctx, colour)
        ctx.fill()
    return draw


def photo_frame(ctx, w, h):
    look.rounded_rect(ctx, 8, 8, w - 16, h - 16, 24)
    look.source(ctx, WHITE)
    ctx.set_line_width(14)
    ctx.stroke()
    for x, y in ((22, 22), (w - 22, 22), (22, h - 22), (w - 22, h - 22)):
        ctx.arc(x, y, 10, 0, TAU)
        look.source(ctx, GOLD)
        ctx.fill()


def title_banner(colour):
    def draw(ctx, w, h):
        look.polygon(ctx, [(0, h * 0.2), (w * 0.1, h * 0.5), (0, h * 0.8), (w * 0.16, h * 0.8), (w * 0.16, h * 0.2)])
        look.polygon(ctx, [(w, h * 0.2), (w * 0.9, h * 0.5), (w, h * 0.8), (w * 0.84, h * 0.8), (w * 0.84, h * 0.2)])
        look.source(ctx, look.mix(colour, INK, 0.35))
        ctx.fill()
        look.rounded_rect(ctx, w * 0.08, 4, w * 0.84, h * 0.8, 18)
        g = cairo.LinearGradient(0, 0, 0, h)
        g.add_color_stop_rgb(0, *look.mix(colour, WHITE, 0.2))
        g.add_color_stop_rgb(1, *look.mix(colour, INK, 0.2))
        ctx.set_source(g)
        ctx.fill()
    return draw


def done_stamp(ctx, w, h):
    ctx.arc(w / 2, h / 2, w * 0.42, 0, TAU)
    look.source(ctx, GREEN)
    ctx.fill_preserve()
    look.source(ctx, WHITE, 0.9)
    ctx.set_line_width(w * 0.05)
    ctx.stroke()
    glyphs.draw(ctx, "check", w / 2, h / 2, w * 0.55)


UI = {
    # folder: [(name, width, height, drawer)]
    "Common": [
        ("btn_back", 112, 112, round_button(DUSK, "back")),
        ("btn_close", 96, 96, round_button(DUSK, "close", 0.42)),
        ("btn_home", 128, 128, round_button(DUSK, "home")),
        ("btn_retry", 128, 128, round_button(VIOLET, "retry")),
        ("btn_next", 128, 128, round_button(GREEN, "chevron_right")),
        ("btn_prev", 96, 96, round_button(DUSK, "chevron_left", 0.42)),
        ("btn_next_small", 96, 96, round_button(DUSK, "chevron_right", 0.42)),
        ("btn_pause", 112, 112, round_button(DUSK, "pause", 0.42)),
        ("btn_wide_green", 320, 110, wide_button(GREEN)),
        ("btn_wide_cyan", 320, 110, wide_button(CYAN)),
        ("btn_wide_gold", 320, 110, wide_button(GOLD)),
        ("btn_wide_magenta", 320, 110, wide_button(MAGENTA)),
        ("btn_wide_grey", 320, 110, wide_button(DUSK)),
        ("frame_popup", 480, 560, panel(NIGHT, 40, look.mix(CYAN, WHITE, 0.3))),
        ("frame_panel", 256, 256, panel(DUSK, 28, look.mix(DUSK, WHITE, 0.25))),
        ("icon_star", 64, 64, star_icon(True)),
        ("icon_star_empty", 64, 64, star_icon(False)),
        ("icon_lock", 64, 64, icon("lock", WHITE, 0.8)),
        ("icon_video", 64, 64, badge(RED, "video")),
        ("icon_check", 64, 64, icon("check", GREEN, 0.8)),
        ("icon_spinner", 96, 96, icon("spinner", WHITE, 0.9)),
        ("icon_download", 96, 96, icon("download", WHITE, 0.8)),
        ("switch_on", 160, 72, switch(True)),
        ("switch_off", 160, 72, switch(False)),
        ("switch_knob", 72, 72, knob),
        ("bar_bg", 256, 32, bar(INK, 0.8)),
        ("bar_fill", 256, 32, bar(CYAN, 1.0)),
        ("logo", 512, 256, logo),
    ],
    "MainMenu": [
        ("btn_play", 256, 256, round_button(GREEN, "play", 0.46)),
        ("btn_shop", 128, 128, round_button(GOLD, "shop")),
        ("btn_setting", 128, 128, round_button(VIOLET, "setting")),
        ("btn_achievement", 128, 128, round_button(MAGENTA, "trophy")),
        ("btn_leaderboard", 128, 128, round_button(CYAN, "leaderboard")),
        ("btn_show_main", 96, 96, round_button(DUSK, "chevron_left", 0.42)),
        ("level_bg_lock", 128, 128, level_item(DUSK, True, False)),
        ("level_bg_unlock", 128, 128, level_item(CYAN, False, False)),
        ("level_outline", 128, 128, level_outline(False)),
        ("level_special_bg_lock", 160, 160, level_item(DUSK, True, True)),
        ("level_special_bg_unlock", 160, 160, level_item(VIOLET, False, True)),
        ("level_special_outline", 160, 160, level_outline(True)),
        ("world_card", 512, 640, panel(NIGHT, 48, look.mix(VIOLET, WHITE, 0.2), 0.85)),
        ("page_dot", 32, 32, lambda c, w, h: (c.arc(w / 2, h / 2, w * 0.3, 0, TAU), look.source(c, WHITE, 0.3), c.fill())),
        ("page_dot_active", 32, 32, lambda c, w, h: (c.arc(w / 2, h / 2, w * 0.4, 0, TAU), look.source(c, CYAN), c.fill())),
    ],
    "Battle": [
        ("btn_hint", 140, 140, round_button(GOLD, "hint")),
        ("btn_shadow", 140, 140, round_button(VIOLET, "shadow")),
        ("btn_skip", 140, 140, round_button(CYAN, "skip")),
        ("btn_shop", 112, 112, round_button(GOLD, "shop", 0.46)),
        ("btn_home", 112, 112, round_button(DUSK, "home", 0.46)),
        ("btn_retry", 112, 112, round_button(DUSK, "retry", 0.46)),
        ("badge_refill", 56, 56, badge(RED, "video")),
        ("tooltip_arrow", 64, 64, icon("chevron_right", GOLD, 0.8)),
        ("tap_hand", 128, 128, lambda c, w, h: (look.glow(c, w / 2, h / 2, w / 2, WHITE, 0.35),
                                                _ring(c, w / 2, h / 2, w * 0.28, WHITE, w * 0.06))),
    ],
    "EndGame": [
        ("banner_win", 512, 128, title_banner(GREEN)),
        ("banner_lose", 512, 128, title_banner(RED)),
        ("frame_photo", 400, 560, photo_frame),
        ("fx_spark", 64, 64, spark),
        ("fx_confetti_1", 32, 32, confetti(MAGENTA, 0)),
        ("fx_confetti_2", 32, 32, confetti(GOLD, 1)),
        ("fx_confetti_3", 32, 32, confetti(CYAN, 2)),
        ("fx_confetti_4", 32, 32, confetti(GREEN, 0)),
        ("fx_drop", 48, 48, lambda c, w, h: skins.draw(c, "drop", "sky", w / 2, h / 2, w * 0.4)),
        ("btn_skip_level", 128, 128, round_button(CYAN, "skip")),
    ],
    "Shop": [
        ("frame_tile", 160, 160, panel(DUSK, 30, look.mix(DUSK, WHITE, 0.3))),
        ("frame_tile_select", 160, 160, outline(CYAN, 30, 8)),
        ("frame_tile_lock", 160, 160, panel(INK, 30, INK, 0.6)),
        ("frame_preview", 400, 400, lambda c, w, h: (panel(NIGHT, 60, look.mix(GOLD, WHITE, 0.3))(c, w, h),
                                                     look.glow(c, w / 2, h / 2, w * 0.45, GOLD, 0.25))),
        ("mark_lock", 56, 56, badge(DUSK, "lock")),
        ("mark_video", 56, 56, badge(RED, "video")),
        ("btn_watch", 320, 110, wide_button(MAGENTA)),
    ],
    "Achievements": [
        ("frame_item", 600, 160, panel(DUSK, 30, look.mix(DUSK, WHITE, 0.25))),
        ("frame_item_select", 600, 160, outline(MAGENTA, 30, 6)),
        ("btn_play", 180, 80, wide_button(GREEN)),
        ("btn_claim", 180, 80, wide_button(GOLD)),
        ("btn_share", 180, 80, wide_button(CYAN)),
        ("icon_flag", 64, 64, icon("flag", GOLD, 0.8)),
        ("icon_done", 96, 96, done_stamp),
        ("icon_share", 64, 64, icon("share", WHITE, 0.8)),
    ],
    "Setting": [
        ("icon_music", 80, 80, icon("music")), ("icon_sound", 80, 80, icon("sound")),
        ("icon_vibration", 80, 80, icon("vibration")), ("icon_notification", 80, 80, icon("notification")),
        ("icon_support", 80, 80, icon("mail")), ("icon_rate", 80, 80, icon("heart", MAGENTA)),
        ("icon_more_games", 80, 80, icon("grid")), ("icon_credits", 80, 80, icon("info")),
        ("icon_privacy", 80, 80, icon("shield")), ("icon_language", 80, 80, icon("globe")),
        ("cloud_on", 112, 112, round_button(CYAN, "cloud")), ("cloud_off", 112, 112, round_button(DUSK, "cloud")),
        ("social_on", 112, 112, round_button(CYAN, "people")), ("social_off", 112, 112, round_button(DUSK, "people")),
        ("login_on", 112, 112, round_button(GREEN, "gamepad")), ("login_off", 112, 112, round_button(DUSK, "gamepad")),
        ("frame_row", 600, 112, panel(DUSK, 24, look.mix(DUSK, WHITE, 0.2))),
    ],
    "Language": [
        ("frame_language", 520, 110, panel(DUSK, 28, look.mix(DUSK, WHITE, 0.2))),
        ("frame_language_select", 520, 110, outline(CYAN, 28, 6)),
        ("icon_selected", 64, 64, icon("check", CYAN, 0.8)),
    ],
    "Support": [
        ("icon_bug", 80, 80, icon("bug")), ("icon_lost", 80, 80, icon("box")), ("icon_crash", 80, 80, icon("crash")),
        ("icon_other", 80, 80, icon("question")),
    ],
}


def build_ui(out):
    for folder, items in UI.items():
        for name, w, h, draw in items:
            out.png(os.path.join("UI", folder), name, w, h, draw)


def build_materials(out):
    # The line renderer multiplies its own colour and width by these.
    materials = {
        "line_show": {"color": "#FFFFFFFF", "width": 1.0},
        # an unused line: at least 3:1 against every world background, and a lit line 2.7:1 above it
        "line_hide": {"color": "#8C9BD1FF", "width": 0.8},
        "worm_main_show_mat": {"color": "#FFFFFFFF", "width": 1.0},
        "worm_main_hide_mat": {"color": "#8C9BD188", "width": 1.0},
    }
    for name, value in materials.items():
        out.json(os.path.join(paths.MATERIALS, name + ".json"), value)


def build(log=print):
    for folder in PICTURE_FOLDERS:
        shutil.rmtree(os.path.join(paths.TEXTURES, folder), ignore_errors=True)
    shutil.rmtree(paths.MATERIALS, ignore_errors=True)
    shutil.rmtree(beats.FOLDER, ignore_errors=True)
    out = Writer()
    build_skins(out)
    build_masks(out)
    build_levels(out)
    build_markers(out)
    build_ui(out)
    build_materials(out)
    log(f"  {sum(1 for p in out.written if p.endswith('.png'))} pictures")
    return out.written
