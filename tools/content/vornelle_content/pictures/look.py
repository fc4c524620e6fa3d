"""The shared look: colours, palettes and the drawing helpers every picture uses."""
import colorsys
import math
import os

import cairo
import numpy as np

# Screen colours: a deep night-blue ground with bright, friendly accents.
INK = (0.055, 0.071, 0.149)       # darkest background
NIGHT = (0.090, 0.118, 0.235)     # panels
DUSK = (0.157, 0.196, 0.361)      # raised panels
WHITE = (1.0, 1.0, 1.0)
TEXT_DIM = (0.62, 0.68, 0.85)
CYAN = (0.310, 0.765, 0.969)
MAGENTA = (1.0, 0.333, 0.576)
GOLD = (1.0, 0.784, 0.235)
GREEN = (0.353, 0.851, 0.545)
RED = (1.0, 0.361, 0.361)
VIOLET = (0.608, 0.455, 1.0)

# Skin palettes: light, base, dark.
PALETTES = {
    "cyan": ("#B3ECFF", "#29B6F6", "#01579B"),
    "magenta": ("#FFC1E3", "#EC407A", "#880E4F"),
    "lime": ("#F0FFB3", "#9CCC65", "#33691E"),
    "gold": ("#FFF3B0", "#FFC107", "#B26A00"),
    "rose": ("#FFD6DE", "#FF6F91", "#A3124A"),
    "violet": ("#E5D4FF", "#9C6BFF", "#4A148C"),
    "onyx": ("#8A93A8", "#37404F", "#0E1119"),
    "crimson": ("#FFB3B3", "#E53935", "#7F0000"),
    "coral": ("#FFD9C7", "#FF8A65", "#BF360C"),
    "sky": ("#D6F1FF", "#64B5F6", "#0D47A1"),
    "amber": ("#FFE0B2", "#FF9800", "#A34700"),
    "silver": ("#FFFFFF", "#B0BEC5", "#455A64"),
    "teal": ("#B2FFF3", "#26C6DA", "#00606B"),
    "indigo": ("#C5CAFF", "#5C6BC0", "#1A237E"),
    "mint": ("#D4FFE9", "#4DD69A", "#00663A"),
    "pearl": ("#FFFFFF", "#ECE8F5", "#8C84A8"),
    "rainbow": ("#FFFFFF", "#FF6F91", "#5C2A9D"),
}
RAINBOW = ["#FF5252", "#FF9800", "#FFEB3B", "#66BB6A", "#29B6F6", "#7E57C2"]


def rgb(value):
    if isinstance(value, tuple):
        return value
    v = value.lstrip("#")
    return tuple(int(v[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    a, b = rgb(a), rgb(b)
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def hsv(h, s, v):
    return colorsys.hsv_to_rgb(h % 1.0, s, v)


def palette(name):
    light, base, dark = PALETTES[name]
    return rgb(light), rgb(base), rgb(dark)


def surface(w, h):
    return cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))


def save(surf, path, opaque=False):
    """Writes the picture as PNG. An opaque picture (a full-screen ground) drops its alpha channel and is
    written by PIL with the best of its filters, which keeps a 1080x1920 gradient small."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    if opaque:
        from PIL import Image
        w, h = surf.get_width(), surf.get_height()
        bgra = np.frombuffer(surf.get_data(), dtype=np.uint8).reshape(h, surf.get_stride() // 4, 4)[:, :w]
        Image.fromarray(np.ascontiguousarray(bgra[..., 2::-1]), "RGB").save(tmp, "PNG", optimize=True)
    else:
        surf.write_to_png(tmp)
    os.replace(tmp, path)
    return path


def ink_box(surf):
    """(x0, y0, x1, y1) of every pixel with any ink, or None for an empty picture."""
    w, h = surf.get_width(), surf.get_height()
    surf.flush()
    alpha = np.frombuffer(surf.get_data(), dtype=np.uint8).reshape(h, surf.get_stride() // 4, 4)[:, :w, 3]
    ys, xs = np.nonzero(alpha)
    if len(xs) == 0:
        return None
    return xs.min(), ys.min(), xs.max() + 1, ys.max() + 1


def fitted(draw, w, h, margin, grow):
    """`draw(ctx, w, h)` scaled about the picture's centre so that its ink ends `margin` pixels inside every
    edge: shrunk when it would reach the margin, and (with `grow`) enlarged when it stops short, which gives
    every skin the same size whatever its drawing's reach."""
    probe = surface(2 * w, 2 * h)
    ctx = cairo.Context(probe)
    ctx.translate(w / 2, h / 2)
    draw(ctx, w, h)
    box = ink_box(probe)
    if box is None:
        return draw
    x0, y0, x1, y1 = box
    reach_x = max(w - x0, x1 - w, 1)  # from the centre, in the probe at (w, h)
    reach_y = max(h - y0, y1 - h, 1)
    scale = min((w / 2 - margin) / reach_x, (h / 2 - margin) / reach_y)
    if scale >= 1 and not grow:
        return draw

    def scaled(ctx, w_, h_):
        ctx.translate(w / 2, h / 2)
        ctx.scale(scale, scale)
        ctx.translate(-w / 2, -h / 2)
        draw(ctx, w_, h_)
    return scaled


def source(ctx, colour, alpha=1.0):
    r, g, b = rgb(colour)
    ctx.set_source_rgba(r, g, b, alpha)


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def polygon(ctx, points):
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def star_points(cx, cy, outer, inner, n=5, rotation=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = rotation + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def radial(ctx, cx, cy, r, stops):
    g = cairo.RadialGradient(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r * 1.05)
    for offset, colour, alpha in stops:
        g.add_color_stop_rgba(offset, *rgb(colour), alpha)
    return g


def shaded(ctx, path, cx, cy, r, pal, outline=True):
    """Fills the current shape builder `path()` with the skin shading: a soft ball lit from the upper left,
    a dark rim and a glossy highlight. Every skin and icon uses it, which keeps one look."""
    light, base, dark = pal
    path()
    ctx.set_source(radial(ctx, cx, cy, r, [(0, light, 1), (0.45, base, 1), (1, dark, 1)]))
    ctx.fill_preserve()
    if outline:
        source(ctx, mix(dark, (0, 0, 0), 0.35), 0.9)
        ctx.set_line_width(max(1.0, r * 0.07))
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke()
    else:
        ctx.new_path()
    gloss(ctx, path, cx, cy, r)


def gloss(ctx, path, cx, cy, r):
    ctx.save()
    path()
    ctx.clip()
    ctx.new_path()
    ctx.save()
    ctx.translate(cx - r * 0.22, cy - r * 0.48)
    ctx.scale(r * 0.62, r * 0.34)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    g = cairo.LinearGradient(0, cy - r * 0.85, 0, cy - r * 0.1)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.75)
    g.add_color_stop_rgba(1, 1, 1, 1, 0.0)
    ctx.set_source(g)
    ctx.fill()
    ctx.restore()


def drop_shadow(ctx, path, dy, alpha=0.35):
    ctx.save()
    ctx.translate(0, dy)
    path()
    ctx.set_source_rgba(0, 0, 0, alpha)
    ctx.fill()
    ctx.restore()


def glow(ctx, cx, cy, r, colour, alpha=0.6):
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    c = rgb(colour)
    g.add_color_stop_rgba(0, *c, alpha)
    g.add_color_stop_rgba(0.55, *c, alpha * 0.35)
    g.add_color_stop_rgba(1, *c, 0)
    ctx.set_source(g)
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.fill()


def text(ctx, s, cx, cy, size, colour=WHITE, bold=True, family="Noto Sans", alpha=1.0):
    """Centred text; used only for the logo and titles drawn into pictures."""
    ctx.select_font_face(family, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    ext = ctx.text_extents(s)
    ctx.move_to(cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing)
    source(ctx, colour, alpha)
    ctx.show_text(s)
