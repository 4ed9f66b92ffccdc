"""Day 10: a plate of Christmas biscuits (iced cinnamon stars, jam rings
dusted with sugar, vanilla crescents) on a wooden table with cinnamon sticks
and a fir twig, lights glowing out of focus behind."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bpy  # noqa: E402
import common as c  # noqa: E402

args = c.Args(default_samples=256)
c.setup(480, 343, args.samples, seed=10, percent=args.percent)
c.world("interior.exr", strength=0.1, rotation=0.5, tint=(1.0, 0.85, 0.7))
c.camera((0.02, -0.38, 0.22), (0.0, 0.03, 0.0), lens=55, fstop=2.4)

c.plane((0, 0.5, 0), 6.0, c.wood("Table", dark=(0.05, 0.025, 0.012),
                                  light=(0.16, 0.08, 0.035)))
c.area_light((-0.7, 0.5, 0.6), (0, 0, 0), 0.7, 32, color=(1.0, 0.85, 0.7))
c.area_light((0.6, -0.5, 0.5), (0, 0, 0), 0.9, 14, color=(0.9, 0.92, 1.0))

random.seed(10)


def dough(name, base, dark):
    """Baked dough: a mottled golden brown with a fine crumb bump."""
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    nt = mat.node_tree
    p = nt.nodes["Principled BSDF"]
    noise = nt.nodes.new("ShaderNodeTexNoise")
    noise.inputs["Scale"].default_value = 180.0
    noise.inputs["Detail"].default_value = 8.0
    ramp = nt.nodes.new("ShaderNodeValToRGB")
    ramp.color_ramp.elements[0].position = 0.35
    ramp.color_ramp.elements[0].color = (*dark, 1)
    ramp.color_ramp.elements[1].position = 0.7
    ramp.color_ramp.elements[1].color = (*base, 1)
    bump = nt.nodes.new("ShaderNodeBump")
    bump.inputs["Strength"].default_value = 0.5
    bump.inputs["Distance"].default_value = 0.0006
    nt.links.new(noise.outputs["Fac"], ramp.inputs["Fac"])
    nt.links.new(ramp.outputs["Color"], p.inputs["Base Color"])
    nt.links.new(noise.outputs["Fac"], bump.inputs["Height"])
    nt.links.new(bump.outputs["Normal"], p.inputs["Normal"])
    p.inputs["Roughness"].default_value = 0.75
    return mat


def sugared(name, base):
    """Dough under a dusting of icing sugar (white speckles over the top)."""
    mat = dough(name, base, tuple(v * 0.7 for v in base))
    nt = mat.node_tree
    p = nt.nodes["Principled BSDF"]
    ramp_out = p.inputs["Base Color"].links[0].from_socket
    dust = nt.nodes.new("ShaderNodeTexNoise")
    dust.inputs["Scale"].default_value = 600.0
    dust.inputs["Detail"].default_value = 2.0
    thr = nt.nodes.new("ShaderNodeValToRGB")
    thr.color_ramp.elements[0].position = 0.6
    thr.color_ramp.elements[1].position = 0.7
    mix = nt.nodes.new("ShaderNodeMixRGB")
    mix.inputs["Color2"].default_value = (0.92, 0.9, 0.86, 1)
    nt.links.new(dust.outputs["Fac"], thr.inputs["Fac"])
    nt.links.new(thr.outputs["Color"], mix.inputs["Fac"])
    nt.links.new(ramp_out, mix.inputs["Color1"])
    nt.links.new(mix.outputs["Color"], p.inputs["Base Color"])
    return mat


cinnamon_dough = dough("Cinnamon", (0.3, 0.13, 0.05), (0.14, 0.05, 0.02))
butter_dough = sugared("Butter", (0.62, 0.34, 0.1))
vanilla_dough = sugared("Vanilla", (0.72, 0.46, 0.17))
icing = c.principled("Icing", (0.93, 0.92, 0.88), roughness=0.3, subsurface=0.3,
                     subsurface_color=(0.95, 0.93, 0.9))
jam = c.principled("Jam", (0.35, 0.01, 0.01), roughness=0.08, subsurface=0.5,
                   subsurface_color=(0.6, 0.02, 0.02))


def prism(outline, height, location, angle, mat, name):
    n = len(outline)
    verts = [(x, y, 0.0) for x, y in outline] + [(x, y, height) for x, y in outline]
    faces = [list(reversed(range(n))), list(range(n, 2 * n))]
    faces += [(i, (i + 1) % n, n + (i + 1) % n, n + i) for i in range(n)]
    mesh = bpy.data.meshes.new(name)
    mesh.from_pydata(verts, [], faces)
    obj = c.link(bpy.data.objects.new(name, mesh))
    obj.location = location
    obj.rotation_euler = (random.uniform(-0.03, 0.03), random.uniform(-0.03, 0.03), angle)
    c.bevel(obj, min(height * 0.35, 0.0025), 3)
    obj.data.materials.append(mat)
    c.smooth(obj)
    return obj


def star_outline(outer, inner, points=5):
    out = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.pi / 2 + i * math.pi / points
        out.append((r * math.cos(a), r * math.sin(a)))
    return out


def circle_outline(r, n=40):
    return [(r * math.cos(2 * math.pi * i / n), r * math.sin(2 * math.pi * i / n))
            for i in range(n)]


def cinnamon_star(x, y, z):
    a = random.uniform(0, 2 * math.pi)
    prism(star_outline(0.028, 0.015), 0.008, (x, y, z), a, cinnamon_dough, "Star")
    prism(star_outline(0.025, 0.0135), 0.0025, (x, y, z + 0.0075), a, icing, "StarIcing")


def jam_ring(x, y, z):
    a = random.uniform(0, 2 * math.pi)
    prism(circle_outline(0.026), 0.005, (x, y, z), a, butter_dough, "Base")
    prism(circle_outline(0.011), 0.0025, (x, y, z + 0.0045), a, jam, "Jam")
    # The top biscuit with a round window onto the jam: a ring of segments.
    ring = [(0.026 * math.cos(t), 0.026 * math.sin(t)) for t in
            [2 * math.pi * i / 40 for i in range(41)]]
    inner = [(0.01 * math.cos(t), 0.01 * math.sin(t)) for t in
             [2 * math.pi * i / 40 for i in reversed(range(41))]]
    prism(ring + inner, 0.0045, (x, y, z + 0.0052), a, butter_dough, "Top")


def crescent(x, y, z):
    a = random.uniform(0, 2 * math.pi)
    pts, radii = [], []
    for i in range(9):
        t = i / 8
        ang = a + (t - 0.5) * 2.4
        pts.append((x + 0.022 * math.cos(ang), y + 0.022 * math.sin(ang), z + 0.006))
        radii.append(0.25 + 0.75 * math.sin(t * math.pi))
    obj = c.curve_tube(pts, 0.0085, vanilla_dough, name="Crescent", resolution=6,
                       radii=radii)
    obj.data.bevel_resolution = 6


# A stoneware plate, lathed.
profile = [(0.0, 0.002), (0.09, 0.002), (0.1, 0.006), (0.155, 0.016), (0.16, 0.018),
           (0.158, 0.02), (0.1, 0.009), (0.0, 0.007)]
plate = c.lathe("Plate", profile, 96)
plate.data.materials.append(c.principled("Stoneware", (0.1, 0.025, 0.018), roughness=0.45))


def on_plate():
    r = 0.118 * math.sqrt(random.random())
    a = random.uniform(0, 2 * math.pi)
    return r * math.cos(a), r * math.sin(a)


makers = [cinnamon_star, jam_ring, crescent]
for i, (x, y, r) in enumerate(c.scatter_points(16, on_plate, lambda x, y: 0.0275)):
    makers[i % 3](x, y, 0.0072)
# A few more lying on the table beside the plate.
for i, (x, y) in enumerate([(0.2, -0.06), (-0.19, -0.1), (0.17, 0.12)]):
    makers[(i + 1) % 3](x, y, 0.0)

bark = c.principled("CinnamonBark", (0.22, 0.08, 0.03), roughness=0.7)
for x, y, a in [(-0.13, 0.16, 0.4), (-0.115, 0.175, 0.5)]:
    c.cylinder((x, y, 0.007), 0.0065, 0.11, bark, vertices=16,
               rotation=(0, math.pi / 2, a))
c.fir_twig([(0.12, 0.2, 0.01), (0.2, 0.22, 0.015), (0.3, 0.26, 0.01)], count=2200, seed=3)
c.fir_twig([(-0.33, 0.0, 0.01), (-0.25, 0.05, 0.014), (-0.18, 0.06, 0.01)], count=2000,
           seed=4)

far = c.emission("FarBulb", (1.0, 0.45, 0.12), 14.0, sample_as_light=False)
for k in range(40):
    pos = (random.uniform(-1.0, 1.0), random.uniform(0.9, 2.0), random.uniform(0.0, 0.5))
    c.bokeh_bulb(pos, 0.008, far)

c.render(args.out)
