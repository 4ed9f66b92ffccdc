"""Background: baubles of many finishes strewn over a wooden table with a
string of warm lights winding between them, and garlands of lights blurred
into bokeh behind. Detail is spread over the whole frame on purpose, since
the doors cover every part of it."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402
from mathutils import Vector  # noqa: E402

args = c.Args(default_samples=256)
c.setup(1000, 667, args.samples, seed=24, percent=args.percent)
c.world("interior.exr", strength=0.12, rotation=1.2, tint=(1.0, 0.8, 0.6))

CAM = Vector((0.0, -1.35, 0.34))
c.camera(CAM, (0.0, 0.3, 0.02), lens=50, fstop=1.8, focus=1.25)

# Table and a dim warm wall far behind it.
c.plane((0, 0.6, 0), 8.0, c.wood("Table", dark=(0.035, 0.015, 0.007),
                                  light=(0.12, 0.055, 0.022)))
c.plane((0, 6.0, 1.0), 14.0, c.principled("Wall", (0.03, 0.015, 0.01), roughness=0.9),
               rotation=(math.pi / 2, 0, 0))

c.area_light((-1.4, -1.0, 1.6), (0, 0.2, 0), 1.2, 170, color=(1.0, 0.9, 0.8))
c.area_light((1.6, -0.4, 0.9), (0, 0.3, 0), 1.5, 70, color=(0.8, 0.85, 1.0))
c.area_light((0.3, 2.6, 1.4), (0, 0.2, 0), 2.0, 90, color=(1.0, 0.7, 0.4))

# Bauble finishes: (kind, colour).
PALETTE = [
    ("gloss", (0.55, 0.02, 0.02)),
    ("gloss", (0.8, 0.55, 0.12)),
    ("gloss", (0.02, 0.15, 0.05)),
    ("satin", (0.5, 0.03, 0.05)),
    ("satin", (0.75, 0.75, 0.78)),
    ("satin", (0.05, 0.1, 0.35)),
    ("glitter", (0.75, 0.5, 0.12)),
    ("glitter", (0.6, 0.05, 0.06)),
    ("glitter", (0.6, 0.62, 0.66)),
    ("lacquer", (0.45, 0.01, 0.02)),
    ("lacquer", (0.9, 0.88, 0.82)),
    ("lacquer", (0.015, 0.06, 0.03)),
    ("gloss", (0.7, 0.72, 0.75)),
]


def finish(kind, color, i):
    name = f"{kind}{i}"
    if kind == "gloss":
        return c.principled(name, color, metallic=1.0, roughness=0.06)
    if kind == "satin":
        return c.principled(name, color, metallic=1.0, roughness=0.32)
    if kind == "glitter":
        return c.glitter(name, color)
    return c.principled(name, color, metallic=0.0, roughness=0.35, clearcoat=1.0,
                        clearcoat_roughness=0.02)


materials = [finish(kind, col, i) for i, (kind, col) in enumerate(PALETTE)]
cap_mat = c.principled("Cap", (0.85, 0.65, 0.32), metallic=1.0, roughness=0.25)


def in_view():
    # Table area seen by the camera: a trapezoid widening with distance.
    y = random.uniform(-0.72, 1.5)
    depth = y - CAM.y
    half = depth * 0.37 + 0.06
    return random.uniform(-half, half), y


def size_at(x, y):
    return random.uniform(0.038, 0.062)


placed = c.scatter_points(58, in_view, size_at)
for i, (x, y, r) in enumerate(placed):
    mat = materials[(i * 7) % len(materials)]
    # Most lie on their side; a few stand upright on their cap.
    ang = random.uniform(0, 2 * math.pi)
    tilt = random.uniform(0.25, 1.45)
    cap_dir = (math.cos(ang) * math.sin(tilt), math.sin(ang) * math.sin(tilt), math.cos(tilt))
    c.bauble((x, y, r), r, mat, cap_mat, cap_dir)

# Fir twigs tucked between the baubles.
for i in range(9):
    x0, y0 = in_view()
    ang = random.uniform(0, 2 * math.pi)
    length = random.uniform(0.18, 0.3)
    pts = []
    for k in range(5):
        t = k / 4
        bend = math.sin(t * math.pi) * 0.03
        pts.append((x0 + math.cos(ang) * length * t - math.sin(ang) * bend,
                    y0 + math.sin(ang) * length * t + math.cos(ang) * bend,
                    0.012 + 0.01 * math.sin(t * math.pi)))
    c.fir_twig(pts, count=1500, seed=i + 1)

# A string of warm lights winding over the table between the baubles.
wire_mat = c.principled("Wire", (0.01, 0.03, 0.012), roughness=0.4)
bulb_mat = c.emission("Bulb", (1.0, 0.42, 0.1), 14.0, sample_as_light=False)
glass_mat = c.principled("BulbGlass", (1.0, 0.85, 0.6), roughness=0.1, transmission=0.9)


def string_path(y_start, y_end, n, sway):
    pts = []
    for k in range(n):
        t = k / (n - 1)
        y = y_start + (y_end - y_start) * t
        depth = y - CAM.y
        half = depth * 0.37
        x = math.sin(t * 7.3 + y_start) * half * sway + random.uniform(-0.05, 0.05)
        pts.append((x, y, 0.006))
    return pts


for strand, (ys, ye, sway) in enumerate([(-0.7, 1.5, 0.85), (1.5, -0.6, -0.75)]):
    pts = string_path(ys, ye, 22, sway)
    c.curve_tube(pts, 0.0016, wire_mat, name=f"Wire{strand}")
    # Bulbs along the polyline, lifted so that they rest on the baubles'
    # level rather than inside them.
    for a, b in zip(pts, pts[1:]):
        seg = Vector(b) - Vector(a)
        steps = max(1, int(seg.length / 0.075))
        for s in range(steps):
            p = Vector(a) + seg * (s / steps)
            lift = Vector((0, 0, 0.009))
            c.sphere(p + lift, 0.0065, bulb_mat, segments=16, rings=8, scale=(1, 1, 1.5))

# Garlands of lights behind the table, far out of focus.
far_bulb = c.emission("FarBulb", (1.0, 0.42, 0.1), 16.0, sample_as_light=False)
for g in range(11):
    y = random.uniform(2.0, 5.0)
    x0 = random.uniform(-2.6, -0.2)
    x1 = x0 + random.uniform(1.6, 3.2)
    z_top = random.uniform(0.3, 1.4)
    sag = random.uniform(0.15, 0.35)
    n = int((x1 - x0) / 0.09)
    for k in range(n):
        t = k / max(1, n - 1)
        x = x0 + (x1 - x0) * t
        z = z_top - sag * (1 - (2 * t - 1) ** 2) + random.uniform(-0.03, 0.03)
        c.sphere((x, y + random.uniform(-0.15, 0.15), z), 0.011, far_bulb, segments=12, rings=6)

c.render(args.out)
