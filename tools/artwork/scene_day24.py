"""Day 24: a decorated Christmas tree with fairy lights, baubles and a
golden star, presents wrapped underneath, in a warm living room."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bmesh  # noqa: E402
import bpy  # noqa: E402
import common as c  # noqa: E402
from mathutils import Matrix, Vector  # noqa: E402

args = c.Args(default_samples=256)
scene = c.setup(480, 343, args.samples, seed=24, percent=args.percent)
# Light bounced off the walls from the many small bulbs otherwise arrives
# as scattered sparks.
scene.cycles.sample_clamp_indirect = 2.0
c.world("interior.exr", strength=0.05, tint=(1.0, 0.75, 0.5))
c.camera((0.35, -3.1, 0.95), (0.05, 0.0, 0.78), lens=35, fstop=2.0, focus=3.0)
random.seed(24)

# The room: floorboards running away from the camera, a rug under the tree,
# a plastered wall with a skirting board and a window onto the snowy night,
# curtains drawn aside, and a table lamp on the left that motivates the warm
# key light.
c.plane((0, 0, 0), 12.0, c.floorboards("Floor", tone=(0.16, 0.075, 0.032)))
WALL_Y = 2.1
WX, WZ, WW, WH = 1.55, 1.45, 1.1, 1.35
wall = c.plaster("Wall", (0.3, 0.22, 0.15))
# A thick wall built around the window opening.
for x0, x1, z0, z1 in [(-5.0, WX - WW / 2, 0.0, 4.0), (WX + WW / 2, 5.0, 0.0, 4.0),
                       (WX - WW / 2, WX + WW / 2, 0.0, WZ - WH / 2),
                       (WX - WW / 2, WX + WW / 2, WZ + WH / 2, 4.0)]:
    c.box(((x0 + x1) / 2, WALL_Y + 0.12, (z0 + z1) / 2), (x1 - x0, 0.24, z1 - z0), wall)
paint = c.principled("Paint", (0.75, 0.72, 0.66), roughness=0.35, clearcoat=0.2)
c.bevel(c.box((0, WALL_Y - 0.01, 0.06), (8.0, 0.03, 0.12), paint), 0.004, 2)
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



def mesh_object(name, verts, faces, mat):
    mesh = bpy.data.meshes.new(name)
    mesh.from_pydata(verts, [], faces)
    obj = c.link(bpy.data.objects.new(name, mesh))
    mesh.materials.append(mat)
    return obj


# The window: a two-leaf casement, each leaf with a glazing bar, looking
# out onto a dark blue night with snow on the sill outside.
night_mat, nn = c.material("Night")
height = nn.math("SUBTRACT", nn.xyz(nn.coords("World"))[2], WZ - WH / 2)
nn.set(Base_Color=(0, 0, 0),
       Emission=nn.ramp(nn.math("ADD", height, nn.math("MULTIPLY", nn.noise(0.6, 3.0), 0.3)),
                        [(0.0, (0.035, 0.04, 0.06)), (1.0, (0.008, 0.011, 0.022))]),
       Emission_Strength=1.0)
c.plane((WX, WALL_Y + 1.5, WZ), 4.0, night_mat, rotation=(math.pi / 2, 0, 0))
outside_snow = c.principled("OutsideSnow", (0.5, 0.55, 0.65), roughness=0.9)
c.box((WX, WALL_Y + 0.5, WZ - WH / 2 - 0.05), (3.0, 1.0, 0.1), outside_snow)
# The house across the street: a dark gable under snow, two windows lit.
# Lit only by the snow, so it glows faintly itself rather than needing a
# moon that would also shine into the room.
far_wall, fw = c.material("FarWall")
fw.set(Base_Color=(0.05, 0.045, 0.04), Roughness=0.9,
       Emission=fw.mix(fw.noise(3.0, 3.0, fw.coords("World")), (0.02, 0.024, 0.035),
                       (0.03, 0.034, 0.045)),
       Emission_Strength=0.5)
c.box((WX + 0.4, WALL_Y + 1.3, WZ - 0.35), (2.4, 0.3, 0.9), far_wall)
c.box((WX + 0.4, WALL_Y + 1.25, WZ + 0.12), (2.6, 0.4, 0.06), outside_snow)
far_window = c.emission("FarWindow", (1.0, 0.5, 0.2), 0.9, sample_as_light=False)
for dx in (-0.75, -0.1):
    c.box((WX + 0.4 + dx, WALL_Y + 1.14, WZ - 0.35), (0.16, 0.02, 0.22), far_window)
frame_parts = [(0, -WH / 2, WW, 0.07), (0, WH / 2, WW, 0.07), (-WW / 2, 0, 0.07, WH),
               (WW / 2, 0, 0.07, WH), (0, 0, 0.06, WH), (-WW / 4, 0.12, WW / 2, 0.04),
               (WW / 4, 0.12, WW / 2, 0.04)]
for dx, dz, sx, sz in frame_parts:
    c.bevel(c.box((WX + dx, WALL_Y + 0.2, WZ + dz), (sx, 0.06, sz), paint), 0.006, 2)
glass = c.principled("Glass", (0.9, 0.95, 0.95), roughness=0.02, transmission=1.0, ior=1.5)
pane = c.plane((WX, WALL_Y + 0.2, WZ), 1.0, glass, rotation=(math.pi / 2, 0, 0))
pane.scale = (WW, WH, 1)
c.bevel(c.box((WX, WALL_Y - 0.04, WZ - WH / 2 - 0.05), (WW + 0.3, 0.14, 0.04), paint), 0.008, 2)

# Curtains drawn aside: a sheet hanging in soft vertical folds.
linen_mat, ln = c.material("Curtain")
cloth = ln.coords("World")
weave = ln.math("ADD", ln.wave(900.0, cloth, direction="X"), ln.wave(900.0, cloth, direction="Z"))
slub = ln.noise(40.0, 3.0, ln.mapping(cloth, scale=(1.0, 1.0, 0.08)))
ln.set(Base_Color=ln.mix(ln.math("MULTIPLY_ADD", slub, 0.8, ln.math("MULTIPLY", ln.noise(8.0, 2.0), 0.4)),
                         (0.3, 0.04, 0.035), (0.2, 0.025, 0.02)),
       Roughness=0.85, Sheen=1.0, Sheen_Tint=0.7,
       Normal=ln.bump(ln.math("ADD", weave, ln.math("MULTIPLY", slub, 0.5)), 0.2, 0.0005))


def curtain(x0, width, gathers, seed):
    """Heavy cloth gathered on the rail: folds of uneven depth and spacing
    that open out towards the floor, where the hem kicks out a little."""
    rnd = random.Random(seed)
    waves = [(gathers * rnd.uniform(0.8, 1.25), rnd.uniform(0, 2 * math.pi),
              rnd.uniform(0.5, 1.0)) for _ in range(3)]
    cols, rows = 96, 24
    verts, faces = [], []
    for j in range(rows + 1):
        v = j / rows
        z = 0.02 + 2.3 * v
        for i in range(cols + 1):
            u = i / cols
            # Folds bunched under the rail spread a little lower down.
            uu = u * (0.85 + 0.15 * v)
            fold = sum(amp * math.sin(uu * freq * 2 * math.pi + phase + 0.6 * (1 - v))
                       for freq, phase, amp in waves) / 2.2
            depth = 0.05 * (0.75 + 0.25 * v)
            hem = 0.04 * max(0.0, 0.12 - v) / 0.12
            verts.append((x0 + width * (0.1 + 0.9 * u) + 0.02 * (1 - v) * (u - 0.5),
                          WALL_Y - 0.12 + fold * depth - hem, z))
    for j in range(rows):
        for i in range(cols):
            a = j * (cols + 1) + i
            faces.append((a, a + 1, a + cols + 2, a + cols + 1))
    obj = mesh_object("Curtain", verts, faces, linen_mat)
    obj.modifiers.new("Cloth", "SOLIDIFY").thickness = 0.004
    c.smooth(obj)
    return obj


curtain(WX - WW / 2 - 0.46, 0.44, 4.5, 1)
curtain(WX + WW / 2 + 0.02, 0.44, 4.5, 2)
rail = c.principled("Rail", (0.6, 0.45, 0.25), metallic=1.0, roughness=0.35)
c.cylinder((WX, WALL_Y - 0.12, 2.38), 0.015, WW + 1.1, rail, rotation=(0, math.pi / 2, 0))

# A table lamp on a small table to the left: the warm key light's source.
table_wood = c.wood("SideTable", dark=(0.05, 0.025, 0.012), light=(0.14, 0.07, 0.03))
LX, LY = -1.55, 1.35
c.bevel(c.cylinder((LX, LY, 0.6), 0.3, 0.03, table_wood, vertices=48, unique=True), 0.006, 2)
c.cylinder((LX, LY, 0.3), 0.03, 0.6, table_wood, vertices=16)
c.cylinder((LX, LY, 0.62), 0.07, 0.025, table_wood, vertices=32)
ceramic = c.principled("LampBase", (0.55, 0.5, 0.42), roughness=0.15, clearcoat=0.6)
lamp_base = c.lathe("LampBase", [(0.0, 0.62), (0.06, 0.62), (0.085, 0.7), (0.07, 0.8),
                                 (0.02, 0.86), (0.012, 0.95), (0.0, 0.95)], 48)
lamp_base.data.materials.append(ceramic)
shade_mat, sn = c.material("Shade")
sn.set(Base_Color=(0.85, 0.7, 0.5), Roughness=0.9, Transmission=0.0,
       Emission=(1.0, 0.62, 0.3), Emission_Strength=1.2)
shade = c.lathe("Shade", [(0.17, 0.9), (0.1, 1.12)], 48, wall=0.003)
shade.data.materials.append(shade_mat)
lamp_base.location = shade.location = (LX, LY, 0)
c.point_light((LX, LY, 1.0), 30, radius=0.04, color=(1.0, 0.62, 0.3))
# Light from the lamp and, dimmer, from a ceiling light off to the left, so
# the wall is brightest round the lamp and falls off to the right; a cool
# hint of the window on the right.
c.area_light((-2.2, -1.5, 2.2), (0, 0, 0.7), 1.5, 60, color=(1.0, 0.78, 0.55))
c.area_light((WX, WALL_Y - 0.3, WZ), (0.3, -1.5, 0.5), 1.0, 12, color=(0.6, 0.7, 1.0),
             size_y=1.3)

# A wool rug under the tree: a bordered field with a small knotted motif
# and a soft pile.
RUG_W, RUG_D = 2.2, 1.6
rug_mat, rn = c.material("Rug")
co = rn.coords("World")
x, y, _ = rn.xyz(rn.mapping(co, location=(-0.05, 0.2, 0)))
edge = rn.math("MINIMUM", rn.math("SUBTRACT", RUG_W / 2, rn.math("ABSOLUTE", x)),
               rn.math("SUBTRACT", RUG_D / 2, rn.math("ABSOLUTE", y)))
# A small repeating motif over the field, as knotted into a wool rug.
# Rows of lozenges, each with a darker heart, as knotted into the wool.
lx_ = rn.math("ABSOLUTE", rn.math("SUBTRACT", rn.math("FRACT", rn.math("MULTIPLY", x, 5.0)), 0.5))
ly_ = rn.math("ABSOLUTE", rn.math("SUBTRACT", rn.math("FRACT", rn.math("MULTIPLY", y, 3.5)), 0.5))
motif = rn.math("ADD", lx_, ly_)
field = rn.ramp(motif, [(0.08, (0.06, 0.06, 0.1)), (0.12, (0.4, 0.3, 0.18)),
                        (0.2, (0.4, 0.3, 0.18)), (0.24, (0.2, 0.035, 0.03)),
                        (0.42, (0.2, 0.035, 0.03)), (0.46, (0.06, 0.06, 0.1)),
                        (0.5, (0.06, 0.06, 0.1)), (0.54, (0.17, 0.03, 0.025))])
border = rn.ramp(edge, [(0.03, (0.4, 0.3, 0.18)), (0.04, (0.06, 0.06, 0.1)),
                        (0.14, (0.06, 0.06, 0.1)), (0.15, (0.4, 0.3, 0.18)),
                        (0.16, (0.4, 0.3, 0.18)), (0.17, (0, 0, 0))])
in_field = rn.math("GREATER_THAN", edge, 0.17)
pattern = rn.mix(in_field, border, field)
pile = rn.noise(300.0, 2.0, co)
wear = rn.noise(3.0, 3.0, co)
# Hand-dyed wool: each batch a shade different, in bands across the rug,
# and the pile's tufts lighter and darker.
abrash = rn.noise(1.5, 2.0, rn.mapping(co, scale=(0.2, 4.0, 1.0)))
pattern = rn.mix(rn.math("MULTIPLY", abrash, 0.5), pattern, (0.0, 0.0, 0.0), "OVERLAY")
pattern = rn.mix(rn.math("MULTIPLY", pile, 0.35), pattern, (0.0, 0.0, 0.0), "MULTIPLY")
rn.set(Base_Color=rn.mix(rn.math("MULTIPLY", wear, 0.35), pattern, (0.2, 0.15, 0.1)),
       Roughness=0.95, Sheen=1.0, Sheen_Tint=0.5,
       Normal=rn.bump(pile, 0.6, 0.002))
c.bevel(c.box((0.05, -0.2, 0.006), (RUG_W, RUG_D, 0.012), rug_mat), 0.005, 2)

# Presents: wrapped boxes with rounded edges, patterned paper with a faint
# crinkle and sheen, satin ribbons crossed over them and tied in a bow.
def paper(name, ground, ink, pattern):
    mat, n = c.material(name)
    co = n.coords("Object")
    if pattern == "stripes":
        f = n.wave(28.0, co, direction="DIAGONAL", profile="SAW")
        fac = n.math("GREATER_THAN", f, 0.7)
    elif pattern == "dots":
        fac = n.math("LESS_THAN", n.voronoi(30.0, co, randomness=0.0), 0.22)
    elif pattern == "plaid":
        bx = n.wave(9.0, co, direction="X", profile="SIN")
        bz = n.wave(9.0, co, direction="Y")
        bz2 = n.wave(9.0, co, direction="Z")
        fac = n.math("MAXIMUM", n.math("GREATER_THAN", bx, 0.8),
                     n.math("GREATER_THAN", n.math("MAXIMUM", bz, bz2), 0.85))
    else:  # a scatter of small golden stars, as printed paper
        cell = n.voronoi(22.0, co, randomness=0.6)
        fac = n.math("LESS_THAN", cell, 0.13)
    col = n.mix(fac, ground, ink)
    crinkle = n.noise(60.0, 4.0, co, distortion=0.4)
    metal = n.math("MULTIPLY", fac, 0.8 if pattern == "stars" else 0.0)
    n.set(Base_Color=col, Roughness=n.math("MULTIPLY_ADD", fac, -0.1, 0.32),
          Metallic=metal, Specular=0.5, Clearcoat=0.1, Clearcoat_Roughness=0.25,
          Normal=n.bump(crinkle, 0.12, 0.001))
    return mat


def satin(name, color):
    mat, n = c.material(name)
    threads = n.wave(1500.0, n.coords("Object"), direction="Z")
    n.set(Base_Color=color, Roughness=0.28, Anisotropic=0.8, Specular=0.7, Sheen=0.6,
          Sheen_Tint=0.8, Normal=n.bump(threads, 0.1, 0.0003))
    return mat


def rounded_box(name, center, size, angle, mat, radius):
    mesh = bpy.data.meshes.new(name)
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    bmesh.ops.scale(bm, vec=size, verts=bm.verts)
    bm.to_mesh(mesh)
    bm.free()
    obj = c.link(bpy.data.objects.new(name, mesh))
    obj.location = center
    obj.rotation_euler = (0, 0, angle)
    mesh.materials.append(mat)
    c.bevel(obj, radius, 3)
    c.smooth(obj)
    return obj


def ribbon_strip(name, edges, mat):
    """A strip of satin ribbon through (left, right) pairs of edge points,
    given its thickness."""
    verts = [tuple(point) for pair in edges for point in pair]
    faces = [(2 * i, 2 * i + 1, 2 * i + 3, 2 * i + 2) for i in range(len(edges) - 1)]
    obj = mesh_object(name, verts, faces, mat)
    obj.modifiers.new("Thick", "SOLIDIFY").thickness = 0.0012
    c.smooth(obj)
    return obj


def bow_loop(center, angle, side, width, size, mat, tilt):
    """One loop of a bow: a ribbon strip bent into a teardrop."""
    rot = Matrix.Rotation(angle, 3, "Z")
    along = rot @ Vector((side, 0, 0))
    across = rot @ Vector((0, 1, 0))
    edges, steps = [], 24
    for i in range(steps + 1):
        t = i / steps * 2 * math.pi
        out = size * (1 - math.cos(t)) * 0.5
        up = size * 0.45 * math.sin(t) + size * 0.35 * (1 - math.cos(t)) * 0.5
        base = Vector(center) + along * out + Vector((0, 0, up * 0.8 + 0.004))
        # Gathered into the knot at both ends, open to its full width at the far end.
        half = width / 2 * (0.35 + 0.65 * math.sin(t / 2))
        twist = across * half + Vector((0, 0, tilt * math.sin(t / 2) * width))
        edges.append((base - twist, base + twist))
    obj = ribbon_strip("Bow", edges, mat)
    sub = obj.modifiers.new("Smooth", "SUBSURF")
    sub.levels = sub.render_levels = 1
    return obj


def bow_tail(center, angle, width, length, mat, lift):
    """A loose end of the ribbon from the knot, lying across the lid in a
    gentle wave and cut in a V at its end."""
    rot = Matrix.Rotation(angle, 3, "Z")
    along = rot @ Vector((1, 0, 0))
    across = rot @ Vector((0, 1, 0))
    edges, steps = [], 12
    for i in range(steps + 1):
        t = i / steps
        base = (Vector(center) + along * length * t
                + across * 0.15 * length * math.sin(t * math.pi * 1.3)
                + Vector((0, 0, lift * (1 - t) + 0.002)))
        notch = along * width * 0.6 if i == steps else Vector((0, 0, 0))
        edges.append((base - across * width / 2, base + across * width / 2 - notch))
    return ribbon_strip("BowTail", edges, mat)


papers = [((0.5, 0.02, 0.03), (0.85, 0.8, 0.7), "stripes", (0.85, 0.65, 0.25)),
          ((0.02, 0.16, 0.07), (0.75, 0.6, 0.3), "stars", (0.65, 0.02, 0.03)),
          ((0.8, 0.76, 0.68), (0.55, 0.03, 0.04), "dots", (0.6, 0.02, 0.03)),
          ((0.45, 0.3, 0.16), (0.85, 0.82, 0.75), "dots", (0.05, 0.2, 0.08)),
          ((0.04, 0.07, 0.25), (0.8, 0.62, 0.3), "stars", (0.8, 0.75, 0.6)),
          ((0.45, 0.03, 0.04), (0.06, 0.15, 0.07), "plaid", (0.85, 0.82, 0.72)),
          ((0.6, 0.5, 0.3), (0.5, 0.05, 0.04), "stripes", (0.5, 0.02, 0.03))]
presents = [(-0.55, -0.45, 0.36, 0.3, 0.24, 0.3), (0.45, -0.5, 0.3, 0.3, 0.3, -0.2),
            (-0.05, -0.62, 0.26, 0.2, 0.16, 0.1), (0.85, -0.15, 0.4, 0.35, 0.2, 0.4),
            (-0.9, -0.1, 0.3, 0.3, 0.38, -0.3), (0.2, -0.85, 0.18, 0.18, 0.14, 0.6),
            (-0.35, -0.85, 0.2, 0.16, 0.12, -0.5)]
for i, (x, y, w, d, h, ang) in enumerate(presents):
    ground, ink, pattern, ribbon_col = papers[i % len(papers)]
    wrap = paper(f"Paper{i}", ground, ink, pattern)
    ribbon = satin(f"Ribbon{i}", ribbon_col)
    z0 = 0.012
    rounded_box("Present", (x, y, z0 + h / 2), (w, d, h), ang, wrap, 0.006)
    band = min(w, d) * 0.1
    rounded_box("Band", (x, y, z0 + h / 2), (w + 0.004, band, h + 0.004), ang, ribbon, 0.002)
    rounded_box("Band", (x, y, z0 + h / 2), (band, d + 0.004, h + 0.004), ang, ribbon, 0.002)
    top = (x, y, z0 + h + 0.002)
    size = min(w, d) * 0.32
    for side, turn in ((-1, 0.5), (1, 0.5)):
        bow_loop(top, ang + turn * side, side, band * 1.3, size, ribbon, 0.3 * side)
    for turn in (-1.1, 2.2):
        bow_tail(top, ang + turn, band * 0.9, size * 1.1, ribbon, band * 0.3)
    c.sphere((x, y, z0 + h + band * 0.35), band * 0.45, ribbon, segments=16, rings=8,
             scale=(1.0, 0.8, 0.7))

c.glow(threshold=1.0, mix=-0.85)
c.render(args.out)
