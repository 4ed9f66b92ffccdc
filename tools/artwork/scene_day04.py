"""Day 4: Barbara branches (cherry twigs cut on this day) in a glass vase,
the first blossoms open, on a windowsill in soft daylight."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bpy  # noqa: E402
import common as c  # noqa: E402
from mathutils import Vector  # noqa: E402

args = c.Args(default_samples=256)
c.setup(480, 343, args.samples, seed=4, percent=args.percent)
c.world("courtyard.exr", strength=0.2, rotation=2.2)
c.camera((0.0, -1.0, 0.25), (0.03, 0.0, 0.235), lens=50, fstop=2.8)

c.plane((0, 0.3, 0), 4.0, c.wood("Sill", dark=(0.3, 0.2, 0.12), light=(0.55, 0.4, 0.26),
                                  roughness=0.3))
c.plane((0, 2.2, 1.0), 8.0, c.principled("Wall", (0.3, 0.27, 0.24), roughness=0.95),
        rotation=(math.pi / 2, 0, 0))
# Daylight from a window on the left, warm lamp light from the right.
c.area_light((-1.6, -0.2, 0.9), (0, 0, 0.3), 1.6, 160, color=(0.85, 0.92, 1.0),
             size_y=1.2)
c.area_light((1.3, -0.8, 0.6), (0, 0, 0.3), 0.6, 40, color=(1.0, 0.75, 0.5))
far = c.emission("FarBulb", (1.0, 0.5, 0.15), 10.0, sample_as_light=False)
random.seed(4)
for k in range(26):
    t = k / 25
    z = 0.75 - 0.35 * math.sin(t * math.pi) + random.uniform(-0.03, 0.03)
    pos = (0.25 + 0.9 * t, 1.6 + random.uniform(-0.1, 0.1), z)
    c.bokeh_bulb(pos, 0.012, far)

# The vase: a lathed glass profile with water inside.
profile = [(0.0, 0.0), (0.048, 0.0), (0.058, 0.03), (0.06, 0.09), (0.05, 0.15),
           (0.036, 0.19), (0.034, 0.215), (0.04, 0.225)]
vase = c.lathe("Vase", profile, 64, wall=0.004)
glass = c.principled("Glass", (0.95, 1.0, 0.97), roughness=0.02, transmission=1.0, ior=1.45)
vase.data.materials.append(glass)
water = c.principled("Water", (0.9, 1.0, 0.97), roughness=0.0, transmission=1.0, ior=1.33)
c.smooth(c.cylinder((0, 0, 0.07), 0.052, 0.13, water, vertices=64))

bark = c.principled("Bark", (0.11, 0.05, 0.035), roughness=0.55, clearcoat=0.3)
petal = c.principled("Petal", (0.95, 0.9, 0.9), roughness=0.5, subsurface=0.4,
                     subsurface_color=(1.0, 0.85, 0.88), sheen=0.5)
petal_pink = c.principled("PetalPink", (0.95, 0.75, 0.8), roughness=0.5, subsurface=0.4,
                          subsurface_color=(1.0, 0.7, 0.78), sheen=0.5)
stamen = c.principled("Stamen", (0.9, 0.65, 0.15), roughness=0.6)
bud_mat = c.principled("Bud", (0.35, 0.12, 0.08), roughness=0.45, clearcoat=0.4)


def blossom(pos, facing, size):
    facing = Vector(facing).normalized()
    rot = facing.to_track_quat("Z", "Y")
    mat = petal if random.random() < 0.6 else petal_pink
    for k in range(5):
        a = k * 2 * math.pi / 5 + random.uniform(-0.1, 0.1)
        local = Vector((math.cos(a), math.sin(a), 0.25)) * size
        p = c.sphere(Vector(pos) + rot @ local, size * 0.62, mat, segments=16, rings=8,
                     scale=(1.0, 0.8, 0.22))
        p.rotation_mode = "QUATERNION"
        p.rotation_quaternion = rot @ Vector((0, 0, 1)).rotation_difference(
            Vector((0, 0, 1))) @ _yaw(a)
    c.sphere(Vector(pos) + facing * size * 0.35, size * 0.32, stamen, segments=12, rings=6)


def _yaw(a):
    from mathutils import Quaternion
    return Quaternion((0, 0, 1), a) @ Quaternion((0, 1, 0), -0.35)


def bud(pos, direction, size):
    b = c.sphere(pos, size, bud_mat, segments=12, rings=8, scale=(0.7, 0.7, 1.3))
    b.rotation_mode = "QUATERNION"
    b.rotation_quaternion = Vector(direction).to_track_quat("Z", "Y")


def grow(start, direction, length, radius, depth):
    pts = [Vector(start)]
    d = Vector(direction).normalized()
    steps = 6
    for _ in range(steps):
        d = (d + Vector((random.gauss(0, 0.22), random.gauss(0, 0.12),
                         random.gauss(0, 0.15)))).normalized()
        pts.append(pts[-1] + d * (length / steps))
    radii = [1.0 - 0.7 * i / steps for i in range(steps + 1)]
    c.curve_tube([tuple(p) for p in pts], radius, bark, name="Branch", resolution=6,
                 radii=radii)
    tip_dir = (pts[-1] - pts[-2]).normalized()
    if random.random() < 0.7:
        blossom(pts[-1] + tip_dir * 0.01, tip_dir + Vector((0, -0.6, 0)), 0.016)
    else:
        bud(pts[-1] + tip_dir * 0.006, tip_dir, 0.006)
    for i in range(2, steps):
        side = (pts[i + 1] - pts[i]).normalized()
        out = side.cross(Vector((random.uniform(-1, 1), random.uniform(-1, 1), 0.3)))
        out.normalize()
        if depth > 0 and random.random() < 0.55:
            grow(pts[i], (side + out * 0.9), length * 0.45, radius * 0.55, depth - 1)
        elif random.random() < 0.95:
            pos = pts[i] + out * radius * 2.2
            if random.random() < 0.6:
                blossom(pos + out * 0.008, out + Vector((0, -0.7, 0.3)), 0.014)
            else:
                bud(pos, out + side * 0.5, 0.005)


for k, (dx, dy, length) in enumerate([(-0.5, 0.0, 0.5), (-0.15, 0.1, 0.62), (0.2, -0.1, 0.58),
                                      (0.55, 0.05, 0.45), (0.05, 0.2, 0.5), (-0.3, -0.2, 0.42),
                                      (0.35, 0.25, 0.55)]):
    grow((dx * 0.03, dy * 0.03, 0.02), (dx, dy, 1.0), length, 0.0065, 2)

c.render(args.out)
