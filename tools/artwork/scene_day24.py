"""Day 24: a decorated Christmas tree with fairy lights, baubles and a
golden star, presents wrapped underneath, in a warm living room."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bpy  # noqa: E402
import common as c  # noqa: E402
from mathutils import Vector  # noqa: E402

args = c.Args(default_samples=256)
c.setup(480, 343, args.samples, seed=24, percent=args.percent)
c.world("interior.exr", strength=0.05, tint=(1.0, 0.75, 0.5))
c.camera((0.35, -3.1, 0.95), (0.05, 0.0, 0.78), lens=35, fstop=2.0, focus=3.0)
random.seed(24)

c.plane((0, 0, 0), 12.0, c.wood("Floor", dark=(0.05, 0.022, 0.01), light=(0.16, 0.075, 0.03),
                                 scale=1.0))
c.plane((0, 3.8, 1.5), 12.0, c.principled("Wall", (0.1, 0.05, 0.03), roughness=0.9),
        rotation=(math.pi / 2, 0, 0))
c.area_light((-2.2, -1.5, 2.2), (0, 0, 0.7), 1.5, 160, color=(1.0, 0.8, 0.6))
c.area_light((2.0, -2.5, 1.2), (0, 0, 0.6), 1.5, 40, color=(0.8, 0.85, 1.0))

# The tree: whorls of needle-covered branches around a trunk.
bark = c.principled("Bark", (0.08, 0.045, 0.02), roughness=0.8)
needles = c.principled("Needles", (0.02, 0.075, 0.03), roughness=0.45, specular=0.4)
c.cylinder((0, 0, 0.8), 0.035, 1.6, bark, vertices=12)
c.cylinder((0, 0, 0.12), 0.22, 0.24, c.principled("Pot", (0.35, 0.05, 0.04), roughness=0.35,
                                                  clearcoat=0.5), vertices=48)
TOP = 1.62
tips = []
levels = 11
for lv in range(levels):
    z = 0.3 + (TOP - 0.35) * lv / levels
    reach = 0.62 * (1 - lv / levels) + 0.08
    n = 9 if lv < 7 else 6
    for k in range(n):
        a = k * 2 * math.pi / n + lv * 0.7 + random.uniform(-0.2, 0.2)
        d = Vector((math.cos(a), math.sin(a), 0))
        droop = random.uniform(-0.1, 0.05)
        pts = [tuple(Vector((0, 0, z)) + d * reach * t + Vector((0, 0, droop * t * t * reach
                                                                 + 0.05 * t)))
               for t in (0.05, 0.35, 0.7, 1.0)]
        tip = Vector(pts[-1])
        tips.append((tip, d))
        shoots = []
        for t in (0.35, 0.55, 0.75):
            base = Vector((0, 0, z)) + d * reach * t + Vector((0, 0, droop * t * t * reach))
            for side in (-1, 1):
                sd = (d + Vector((-d.y, d.x, 0)) * side * 0.9).normalized()
                ln = reach * (1 - t) * 0.6 + 0.05
                shoots.append([tuple(base), tuple(base + sd * ln * 0.5 + Vector((0, 0, 0.01))),
                               tuple(base + sd * ln)])
        count = int(2600 * reach + 500)
        c.fir_twig(pts, length=0.035, count=count, thickness=0.006, needle_mat=needles,
                   bark_mat=bark, seed=100 + len(tips), side_shoots=shoots)


def on_tree(u, a, inset=0.05):
    z = 0.35 + (TOP - 0.45) * u
    reach = 0.62 * (1 - (z - 0.3) / (TOP - 0.35)) + 0.06 - inset
    return Vector((math.cos(a) * reach, math.sin(a) * reach, z))


# Fairy lights in a loose spiral, baubles hung between them.
bulb = c.emission("Fairy", (1.0, 0.5, 0.15), 40.0)
turns = 7
for i in range(150):
    u = i / 150
    p = on_tree(u, u * turns * 2 * math.pi + random.uniform(-0.1, 0.1), inset=0.03)
    c.sphere(p, 0.009, bulb, segments=12, rings=6)
c.point_light((0, -0.1, 0.8), 25, radius=0.3, color=(1.0, 0.55, 0.25))

cap = c.principled("Cap", (0.85, 0.65, 0.32), metallic=1.0, roughness=0.25)
finishes = [c.principled("Red", (0.6, 0.02, 0.02), metallic=1.0, roughness=0.06),
            c.glitter("Gold", (0.8, 0.55, 0.15)),
            c.principled("Silver", (0.75, 0.76, 0.78), metallic=1.0, roughness=0.25),
            c.principled("RedLacquer", (0.5, 0.01, 0.02), roughness=0.3, clearcoat=1.0)]
for i in range(34):
    u = random.uniform(0.02, 0.9)
    a = random.uniform(0, 2 * math.pi)
    r = 0.045 - 0.02 * u
    p = on_tree(u, a, inset=0.06) - Vector((0, 0, 0.03))
    c.bauble(p, r, finishes[i % len(finishes)], cap, (0, 0, 1))

# A golden star on the top.
gold = c.principled("StarGold", (0.95, 0.7, 0.3), metallic=1.0, roughness=0.15)
outline = []
for i in range(10):
    rr = 0.11 if i % 2 == 0 else 0.045
    ang = math.pi / 2 + i * math.pi / 5
    outline.append((rr * math.cos(ang), rr * math.sin(ang)))
n = len(outline)
verts = [(x, -0.012, y) for x, y in outline] + [(x, 0.012, y) for x, y in outline]
verts += [(0, -0.03, 0), (0, 0.03, 0)]
faces = [(i, (i + 1) % n, 2 * n) for i in range(n)]
faces += [(n + (i + 1) % n, n + i, 2 * n + 1) for i in range(n)]
faces += [(i, n + i, n + (i + 1) % n, (i + 1) % n) for i in range(n)]
mesh = bpy.data.meshes.new("Star")
mesh.from_pydata(verts, [], faces)
star = c.link(bpy.data.objects.new("Star", mesh))
star.location = (0, 0, TOP + 0.12)
mesh.materials.append(gold)
c.point_light((0, -0.15, TOP + 0.12), 4, radius=0.05, color=(1.0, 0.7, 0.35))

# Presents: wrapped boxes with a crossed ribbon and a bow.
papers = [((0.55, 0.02, 0.03), (0.85, 0.65, 0.25)), ((0.02, 0.2, 0.08), (0.7, 0.02, 0.02)),
          ((0.8, 0.78, 0.72), (0.6, 0.02, 0.03)), ((0.75, 0.5, 0.12), (0.05, 0.2, 0.08)),
          ((0.05, 0.1, 0.35), (0.8, 0.75, 0.6)), ((0.6, 0.04, 0.05), (0.9, 0.88, 0.8))]
presents = [(-0.55, -0.45, 0.36, 0.3, 0.24, 0.3), (0.45, -0.5, 0.3, 0.3, 0.3, -0.2),
            (-0.05, -0.62, 0.26, 0.2, 0.16, 0.1), (0.85, -0.15, 0.4, 0.35, 0.2, 0.4),
            (-0.9, -0.1, 0.3, 0.3, 0.38, -0.3), (0.2, -0.85, 0.18, 0.18, 0.14, 0.6),
            (-0.35, -0.85, 0.2, 0.16, 0.12, -0.5)]
for i, (x, y, w, d, h, ang) in enumerate(presents):
    paper_col, ribbon_col = papers[i % len(papers)]
    paper = c.principled(f"Paper{i}", paper_col, roughness=0.35, clearcoat=0.3)
    ribbon = c.principled(f"Ribbon{i}", ribbon_col, roughness=0.25, sheen=0.5)
    c.box((x, y, h / 2), (w, d, h), paper, rotation=(0, 0, ang))
    c.box((x, y, h / 2), (w + 0.004, 0.03, h + 0.004), ribbon, rotation=(0, 0, ang))
    c.box((x, y, h / 2), (0.03, d + 0.004, h + 0.004), ribbon, rotation=(0, 0, ang))
    for side in (-1, 1):
        loop = c.torus((x, y, h + 0.02), 0.03, 0.006, ribbon,
                       rotation=(math.pi / 2, 0.4 * side, ang + side * 0.6))
        loop.scale = (0.05, 0.035, 0.03)

# Lights on the wall behind, out of focus.
far = c.emission("FarBulb", (1.0, 0.5, 0.15), 12.0, sample_as_light=False)
for g, (x0, x1, top, sag) in enumerate([(-3.2, -1.0, 1.9, 0.3), (-1.1, 1.2, 2.0, 0.35),
                                         (1.1, 3.3, 1.85, 0.3), (-2.6, 2.8, 1.2, 0.2)]):
    n = int((x1 - x0) / 0.08)
    for k in range(n):
        t = k / (n - 1)
        z = top - sag * math.sin(t * math.pi) + random.uniform(-0.02, 0.02)
        pos = (x0 + (x1 - x0) * t, 3.6 + random.uniform(-0.1, 0.1), z)
        c.bokeh_bulb(pos, 0.016, far)

c.glow(threshold=1.0, mix=-0.85)
c.render(args.out)
