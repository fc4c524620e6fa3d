"""The twenty world backgrounds, drawn at the phone's 1080x1920.

Each world has its own hue (spread round the colour wheel so that no two worlds are near in both hue and
pattern), a soft two-colour ground, a few large glows and one fine pattern of its own drawn at full size.
The grounds stay dark enough that an unused line (#8C9BD1) keeps 3:1 against their brightest parts.
"""
import colorsys
import math

import cairo

TAU = 2 * math.pi
# The hue of each world in degrees; consecutive worlds sit far apart on the wheel.
HUES = [250, 310, 175, 4, 345, 235, 285, 215, 200, 32, 140, 128, 262, 352, 190, 18, 168, 272, 155, 330]
# The hue (degrees from the world's own) its ground turns to and its third glow takes.
SECOND = [40, -60, 80, -40, 60]
PATTERNS = ["stars", "rings", "waves", "hexes", "bokeh", "rays", "grid", "hills", "ripples", "lattice"]


def _hsv(hue, s, v):
    # greens look brighter than other hues of the same value: they are kept a little darker
    green = max(0.0, math.cos(math.radians(hue - 125)))
    return colorsys.hsv_to_rgb((hue / 360.0) % 1.0, s, v * (1 - 0.2 * green * (v < 0.9)))


class _Rand:
    """A small fixed generator, so every build draws the same picture."""

    def __init__(self, seed):
        self.x = (seed * 2654435761 + 12345) & 0xFFFFFFFF

    def __call__(self):
        self.x = (self.x * 1103515245 + 12345) & 0x7FFFFFFF
        return self.x / 0x7FFFFFFF


def _ground(ctx, w, h, hue, world):
    """Worlds next to each other on the colour wheel run their grounds the opposite way (light at the top
    for one, at the bottom for the other), so that even near hues read as different places."""
    top = _hsv(hue, 0.8, 0.12)
    bottom = _hsv(hue + SECOND[world % len(SECOND)], 0.75, 0.29)
    if sorted(HUES).index(HUES[world]) % 2:
        top, bottom = bottom, top
    g = cairo.LinearGradient(0, 0, w * (0.25 if world % 3 == 0 else -0.1), h)
    g.add_color_stop_rgb(0, *top)
    g.add_color_stop_rgb(1, *bottom)
    ctx.set_source(g)
    ctx.paint()


def _glow(ctx, x, y, r, rgb, alpha):
    g = cairo.RadialGradient(x, y, 0, x, y, r)
    g.add_color_stop_rgba(0, *rgb, alpha)
    g.add_color_stop_rgba(0.5, *rgb, alpha * 0.4)
    g.add_color_stop_rgba(1, *rgb, 0)
    ctx.set_source(g)
    ctx.arc(x, y, r, 0, TAU)
    ctx.fill()


def _vignette(ctx, w, h):
    g = cairo.RadialGradient(w / 2, h * 0.45, h * 0.3, w / 2, h * 0.45, h * 0.75)
    g.add_color_stop_rgba(0, 0, 0, 0.02, 0)
    g.add_color_stop_rgba(1, 0, 0, 0.02, 0.45)
    ctx.set_source(g)
    ctx.paint()


def _pattern(ctx, w, h, name, hue, rnd):
    light = _hsv(hue, 0.35, 1.0)
    accent = _hsv(hue + 180, 0.4, 1.0)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    if name == "stars":
        for _ in range(260):
            x, y, s = rnd() * w, rnd() * h, rnd()
            ctx.arc(x, y, 1.2 + 2.6 * s * s, 0, TAU)
            ctx.set_source_rgba(*light, 0.18 + 0.35 * s)
            ctx.fill()
    elif name == "rings":
        cx, cy = w * (0.1 + 0.8 * rnd()), h * (0.15 + 0.2 * rnd())
        for k in range(1, 30):
            ctx.arc(cx, cy, k * 70, 0, TAU)
            ctx.set_source_rgba(*light, 0.09 if k % 4 else 0.16)
            ctx.set_line_width(3 if k % 4 else 5)
            ctx.stroke()
    elif name == "waves":
        for k in range(16):
            y0 = h * (k + 0.5) / 16
            amp, freq, phase = 30 + 30 * rnd(), 1.5 + rnd(), rnd() * TAU
            ctx.move_to(0, y0)
            for i in range(1, 109):
                x = w * i / 108
                ctx.line_to(x, y0 + amp * math.sin(phase + freq * TAU * x / w))
            ctx.set_source_rgba(*light, 0.1)
            ctx.set_line_width(4)
            ctx.stroke()
    elif name == "hexes":
        size = 64
        for j in range(int(h / (size * 1.5)) + 2):
            for i in range(int(w / (size * math.sqrt(3))) + 2):
                cx = i * size * math.sqrt(3) + (j % 2) * size * math.sqrt(3) / 2
                cy = j * size * 1.5
                for a in range(7):
                    ang = math.pi / 6 + a * TAU / 6
                    (ctx.move_to if a == 0 else ctx.line_to)(cx + size * 0.9 * math.cos(ang),
                                                            cy + size * 0.9 * math.sin(ang))
                fade = 0.05 + 0.1 * (cy / h)
                ctx.set_source_rgba(*light, fade)
                ctx.set_line_width(3)
                ctx.stroke()
    elif name == "bokeh":
        for _ in range(40):
            x, y, s = rnd() * w, rnd() * h, rnd()
            ctx.arc(x, y, 30 + 110 * s, 0, TAU)
            ctx.set_source_rgba(*(light if rnd() < 0.7 else accent), 0.03 + 0.04 * (1 - s))
            ctx.fill_preserve()
            ctx.set_source_rgba(*light, 0.08)
            ctx.set_line_width(3)
            ctx.stroke()
    elif name == "rays":
        cx, cy = w * (0.2 + 0.6 * rnd()), -h * 0.08
        for k in range(36):
            a = math.pi * (0.05 + 0.9 * k / 35)
            ctx.move_to(cx, cy)
            ctx.line_to(cx + 3000 * math.cos(a - 0.012), cy + 3000 * math.sin(a - 0.012))
            ctx.line_to(cx + 3000 * math.cos(a + 0.012), cy + 3000 * math.sin(a + 0.012))
            ctx.close_path()
            ctx.set_source_rgba(*light, 0.035 if k % 2 else 0.06)
            ctx.fill()
    elif name == "grid":
        step = 60
        for j in range(h // step + 1):
            for i in range(w // step + 1):
                ctx.arc(i * step + step / 2, j * step + step / 2, 2.4 if (i + j) % 4 else 4, 0, TAU)
                ctx.set_source_rgba(*light, 0.16 if (i + j) % 4 else 0.28)
                ctx.fill()
    elif name == "hills":
        for layer in range(4):
            base = h * (0.62 + 0.1 * layer)
            ctx.move_to(0, h)
            ctx.line_to(0, base)
            phase, freq = rnd() * TAU, 1 + rnd() * 1.5
            for i in range(1, 109):
                x = w * i / 108
                ctx.line_to(x, base - 90 * (0.6 + 0.4 * math.sin(phase + freq * TAU * x / w)))
            ctx.line_to(w, h)
            ctx.close_path()
            ctx.set_source_rgba(*_hsv(hue + 10 * layer, 0.7, 0.10 + 0.04 * layer), 0.55)
            ctx.fill()
        for _ in range(120):
            ctx.arc(rnd() * w, rnd() * h * 0.55, 1.2 + 2.0 * rnd(), 0, TAU)
            ctx.set_source_rgba(*light, 0.35)
            ctx.fill()
    elif name == "ripples":
        for _ in range(7):
            cx, cy = rnd() * w, rnd() * h
            for k in range(1, 7):
                ctx.arc(cx, cy, k * 36, 0, TAU)
                ctx.set_source_rgba(*light, 0.13 * (1 - k / 7))
                ctx.set_line_width(3)
                ctx.stroke()
    elif name == "lattice":
        step = 140
        for k in range(-h // step - 2, (w + h) // step + 2):
            ctx.move_to(k * step, 0)
            ctx.line_to(k * step - h, h)
            ctx.move_to(k * step - h, 0)
            ctx.line_to(k * step, h)
        ctx.set_source_rgba(*light, 0.07)
        ctx.set_line_width(3)
        ctx.stroke()
        for _ in range(60):
            ctx.arc(rnd() * w, rnd() * h, 2 + 2 * rnd(), 0, TAU)
            ctx.set_source_rgba(*accent, 0.3)
            ctx.fill()


def draw(ctx, w, h, world):
    hue = HUES[world]
    rnd = _Rand(world + 1)
    _ground(ctx, w, h, hue, world)
    for k in range(3):
        _glow(ctx, w * (0.1 + 0.8 * rnd()), h * (0.1 + 0.8 * rnd()), w * (0.45 + 0.3 * rnd()),
              _hsv(hue + (SECOND[world % len(SECOND)] if k == 2 else 0), 0.6, 0.55), 0.18)
    _pattern(ctx, w, h, PATTERNS[world % len(PATTERNS)], hue, rnd)
    _vignette(ctx, w, h)
