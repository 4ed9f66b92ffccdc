"""Day 18: a metal lantern with a burning candle standing in the snow at
dusk, its warm light on the snow, fir twigs and distant lights behind."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bmesh  # noqa: E402
import bpy  # noqa: E402
import common as c  # noqa: E402
from mathutils import Vector, noise  # noqa: E402

args = c.Args(default_samples=256)
scene = c.setup(480, 343, args.samples, seed=18, percent=args.percent)
# Snow is dim and even, where leftover noise shows most: sample until it is
# clean and clamp the glints off the glass and the baubles.
scene.cycles.adaptive_threshold = 0.004
scene.cycles.sample_clamp_indirect = 3.0
c.world("night.exr", strength=0.18, rotation=3.4, tint=(0.45, 0.6, 1.0))
c.camera((0.07, -1.05, 0.24), (0.0, 0.0, 0.165), lens=55, fstop=2.4)
random.seed(18)

# Plain diffuse snow: at this distance subsurface adds nothing but grain.
snow = c.principled("Snow", (0.8, 0.85, 0.95), roughness=0.5)
bm = bmesh.new()
bmesh.ops.create_grid(bm, x_segments=200, y_segments=200, size=3.0)
for v in bm.verts:
    p = Vector((v.co.x, v.co.y, 0))
    v.co.z = 0.04 * noise.noise(p * 2.0) + 0.008 * noise.noise(p * 14.0)
    # Keep the ground flat where the lantern stands.
    v.co.z *= min(1.0, (p.length / 0.25) ** 2)
mesh = bpy.data.meshes.new("Snow")
bm.to_mesh(mesh)
bm.free()
c.smooth_mesh(mesh)
mesh.use_auto_smooth = False
ground = c.link(bpy.data.objects.new("Snow", mesh))
ground.location = (0, 1.2, 0)
mesh.materials.append(snow)
sky_light = c.area_light((-0.8, 1.5, 1.2), (0, 0, 0), 2.0, 14, color=(0.5, 0.65, 1.0))

iron = c.principled("Iron", (0.03, 0.03, 0.03), metallic=0.9, roughness=0.45)
glass = c.principled("Pane", (0.95, 0.97, 1.0), roughness=0.01, transmission=1.0, ior=1.5)

W, H = 0.12, 0.2
c.box((0, 0, 0.01), (W + 0.012, W + 0.012, 0.02), iron)
for sx in (-1, 1):
    for sy in (-1, 1):
        c.box((sx * W / 2, sy * W / 2, 0.02 + H / 2), (0.008, 0.008, H), iron)
c.box((0, 0, 0.02 + H), (W + 0.016, W + 0.016, 0.012), iron)
for k in range(4):
    a = k * math.pi / 2
    d = Vector((math.cos(a), math.sin(a), 0)) * (W / 2)
    pane = c.box((d.x, d.y, 0.02 + H / 2), (0.003 if k % 2 == 0 else W - 0.004,
                                             W - 0.004 if k % 2 == 0 else 0.003, H - 0.004),
                 glass)
    pane.visible_shadow = False
    # A thin cross bar on every side.
    c.box((d.x, d.y, 0.02 + H * 0.55), (0.006 if k % 2 == 0 else W,
                                         W if k % 2 == 0 else 0.006, 0.005), iron)
# Pyramid roof with a ring on top.
bpy_mesh = bpy.data.meshes.new("Roof")
r = W / 2 + 0.018
bpy_mesh.from_pydata([(-r, -r, 0), (r, -r, 0), (r, r, 0), (-r, r, 0), (0, 0, 0.07)], [],
                     [(0, 1, 4), (1, 2, 4), (2, 3, 4), (3, 0, 4), (3, 2, 1, 0)])
roof = c.link(bpy.data.objects.new("Roof", bpy_mesh))
roof.location = (0, 0, 0.026 + H)
bpy_mesh.materials.append(iron)
c.torus((0, 0, 0.026 + H + 0.09), 0.025, 0.004, iron, rotation=(math.pi / 2, 0, 0.3))
# A little snow on the roof's edge and the base.
c.sphere((0.0, 0.0, 0.026 + H + 0.012), 0.06, snow, scale=(1.2, 1.2, 0.25))

_, (_, flame_light) = c.candle((0, 0, 0.02), 0.022, 0.065, (0.85, 0.8, 0.68),
                               flame_height=0.03, light_energy=3.0)
flame_light.data.shadow_soft_size = 0.01

# Fir twigs stuck in the snow and a few baubles.
for i, pts in enumerate([[(-0.28, 0.05, 0.0), (-0.2, 0.07, 0.03), (-0.1, 0.08, 0.02)],
                         [(0.3, 0.15, 0.0), (0.2, 0.12, 0.03), (0.1, 0.06, 0.02)],
                         [(-0.2, 0.4, 0.0), (-0.1, 0.35, 0.05), (0.02, 0.32, 0.04)],
                         [(0.4, -0.15, 0.0), (0.3, -0.1, 0.02), (0.2, -0.08, 0.01)]]):
    c.fir_twig(pts, count=2600, seed=30 + i, length=0.03)
cap = c.principled("Cap", (0.85, 0.65, 0.32), metallic=1.0, roughness=0.25)
c.bauble((0.13, -0.06, 0.028), 0.03, c.principled("Red", (0.6, 0.02, 0.02), metallic=1.0,
                                                  roughness=0.07), cap, (0.5, 0.3, 0.6))
c.bauble((-0.15, -0.02, 0.022), 0.024, c.glitter("Silver", (0.7, 0.72, 0.75)), cap,
         (-0.5, 0.4, 0.5))

# Windows and string lights far away, blurred into bokeh.
far = c.emission("FarBulb", (1.0, 0.5, 0.15), 12.0, sample_as_light=False)
for k in range(60):
    pos = (random.uniform(-1.5, 1.5), random.uniform(2.0, 4.0), random.uniform(0.1, 0.7))
    c.bokeh_bulb(pos, 0.012, far)
# Snowy tree shapes in the distance.
needles = c.principled("FarFir", (0.01, 0.03, 0.02), roughness=0.7)
for k in range(8):
    x = random.uniform(-2.0, 2.0)
    y = random.uniform(3.0, 4.5)
    c.sphere((x, y, 0.4), 0.4, needles, scale=(0.7, 0.7, 2.0), segments=16, rings=8)

c.glow(threshold=0.9, mix=-0.8)
c.render(args.out)
