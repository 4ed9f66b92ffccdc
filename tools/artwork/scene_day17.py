"""Day 17: straw stars tied with red thread on a wooden table, beside fir
twigs and a red bauble, warm lights out of focus behind."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bpy  # noqa: E402
import common as c  # noqa: E402

args = c.Args(default_samples=256)
c.setup(480, 343, args.samples, seed=17, percent=args.percent)
c.world("interior.exr", strength=0.06, rotation=2.0, tint=(1.0, 0.8, 0.6))
c.camera((0.0, -0.36, 0.22), (0.0, 0.035, 0.0), lens=50, fstop=2.8)

c.plane((0, 0.5, 0), 6.0, c.wood("Table", dark=(0.03, 0.013, 0.006),
                                  light=(0.1, 0.045, 0.018)))
c.area_light((-0.6, 0.3, 0.55), (0, 0, 0), 0.5, 40, color=(1.0, 0.8, 0.6))
c.area_light((0.5, -0.4, 0.4), (0, 0, 0), 0.8, 7, color=(0.9, 0.92, 1.0))
random.seed(17)


def straw_material(name, tint):
    """Split straw: a satin, anisotropic sheen with fine lengthwise fibres."""
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    nt = mat.node_tree
    p = nt.nodes["Principled BSDF"]
    coords = nt.nodes.new("ShaderNodeTexCoord")
    wave = nt.nodes.new("ShaderNodeTexWave")
    wave.wave_type = "BANDS"
    wave.bands_direction = "Y"
    wave.inputs["Scale"].default_value = 260.0
    wave.inputs["Distortion"].default_value = 3.0
    wave.inputs["Detail"].default_value = 3.0
    ramp = nt.nodes.new("ShaderNodeValToRGB")
    ramp.color_ramp.elements[0].color = (tint[0] * 0.8, tint[1] * 0.72, tint[2] * 0.6, 1)
    ramp.color_ramp.elements[1].color = (*tint, 1)
    bump = nt.nodes.new("ShaderNodeBump")
    bump.inputs["Strength"].default_value = 0.15
    bump.inputs["Distance"].default_value = 0.0001
    nt.links.new(coords.outputs["Object"], wave.inputs["Vector"])
    nt.links.new(wave.outputs["Fac"], ramp.inputs["Fac"])
    nt.links.new(ramp.outputs["Color"], p.inputs["Base Color"])
    nt.links.new(wave.outputs["Fac"], bump.inputs["Height"])
    nt.links.new(bump.outputs["Normal"], p.inputs["Normal"])
    p.inputs["Roughness"].default_value = 0.25
    p.inputs["Anisotropic"].default_value = 0.6
    p.inputs["Specular"].default_value = 0.5
    return mat


straws = [straw_material("Straw", (0.72, 0.45, 0.13)),
          straw_material("StrawLight", (0.8, 0.56, 0.2))]
thread = c.principled("Thread", (0.7, 0.01, 0.02), roughness=0.5, sheen=0.6)


def strip(length, width, thickness, location, angle, mat):
    """One flattened straw with both ends cut to a sharp point."""
    h = length / 2
    tip = width * 2.5
    outline = [(-h, 0), (-h + tip, -width / 2), (h - tip, -width / 2), (h, 0),
               (h - tip, width / 2), (-h + tip, width / 2)]
    n = len(outline)
    verts = [(x, y, 0.0) for x, y in outline] + [(x, y, thickness) for x, y in outline]
    faces = [list(reversed(range(n))), list(range(n, 2 * n))]
    faces += [(i, (i + 1) % n, n + (i + 1) % n, n + i) for i in range(n)]
    mesh = bpy.data.meshes.new("Strip")
    mesh.from_pydata(verts, [], faces)
    obj = c.link(bpy.data.objects.new("Strip", mesh))
    obj.location = location
    obj.rotation_euler = angle
    obj.data.materials.append(mat)
    c.bevel(obj, thickness * 0.3, 2)
    return obj


def straw_star(x, y, size, spin, rays=16):
    """Two layers of crossed straws (long rays, and shorter ones between
    them) tied in the middle with a red thread woven over and under."""
    z = 0.0003
    scale = size / 0.07
    layers = [(size, 0.0, 0.0042 * scale), (size * 0.62, math.pi / rays, 0.0034 * scale)]
    for li, (length, offset, width) in enumerate(reversed(layers)):
        for k in range(rays // 2):
            a = spin + offset + k * 2 * math.pi / rays
            strip(length * 2, width, 0.0004, (x, y, z), (0, 0, a), straws[(k + li) % 2])
            z += 0.00022
    pts = []
    radius = size * 0.2
    crossings = rays * 2
    for i in range(crossings * 2 + 1):
        a = spin + i * 2 * math.pi / (crossings * 2)
        weave = 0.0005 * math.cos(i * math.pi)
        pts.append((x + radius * math.cos(a), y + radius * math.sin(a), z + 0.0009 + weave))
    c.curve_tube(pts, 0.0009, thread, name="Thread", resolution=3)
    knot = [(x + radius, y, z + 0.0009), (x + radius * 1.5, y - 0.003, z + 0.0012),
            (x + radius * 2.4, y + 0.004, 0.0008)]
    c.curve_tube(knot, 0.0008, thread, name="ThreadEnd", resolution=6)


straw_star(-0.005, 0.005, 0.07, 0.2)
straw_star(-0.145, 0.09, 0.055, 0.5)
straw_star(0.14, -0.03, 0.05, 0.05)
straw_star(0.09, 0.17, 0.06, 0.35)
straw_star(-0.12, -0.1, 0.04, 0.1)

cap = c.principled("Cap", (0.85, 0.65, 0.32), metallic=1.0, roughness=0.25)
c.bauble((0.17, 0.08, 0.03), 0.03, c.principled("Red", (0.6, 0.02, 0.02), metallic=1.0,
                                               roughness=0.07), cap, (0.5, 0.8, 0.3))
c.bauble((-0.05, 0.2, 0.025), 0.025, c.glitter("Gold", (0.8, 0.55, 0.15)), cap,
         (-0.7, 0.4, 0.3))
for i, pts in enumerate([[(-0.33, 0.05, 0.01), (-0.25, 0.1, 0.014), (-0.2, 0.17, 0.01)],
                         [(0.24, 0.05, 0.01), (0.3, 0.12, 0.014), (0.38, 0.16, 0.01)],
                         [(-0.06, 0.32, 0.01), (0.04, 0.27, 0.014), (0.14, 0.3, 0.01)]]):
    c.fir_twig(pts, count=2000, seed=20 + i)

far = c.emission("FarBulb", (1.0, 0.45, 0.12), 14.0, sample_as_light=False)
for k in range(40):
    pos = (random.uniform(-1.0, 1.0), random.uniform(0.9, 2.0), random.uniform(0.0, 0.6))
    c.bokeh_bulb(pos, 0.008, far)

c.render(args.out)
