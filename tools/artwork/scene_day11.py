"""Day 11: a snowy village at night seen from the lane at eye height through
a longer lens: warm windows, a church tower, fir trees heavy with snow, an
overcast sky lit faintly by the village and snow falling softly."""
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
scene = c.setup(480, 343, args.samples, seed=11, percent=args.percent)
# Dark, even snow under many small lights: sample until it is clean.
scene.cycles.adaptive_threshold = 0.004
scene.cycles.sample_clamp_indirect = 4.0
random.seed(11)
SLOPE = math.radians(7)

# Overcast night sky: no stars while it snows, a faint warm glow over the
# village at the horizon fading into deep blue.
w = bpy.data.worlds.new("Night")
bpy.context.scene.world = w
w.use_nodes = True
nt = w.node_tree
bg = nt.nodes["Background"]
coords = nt.nodes.new("ShaderNodeTexCoord")
sep = nt.nodes.new("ShaderNodeSeparateXYZ")
ramp = nt.nodes.new("ShaderNodeValToRGB")
ramp.color_ramp.elements[0].position = 0.0
ramp.color_ramp.elements[0].color = (0.05, 0.04, 0.045, 1)
mid = ramp.color_ramp.elements.new(0.12)
mid.color = (0.018, 0.02, 0.04, 1)
ramp.color_ramp.elements[-1].position = 0.45
ramp.color_ramp.elements[-1].color = (0.005, 0.008, 0.022, 1)
nt.links.new(coords.outputs["Generated"], sep.inputs["Vector"])
nt.links.new(sep.outputs["Z"], ramp.inputs["Fac"])
nt.links.new(ramp.outputs["Color"], bg.inputs["Color"])
bg.inputs["Strength"].default_value = 1.0

SLOPE_TAN = math.tan(SLOPE)
# Eye height in the lane, 55 mm and f/2.8 focused on the houses by the
# church: from afar the longer lens flattens the village the way a photo does.
EYE = (3.0, -62.0, -62.0 * SLOPE_TAN + 2.0)
TARGET = (1.0, 10.0, 10.0 * SLOPE_TAN + 6.0)
c.camera(EYE, TARGET, lens=55, fstop=2.8, focus=64.0)

moon = bpy.data.lights.new("Moon", "SUN")
moon.energy = 0.12
moon.color = (0.6, 0.72, 1.0)
moon.angle = math.radians(12)
moon_obj = c.link(bpy.data.objects.new("Moon", moon))
moon_obj.rotation_euler = (math.radians(60), 0, math.radians(-35))

# Matte diffuse snow (subsurface adds only grain from afar, gloss makes it
# look like ice), with a gentle bump so the lane is not a flat sheet.
snow = c.principled("Snow", (0.85, 0.88, 0.95), roughness=0.9, specular=0.3)
snow_nt = snow.node_tree
snow_noise = snow_nt.nodes.new("ShaderNodeTexNoise")
snow_noise.inputs["Scale"].default_value = 1.5
snow_noise.inputs["Detail"].default_value = 6.0
snow_bump = snow_nt.nodes.new("ShaderNodeBump")
snow_bump.inputs["Strength"].default_value = 0.25
snow_nt.links.new(snow_noise.outputs["Fac"], snow_bump.inputs["Height"])
snow_nt.links.new(snow_bump.outputs["Normal"],
                  snow_nt.nodes["Principled BSDF"].inputs["Normal"])
bpy.ops.mesh.primitive_grid_add(x_subdivisions=160, y_subdivisions=160, size=260.0)
ground = bpy.context.active_object
ground.rotation_euler = (SLOPE, 0, 0)
tex = bpy.data.textures.new("Drifts", "CLOUDS")
tex.noise_scale = 0.5
disp = ground.modifiers.new("Drifts", "DISPLACE")
disp.texture = tex
disp.strength = 0.5
c.smooth(ground)
c.assign(ground, snow)


def ground_z(y):
    return y * math.tan(SLOPE)


plaster = [(0.55, 0.45, 0.35), (0.45, 0.32, 0.25), (0.6, 0.55, 0.48), (0.35, 0.15, 0.1)]
window_mat = c.emission("Window", (1.0, 0.55, 0.2), 14.0)
frame_mat = c.principled("Frame", (0.05, 0.03, 0.02), roughness=0.6)
roof_mat = c.principled("Roof", (0.12, 0.05, 0.04), roughness=0.7)


def gable_prism(w, d, h, mat, name):
    verts = [(-w / 2, -d / 2, 0), (w / 2, -d / 2, 0), (0, -d / 2, h),
             (-w / 2, d / 2, 0), (w / 2, d / 2, 0), (0, d / 2, h)]
    faces = [(0, 1, 2), (5, 4, 3), (0, 3, 4, 1), (1, 4, 5, 2), (2, 5, 3, 0)]
    mesh = bpy.data.meshes.new(name)
    mesh.from_pydata(verts, [], faces)
    obj = c.link(bpy.data.objects.new(name, mesh))
    obj.data.materials.append(mat)
    return obj


def house(x, y, width, depth, height, angle, wall_color, tower=False):
    z0 = ground_z(y) - 1.0
    body = c.box((x, y, z0 + (height + 1.0) / 2), (width, depth, height + 1.0),
                 c.principled("Plaster", wall_color, roughness=0.85), rotation=(0, 0, angle))
    parts = [body]
    roof_h = width * (0.9 if tower else 0.55)
    top = z0 + 1.0 + height
    roof = gable_prism(width * 1.12, depth * 1.08, roof_h, roof_mat, "Roof")
    roof.location = (x, y, top)
    roof.rotation_euler = (0, 0, angle)
    cap = gable_prism(width * 1.16, depth * 1.1, roof_h * 0.98, snow, "RoofSnow")
    cap.location = (x, y, top + 0.18)
    cap.rotation_euler = (0, 0, angle)
    c.bevel(cap, 0.12, 3)
    # Lit windows on the front and the side facing the camera.
    rows = int(height // 2.6)
    for face in ("front", "side"):
        span = width if face == "front" else depth
        cols = max(1, int(span // 2.4))
        for r in range(rows):
            if tower and r < rows - 1:
                continue
            for k in range(cols):
                if random.random() < 0.2:
                    continue
                u = (k + 0.5) / cols - 0.5
                zc = z0 + 1.0 + 1.3 + r * 2.6
                if face == "front":
                    local = Vector((u * span, -depth / 2 - 0.03, 0))
                    rot = (math.pi / 2, 0, angle)
                else:
                    local = Vector((width / 2 + 0.03, u * span, 0))
                    rot = (math.pi / 2, 0, angle + math.pi / 2)
                local.rotate(_rz(angle))
                pos = Vector((x, y, zc)) + local
                win = c.plane(pos, 1.0, window_mat, rotation=rot)
                win.scale = (0.8, 1.1, 1)
                sill = c.plane(pos + Vector((0, 0, -0.6)), 1.0, snow, rotation=(0, 0, angle))
                sill.scale = (0.95, 0.25, 1)
    if random.random() < 0.7 and not tower:
        c.box((x + width * 0.2, y, top + roof_h * 0.5), (0.5, 0.5, roof_h), roof_mat,
              rotation=(0, 0, angle))
    return parts


def _rz(angle):
    from mathutils import Euler
    return Euler((0, 0, angle))


# Fir trees with snow on the upward-facing parts of their tiers.
needle = bpy.data.materials.new("FirSnow")
needle.use_nodes = True
fnt = needle.node_tree
fp = fnt.nodes["Principled BSDF"]
geo = fnt.nodes.new("ShaderNodeNewGeometry")
fsep = fnt.nodes.new("ShaderNodeSeparateXYZ")
fnoise = fnt.nodes.new("ShaderNodeTexNoise")
fnoise.inputs["Scale"].default_value = 3.0
fadd = fnt.nodes.new("ShaderNodeMath")
fadd.operation = "ADD"
framp = fnt.nodes.new("ShaderNodeValToRGB")
framp.color_ramp.elements[0].position = 0.75
framp.color_ramp.elements[0].color = (0.01, 0.04, 0.02, 1)
framp.color_ramp.elements[1].position = 0.95
framp.color_ramp.elements[1].color = (0.8, 0.85, 0.92, 1)
fnt.links.new(geo.outputs["Normal"], fsep.inputs["Vector"])
fnt.links.new(fsep.outputs["Z"], fadd.inputs[0])
fnt.links.new(fnoise.outputs["Fac"], fadd.inputs[1])
fnt.links.new(fadd.outputs["Value"], framp.inputs["Fac"])
fnt.links.new(framp.outputs["Color"], fp.inputs["Base Color"])
fp.inputs["Roughness"].default_value = 0.6


def ragged_cone(variant):
    """A unit cone whose surface is pushed in and out by noise, so a stack of
    them reads as the ragged tiers of a fir; a few variants are shared."""
    bm = bmesh.new()
    bmesh.ops.create_cone(bm, cap_ends=True, segments=24, radius1=1.0, radius2=0.0, depth=1.0)
    bmesh.ops.subdivide_edges(bm, edges=bm.edges[:], cuts=3, use_grid_fill=True)
    offset = Vector((variant * 7.1, variant * 3.3, 0))
    for v in bm.verts:
        radial = Vector((v.co.x, v.co.y, 0))
        n = noise.noise(v.co * 4.0 + offset)
        v.co += radial * (0.35 * n) + Vector((0, 0, -0.08 * abs(n)))
    mesh = bpy.data.meshes.new("Tier")
    bm.to_mesh(mesh)
    bm.free()
    c.smooth_mesh(mesh)
    mesh.materials.append(needle)
    return mesh


tier_meshes = [ragged_cone(k) for k in range(4)]


def fir(x, y, height):
    z = ground_z(y) - 0.3
    tiers = 4
    for t in range(tiers):
        r = height * 0.32 * (1 - t / (tiers + 0.5))
        h = height * 0.42
        obj = c.link(bpy.data.objects.new("Tier", random.choice(tier_meshes)))
        obj.location = (x, y, z + t * height * 0.2 + h / 2 + 0.4)
        obj.scale = (r, r, h)
        obj.rotation_euler = (0, 0, random.uniform(0, 6))


houses = [(-14, 4, 7, 6, 5, 0.2), (-5, 0, 6, 7, 4.5, -0.1), (5, 3, 8, 6, 5.5, 0.15),
          (14, -1, 6, 6, 4.2, -0.25), (-22, 14, 7, 7, 5, 0.3), (22, 12, 7, 6, 5, -0.2),
          (-8, 16, 6, 6, 5, 0.05), (10, 18, 6, 7, 4.8, -0.3), (-18, -10, 6, 6, 4.5, 0.4),
          (17, -12, 7, 6, 4.4, -0.35), (-28, 26, 7, 7, 5, 0.1), (28, 28, 6, 6, 5, -0.1),
          (-2, 30, 7, 6, 5.2, 0.2)]
for i, (x, y, wdt, dep, hgt, ang) in enumerate(houses):
    house(x, y, wdt, dep, hgt, ang, plaster[i % len(plaster)])
house(1, 14, 6, 6, 16, 0.08, (0.6, 0.56, 0.5), tower=True)
house(1, 21, 9, 13, 7, 0.08, (0.6, 0.56, 0.5))

for _ in range(90):
    x = random.uniform(-40, 40)
    y = random.uniform(-20, 45)
    if min((x - hx) ** 2 + (y - hy) ** 2 for hx, hy, *_ in houses) < 40:
        continue
    # Keep the lane towards the camera open.
    if y < 0 and abs(x - 2.0) < 9.0:
        continue
    fir(x, y, random.uniform(4.0, 9.0))

# Street lamps along the lane.
lamp_glass = c.emission("Lamp", (1.0, 0.6, 0.25), 30.0)
post_mat = c.principled("Post", (0.02, 0.02, 0.02), metallic=0.8, roughness=0.4)
for x, y in [(-9, -6), (0, -4), (9, -5), (-2, 8)]:
    z = ground_z(y)
    c.cylinder((x, y, z + 1.6), 0.08, 3.2, post_mat, vertices=8)
    c.sphere((x, y, z + 3.35), 0.22, lamp_glass, segments=12, rings=8)
    c.point_light((x, y, z + 3.35), 900, radius=0.35, color=(1.0, 0.6, 0.3))

# Falling snow between the camera and the village: small flakes, none so
# close that the lens blur turns them into large grainy discs.
flake_glow = c.emission("FlakeGlow", (0.8, 0.85, 1.0), 0.25, sample_as_light=False)
pitch = (TARGET[2] - EYE[2]) / (TARGET[1] - EYE[1])
for _ in range(500):
    dist = random.uniform(4.0, 30.0)
    x = EYE[0] + random.uniform(-0.34, 0.34) * dist
    z = EYE[2] + (pitch + random.uniform(-0.25, 0.25)) * dist
    c.sphere((x, EYE[1] + dist, z), random.uniform(0.007, 0.014), flake_glow, segments=8,
             rings=4)

c.glow(threshold=0.8, mix=-0.8)
c.render(args.out)
