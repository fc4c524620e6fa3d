"""Beat skins: one drawing per motif, coloured by a palette; every skin reads as a round beat at small sizes."""
import math

import cairo

from .look import (RAINBOW, gloss, mix, palette, polygon, rgb, shaded, source, star_points)

TAU = 2 * math.pi


def _circle(ctx, cx, cy, r):
    return lambda: (ctx.new_path(), ctx.arc(cx, cy, r, 0, TAU))


def _disc(ctx, cx, cy, r, pal):
    shaded(ctx, _circle(ctx, cx, cy, r), cx, cy, r, pal)


def _stroke(ctx, colour, width, alpha=1.0):
    source(ctx, colour, alpha)
    ctx.set_line_width(width)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()


def _fill(ctx, colour, alpha=1.0):
    source(ctx, colour, alpha)
    ctx.fill()


def orb(ctx, cx, cy, r, pal):
    _disc(ctx, cx, cy, r, pal)
    # a small inner ring gives the plain beat a centre the eye can follow
    ctx.arc(cx, cy, r * 0.42, 0, TAU)
    _stroke(ctx, pal[0], r * 0.08, 0.55)


def ring(ctx, cx, cy, r, pal, rainbow=False):
    def path():
        ctx.new_path()
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        ctx.arc(cx, cy, r, 0, TAU)
        ctx.new_sub_path()
        ctx.arc(cx, cy, r * 0.5, 0, TAU)
    shaded(ctx, path, cx, cy, r, pal)
    if rainbow:
        for i, c in enumerate(RAINBOW):
            ctx.new_path()
            ctx.arc(cx, cy, r * 0.75, i * TAU / 6, (i + 1) * TAU / 6)
            _stroke(ctx, c, r * 0.32, 0.75)
        gloss(ctx, path, cx, cy, r)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)


def star(ctx, cx, cy, r, pal, rainbow=False):
    pts = star_points(cx, cy + r * 0.06, r * 1.02, r * 0.5)
    shaded(ctx, lambda: (ctx.new_path(), polygon(ctx, pts)), cx, cy, r, pal)
    if rainbow:
        ctx.save()
        ctx.new_path()
        polygon(ctx, pts)
        ctx.clip()
        for i, c in enumerate(RAINBOW):
            ctx.rectangle(cx - r, cy - r + i * 2 * r / 6, 2 * r, 2 * r / 6 + 1)
            _fill(ctx, c, 0.6)
        ctx.restore()
        gloss(ctx, lambda: (ctx.new_path(), polygon(ctx, pts)), cx, cy, r)


def _heart_path(ctx, cx, cy, r):
    def path():
        ctx.new_path()
        ctx.move_to(cx, cy + r * 0.9)
        ctx.curve_to(cx - r * 1.25, cy + r * 0.05, cx - r * 0.85, cy - r * 1.05, cx, cy - r * 0.45)
        ctx.curve_to(cx + r * 0.85, cy - r * 1.05, cx + r * 1.25, cy + r * 0.05, cx, cy + r * 0.9)
        ctx.close_path()
    return path


def heart(ctx, cx, cy, r, pal):
    shaded(ctx, _heart_path(ctx, cx, cy + r * 0.05, r), cx, cy, r, pal)


def gem(ctx, cx, cy, r, pal):
    top = cy - r * 0.55
    pts = [(cx - r * 0.95, top), (cx - r * 0.5, cy - r * 0.95), (cx + r * 0.5, cy - r * 0.95), (cx + r * 0.95, top),
           (cx, cy + r)]
    shaded(ctx, lambda: (ctx.new_path(), polygon(ctx, pts)), cx, cy, r, pal)
    ctx.new_path()
    ctx.move_to(cx - r * 0.95, top)
    ctx.line_to(cx + r * 0.95, top)
    for x in (-0.5, 0.0, 0.5):
        ctx.move_to(cx + x * r, top)
        ctx.line_to(cx, cy + r)
    ctx.move_to(cx - r * 0.5, cy - r * 0.95)
    ctx.line_to(cx - r * 0.25, top)
    ctx.line_to(cx + r * 0.25 - r * 0.25, cy - r * 0.95)
    ctx.move_to(cx + r * 0.5, cy - r * 0.95)
    ctx.line_to(cx + r * 0.25, top)
    ctx.line_to(cx, cy - r * 0.95)
    _stroke(ctx, pal[0], r * 0.05, 0.7)


def note(ctx, cx, cy, r, pal):
    _disc(ctx, cx, cy, r, pal)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.new_path()
    ctx.save()
    ctx.translate(-r * 0.2, r * 0.32)
    ctx.rotate(-0.35)
    ctx.scale(r * 0.26, r * 0.19)
    ctx.arc(0, 0, 1, 0, TAU)
    ctx.restore()
    _fill(ctx, (1, 1, 1), 0.95)
    ctx.rectangle(r * 0.01, -r * 0.55, r * 0.1, r * 0.85)
    _fill(ctx, (1, 1, 1), 0.95)
    ctx.move_to(r * 0.06, -r * 0.55)
    ctx.curve_to(r * 0.3, -r * 0.45, r * 0.45, -r * 0.3, r * 0.35, -r * 0.05)
    _stroke(ctx, (1, 1, 1), r * 0.1, 0.95)
    ctx.restore()


def vinyl(ctx, cx, cy, r, pal):
    _disc(ctx, cx, cy, r, palette("onyx"))
    for k in range(4):
        ctx.arc(cx, cy, r * (0.5 + 0.12 * k), -2.4, -1.1)
        _stroke(ctx, (1, 1, 1), r * 0.025, 0.22)
    label = palette("magenta") if pal == palette("onyx") else pal
    ctx.arc(cx, cy, r * 0.34, 0, TAU)
    ctx.set_source(_flat(ctx, cx, cy, r * 0.34, label))
    ctx.fill()
    ctx.arc(cx, cy, r * 0.07, 0, TAU)
    _fill(ctx, (0.05, 0.05, 0.08))


def _flat(ctx, cx, cy, r, pal):
    g = cairo.LinearGradient(cx, cy - r, cx, cy + r)
    g.add_color_stop_rgb(0, *pal[1])
    g.add_color_stop_rgb(1, *mix(pal[1], pal[2], 0.6))
    return g


def mine(ctx, cx, cy, r, pal):
    """The auto beat: a dark sea mine with eight long red spikes, unlike any round or rayed player skin."""
    pts = star_points(cx, cy, r, r * 0.48, n=8, rotation=-math.pi / 2)
    shaded(ctx, lambda: (ctx.new_path(), polygon(ctx, pts)), cx, cy, r, pal)
    core = (mix(pal[2], (0, 0, 0), 0.2), mix(pal[2], (0, 0, 0), 0.55), (0.06, 0.0, 0.02))
    _disc(ctx, cx, cy, r * 0.5, core)
    ctx.arc(cx, cy, r * 0.2, 0, TAU)
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r * 0.2)
    g.add_color_stop_rgba(0, 1, 0.85, 0.8, 1)
    g.add_color_stop_rgba(0.5, *pal[1], 1)
    g.add_color_stop_rgba(1, *pal[1], 0)
    ctx.set_source(g)
    ctx.fill()


def flower(ctx, cx, cy, r, pal):
    for i in range(6):
        a = i * TAU / 6 - math.pi / 2
        px, py = cx + r * 0.5 * math.cos(a), cy + r * 0.5 * math.sin(a)
        shaded(ctx, _circle(ctx, px, py, r * 0.45), px, py, r * 0.45, pal)
    centre = palette("gold") if pal != palette("gold") else palette("amber")
    shaded(ctx, _circle(ctx, cx, cy, r * 0.36), cx, cy, r * 0.36, centre)


def planet(ctx, cx, cy, r, pal):
    def ring_path(front):
        ctx.new_path()
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(-0.35)
        ctx.scale(r * 1.05, r * 0.32)
        if front:
            ctx.arc(0, 0, 1, 0, math.pi)
        else:
            ctx.arc(0, 0, 1, math.pi, TAU)
        ctx.restore()
    ring_path(False)
    _stroke(ctx, pal[0], r * 0.12, 0.85)
    _disc(ctx, cx, cy, r * 0.72, pal)
    ring_path(True)
    _stroke(ctx, pal[0], r * 0.12, 0.95)


def sun(ctx, cx, cy, r, pal):
    pts = star_points(cx, cy, r, r * 0.7, n=12, rotation=-math.pi / 2)
    shaded(ctx, lambda: (ctx.new_path(), polygon(ctx, pts)), cx, cy, r, pal, outline=False)
    _disc(ctx, cx, cy, r * 0.64, (pal[0], mix(pal[0], pal[1], 0.6), pal[1]))


def moon(ctx, cx, cy, r, pal):
    _disc(ctx, cx, cy, r, palette("indigo"))
    def crescent():
        ctx.new_path()
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        ctx.arc(cx - r * 0.08, cy, r * 0.7, 0, TAU)
        ctx.new_sub_path()
        ctx.arc(cx + r * 0.22, cy - r * 0.18, r * 0.58, 0, TAU)
    ctx.save()
    ctx.new_path()
    ctx.arc(cx - r * 0.08, cy, r * 0.7, 0, TAU)
    ctx.clip()
    shaded(ctx, crescent, cx - r * 0.2, cy, r * 0.7, pal, outline=False)
    ctx.restore()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    for sx, sy, s in ((0.45, -0.45, 0.12), (0.55, 0.25, 0.08), (0.2, 0.55, 0.07)):
        polygon(ctx, star_points(cx + sx * r, cy + sy * r, s * r, s * r * 0.4, n=4, rotation=0))
        _fill(ctx, (1, 1, 0.85), 0.95)


def snowflake(ctx, cx, cy, r, pal):
    _disc(ctx, cx, cy, r, pal)
    ctx.new_path()
    for i in range(6):
        a = i * TAU / 6
        ex, ey = cx + r * 0.62 * math.cos(a), cy + r * 0.62 * math.sin(a)
        ctx.move_to(cx, cy)
        ctx.line_to(ex, ey)
        for t, l in ((0.55, 0.22), (0.8, 0.14)):
            bx, by = cx + r * 0.62 * t * math.cos(a), cy + r * 0.62 * t * math.sin(a)
            for side in (-1, 1):
                b = a + side * 0.7
                ctx.move_to(bx, by)
                ctx.line_to(bx + r * l * math.cos(b), by + r * l * math.sin(b))
    _stroke(ctx, (1, 1, 1), r * 0.09, 0.95)


def hex(ctx, cx, cy, r, pal):
    pts = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in [i * TAU / 6 + math.pi / 6 for i in range(6)]]
    shaded(ctx, lambda: (ctx.new_path(), polygon(ctx, pts)), cx, cy, r, pal)
    inner = [(cx + 0.55 * (x - cx), cy + 0.55 * (y - cy)) for x, y in pts]
    polygon(ctx, inner)
    _stroke(ctx, pal[0], r * 0.08, 0.7)


def swirl(ctx, cx, cy, r, pal):
    _disc(ctx, cx, cy, r, pal)
    ctx.new_path()
    steps = 80
    for i in range(steps + 1):
        t = i / steps
        a = t * 2.6 * math.pi
        rr = r * 0.08 + r * 0.62 * t
        x, y = cx + rr * math.cos(a), cy + rr * math.sin(a)
        if i == 0:
            ctx.move_to(x, y)
        else:
            ctx.line_to(x, y)
    _stroke(ctx, (1, 1, 1), r * 0.13, 0.85)


def drop(ctx, cx, cy, r, pal):
    def path():
        ctx.new_path()
        ctx.move_to(cx, cy - r)
        ctx.curve_to(cx + r * 0.35, cy - r * 0.45, cx + r * 0.85, cy - r * 0.05, cx + r * 0.8, cy + r * 0.3)
        ctx.arc(cx, cy + r * 0.28, r * 0.8, 0, math.pi)
        ctx.curve_to(cx - r * 0.85, cy - r * 0.05, cx - r * 0.35, cy - r * 0.45, cx, cy - r)
        ctx.close_path()
    shaded(ctx, path, cx, cy + r * 0.2, r * 0.85, pal)


def leaf(ctx, cx, cy, r, pal):
    def path():
        ctx.new_path()
        ctx.move_to(cx - r * 0.8, cy + r * 0.8)
        ctx.curve_to(cx - r * 0.9, cy - r * 0.5, cx + r * 0.2, cy - r * 1.0, cx + r * 0.9, cy - r * 0.9)
        ctx.curve_to(cx + r * 1.0, cy - r * 0.1, cx + r * 0.5, cy + r * 0.9, cx - r * 0.8, cy + r * 0.8)
        ctx.close_path()
    shaded(ctx, path, cx, cy, r, pal)
    ctx.move_to(cx - r * 0.8, cy + r * 0.8)
    ctx.curve_to(cx - r * 0.1, cy + r * 0.1, cx + r * 0.3, cy - r * 0.3, cx + r * 0.85, cy - r * 0.85)
    _stroke(ctx, pal[0], r * 0.07, 0.85)


def bolt(ctx, cx, cy, r, pal):
    _disc(ctx, cx, cy, r, palette("indigo"))
    pts = [(cx + r * 0.12, cy - r * 0.75), (cx - r * 0.38, cy + r * 0.1), (cx - r * 0.02, cy + r * 0.1),
           (cx - r * 0.15, cy + r * 0.78), (cx + r * 0.4, cy - r * 0.12), (cx + r * 0.05, cy - r * 0.12)]
    shaded(ctx, lambda: (ctx.new_path(), polygon(ctx, pts)), cx, cy, r * 0.8, pal)


def beachball(ctx, cx, cy, r, pal):
    ctx.save()
    ctx.arc(cx, cy, r, 0, TAU)
    ctx.clip()
    for i, c in enumerate(RAINBOW):
        ctx.move_to(cx, cy)
        ctx.arc(cx, cy, r, i * TAU / 6 - math.pi / 2, (i + 1) * TAU / 6 - math.pi / 2)
        ctx.close_path()
        _fill(ctx, c if i % 2 == 0 else (1, 1, 1))
    ctx.restore()
    circle = _circle(ctx, cx, cy, r)
    circle()
    ctx.set_source(cairo.RadialGradient(cx - r * 0.3, cy - r * 0.3, r * 0.2, cx, cy, r))
    g = cairo.RadialGradient(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r * 1.05)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.0)
    g.add_color_stop_rgba(1, 0, 0, 0.2, 0.45)
    ctx.set_source(g)
    ctx.fill_preserve()
    _stroke(ctx, (0.2, 0.1, 0.3), r * 0.07, 0.8)
    ctx.arc(cx, cy, r * 0.18, 0, TAU)
    _fill(ctx, (1, 1, 1))
    gloss(ctx, circle, cx, cy, r)


def clover(ctx, cx, cy, r, pal):
    for i in range(4):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(i * math.pi / 2 + math.pi / 4)
        shaded(ctx, _heart_path(ctx, 0, -r * 0.5, r * 0.52), 0, -r * 0.5, r * 0.55, pal)
        ctx.restore()
    ctx.arc(cx, cy, r * 0.14, 0, TAU)
    _fill(ctx, pal[2])


def smiley(ctx, cx, cy, r, pal):
    _disc(ctx, cx, cy, r, pal)
    for dx in (-0.3, 0.3):
        ctx.save()
        ctx.translate(cx + dx * r, cy - r * 0.18)
        ctx.scale(r * 0.1, r * 0.16)
        ctx.arc(0, 0, 1, 0, TAU)
        ctx.restore()
        _fill(ctx, pal[2])
    ctx.arc(cx, cy + r * 0.02, r * 0.5, 0.35, math.pi - 0.35)
    _stroke(ctx, pal[2], r * 0.1)


def cat(ctx, cx, cy, r, pal):
    for side in (-1, 1):
        pts = [(cx + side * r * 0.85, cy - r * 0.95), (cx + side * r * 0.25, cy - r * 0.7),
               (cx + side * r * 0.85, cy - r * 0.2)]
        shaded(ctx, lambda p=pts: (ctx.new_path(), polygon(ctx, p)), cx, cy, r, pal)
    _disc(ctx, cx, cy + r * 0.08, r * 0.88, pal)
    for dx in (-0.32, 0.32):
        ctx.save()
        ctx.translate(cx + dx * r, cy - r * 0.02)
        ctx.scale(r * 0.12, r * 0.17)
        ctx.arc(0, 0, 1, 0, TAU)
        ctx.restore()
        _fill(ctx, (0.12, 0.08, 0.1))
    polygon(ctx, [(cx - r * 0.09, cy + r * 0.2), (cx + r * 0.09, cy + r * 0.2), (cx, cy + r * 0.3)])
    _fill(ctx, pal[2])
    for side in (-1, 1):
        for k in (-0.08, 0.06):
            ctx.move_to(cx + side * r * 0.2, cy + r * (0.33 + k))
            ctx.line_to(cx + side * r * 0.7, cy + r * (0.28 + 2 * k))
    _stroke(ctx, (1, 1, 1), r * 0.035, 0.9)


def pixel(ctx, cx, cy, r, pal):
    n = 8
    cell = 2 * r / n
    light, base, dark = pal
    for j in range(n):
        for i in range(n):
            x, y = (i + 0.5) / n * 2 - 1, (j + 0.5) / n * 2 - 1
            d = x * x + y * y
            if d > 0.92:
                continue
            colour = dark if d > 0.62 else (light if (x < -0.1 and y < -0.1 and d < 0.4) else base)
            ctx.rectangle(cx - r + i * cell, cy - r + j * cell, cell + 0.5, cell + 0.5)
            _fill(ctx, colour)
    ctx.rectangle(cx - r + 2 * cell, cy - r + 2 * cell, cell, cell)
    _fill(ctx, (1, 1, 1))


def galaxy(ctx, cx, cy, r, pal):
    _disc(ctx, cx, cy, r, (mix(pal[1], (0, 0, 0), 0.3), mix(pal[2], (0, 0, 0), 0.4), (0.03, 0.02, 0.08)))
    ctx.save()
    ctx.arc(cx, cy, r * 0.95, 0, TAU)
    ctx.clip()
    for arm in range(2):
        for i in range(28):
            t = i / 28
            a = arm * math.pi + t * 3.4
            rr = r * (0.08 + 0.8 * t)
            x, y = cx + rr * math.cos(a), cy + rr * math.sin(a) * 0.8
            ctx.arc(x, y, r * (0.085 - 0.06 * t), 0, TAU)
            _fill(ctx, mix(pal[0], (1, 1, 1), 0.5), 0.85 - 0.5 * t)
    for k in range(9):
        a = k * 2.39996
        rr = r * (0.3 + 0.07 * k)
        ctx.arc(cx + rr * math.cos(a), cy + rr * math.sin(a), r * 0.03, 0, TAU)
        _fill(ctx, (1, 1, 1), 0.9)
    ctx.restore()
    ctx.arc(cx, cy, r * 0.14, 0, TAU)
    _fill(ctx, (1, 1, 0.9), 0.95)


def bubble(ctx, cx, cy, r, pal):
    g = cairo.RadialGradient(cx, cy, r * 0.5, cx, cy, r)
    g.add_color_stop_rgba(0, *pal[0], 0.15)
    g.add_color_stop_rgba(0.85, *pal[1], 0.55)
    g.add_color_stop_rgba(1, *pal[2], 0.95)
    ctx.arc(cx, cy, r, 0, TAU)
    ctx.set_source(g)
    ctx.fill()
    ctx.arc(cx, cy, r * 0.96, 0, TAU)
    _stroke(ctx, (1, 1, 1), r * 0.05, 0.6)
    ctx.arc(cx, cy, r * 0.7, 3.5, 4.4)
    _stroke(ctx, (1, 1, 1), r * 0.12, 0.85)
    ctx.arc(cx + r * 0.45, cy + r * 0.4, r * 0.08, 0, TAU)
    _fill(ctx, (1, 1, 1), 0.8)


def drum(ctx, cx, cy, r, pal):
    _disc(ctx, cx, cy, r, pal)
    ctx.arc(cx, cy, r * 0.74, 0, TAU)
    g = cairo.RadialGradient(cx - r * 0.2, cy - r * 0.25, r * 0.05, cx, cy, r * 0.74)
    g.add_color_stop_rgb(0, 1, 1, 0.97)
    g.add_color_stop_rgb(1, 0.86, 0.84, 0.8)
    ctx.set_source(g)
    ctx.fill()
    for i in range(8):
        a = i * TAU / 8
        ctx.arc(cx + r * 0.87 * math.cos(a), cy + r * 0.87 * math.sin(a), r * 0.07, 0, TAU)
        _fill(ctx, (0.95, 0.95, 1.0))
    ctx.arc(cx, cy, r * 0.2, 0, TAU)
    _fill(ctx, pal[1], 0.35)


def fireball(ctx, cx, cy, r, pal):
    def flame():
        ctx.new_path()
        ctx.move_to(cx - r * 0.7, cy + r * 0.55)
        ctx.curve_to(cx - r * 1.05, cy - r * 0.2, cx - r * 0.35, cy - r * 0.35, cx - r * 0.3, cy - r * 1.0)
        ctx.curve_to(cx + r * 0.05, cy - r * 0.55, cx + r * 0.25, cy - r * 0.75, cx + r * 0.45, cy - r * 0.95)
        ctx.curve_to(cx + r * 0.55, cy - r * 0.45, cx + r * 1.05, cy - r * 0.25, cx + r * 0.75, cy + r * 0.5)
        ctx.curve_to(cx + r * 0.5, cy + r * 1.05, cx - r * 0.45, cy + r * 1.05, cx - r * 0.7, cy + r * 0.55)
        ctx.close_path()
    shaded(ctx, flame, cx, cy, r, (rgb("#FFF59D"), pal[1], pal[2]))
    _disc(ctx, cx, cy + r * 0.35, r * 0.45, (rgb("#FFFFFF"), rgb("#FFF176"), pal[1]))


def crystal(ctx, cx, cy, r, pal):
    pts = [(cx, cy - r), (cx + r * 0.6, cy - r * 0.45), (cx + r * 0.6, cy + r * 0.45), (cx, cy + r),
           (cx - r * 0.6, cy + r * 0.45), (cx - r * 0.6, cy - r * 0.45)]
    shaded(ctx, lambda: (ctx.new_path(), polygon(ctx, pts)), cx, cy, r, pal)
    ctx.move_to(cx, cy - r)
    ctx.line_to(cx, cy + r)
    ctx.move_to(cx - r * 0.6, cy - r * 0.45)
    ctx.line_to(cx, cy - r * 0.1)
    ctx.line_to(cx + r * 0.6, cy - r * 0.45)
    _stroke(ctx, pal[0], r * 0.05, 0.7)


def checker(ctx, cx, cy, r, pal):
    circle = _circle(ctx, cx, cy, r)
    ctx.save()
    circle()
    ctx.clip()
    n = 6
    cell = 2 * r / n
    for j in range(n):
        for i in range(n):
            ctx.rectangle(cx - r + i * cell, cy - r + j * cell, cell, cell)
            _fill(ctx, (0.95, 0.95, 0.98) if (i + j) % 2 else pal[1])
    g = cairo.RadialGradient(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r * 1.05)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.0)
    g.add_color_stop_rgba(1, 0, 0, 0, 0.55)
    ctx.set_source(g)
    ctx.paint()
    ctx.restore()
    circle()
    _stroke(ctx, (0.05, 0.05, 0.08), r * 0.07)
    gloss(ctx, circle, cx, cy, r)


def medal(ctx, cx, cy, r, pal):
    for side in (-1, 1):
        pts = [(cx + side * r * 0.15, cy), (cx + side * r * 0.65, cy + r * 0.2), (cx + side * r * 0.55, cy + r),
               (cx + side * r * 0.35, cy + r * 0.8), (cx + side * r * 0.15, cy + r * 0.98)]
        polygon(ctx, pts)
        _fill(ctx, rgb("#E53935") if side < 0 else rgb("#1E88E5"))
    _disc(ctx, cx, cy - r * 0.12, r * 0.8, pal)
    polygon(ctx, star_points(cx, cy - r * 0.1, r * 0.46, r * 0.2))
    _fill(ctx, (1, 1, 1), 0.95)


def dots(ctx, cx, cy, r, pal):
    _disc(ctx, cx, cy, r, pal)
    ctx.save()
    ctx.arc(cx, cy, r * 0.93, 0, TAU)
    ctx.clip()
    for k in range(13):
        a = k * 2.39996
        rr = r * 0.75 * math.sqrt((k + 0.5) / 13)
        ctx.arc(cx + rr * math.cos(a), cy + rr * math.sin(a), r * 0.11, 0, TAU)
        _fill(ctx, (1, 1, 1), 0.9)
    ctx.restore()


def speaker(ctx, cx, cy, r, pal):
    _disc(ctx, cx, cy, r, palette("onyx"))
    for k, alpha in ((0.72, 0.9), (0.5, 0.9)):
        ctx.arc(cx, cy, r * k, 0, TAU)
        ctx.set_source(_flat(ctx, cx, cy, r * k, pal))
        ctx.fill()
        ctx.arc(cx, cy, r * k, 0, TAU)
        _stroke(ctx, pal[2], r * 0.05, alpha)
    ctx.arc(cx, cy, r * 0.2, 0, TAU)
    _fill(ctx, pal[2])
    ctx.arc(cx - r * 0.06, cy - r * 0.06, r * 0.07, 0, TAU)
    _fill(ctx, (1, 1, 1), 0.7)


MOTIFS = {name: fn for name, fn in globals().items()
          if callable(fn) and not name.startswith("_") and fn.__module__ == __name__}


def draw(ctx, motif, palette_name, cx, cy, r):
    if motif not in MOTIFS:
        raise ValueError(f"unknown skin motif '{motif}' (known: {', '.join(sorted(MOTIFS))})")
    pal = palette(palette_name)
    fn = MOTIFS[motif]
    ctx.save()
    if palette_name == "rainbow" and motif in ("ring", "star"):
        fn(ctx, cx, cy, r, pal, rainbow=True)
    else:
        fn(ctx, cx, cy, r, pal)
    ctx.restore()
