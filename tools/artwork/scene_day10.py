"""Day 10: a glazed plate heaped with Christmas biscuits (cinnamon stars under
white icing, jam rings, vanilla crescents in icing sugar) on a plank table
beside a linen napkin, lit from a window close by on the left."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bpy  # noqa: E402
import common as c  # noqa: E402

args = c.Args(default_samples=256)
scene = c.setup(480, 343, args.samples, seed=10, percent=args.percent)
# The dark glaze shows every stray indirect sample as a golden speck: clamp
# harder and keep sampling the dark parts longer.
scene.cycles.sample_clamp_indirect = 2.5
scene.cycles.adaptive_threshold = 0.005
c.world("interior.exr", strength=0.012, rotation=0.5, tint=(1.0, 0.92, 0.85))
c.camera((0.02, -0.36, 0.235), (0.0, 0.035, 0.0), lens=55, fstop=2.8, focus=0.44)
random.seed(10)

c.plane((0, 0.5, 0), 6.0, c.floorboards("Table", tone=(0.13, 0.07, 0.035), plank=0.16,
                                        length=2.4, roughness=0.4))
# A window close by on the left, a little behind the plate: near enough
# that the light falls off visibly across the plate and casts soft shadows
# to the right, while the table further back stays in the dusk of the room.
c.area_light((-0.42, 0.12, 0.15), (0.05, 0.0, 0.0), 0.25, 11, color=(1.0, 0.96, 0.9),
             size_y=0.4)
# The window's upper panes, seen in the glaze: a soft sheen across the back of
# the plate. Narrowed so it lights little of the table itself.
c.area_light((0.02, 0.5, 0.42), (0.0, 0.02, 0.0), 0.5, 0.06, color=(0.95, 0.97, 1.0),
             size_y=0.25, spread_deg=40)
c.area_light((0.7, -0.4, 0.35), (0, 0, 0.02), 0.8, 0.3, color=(1.0, 0.9, 0.8))


# --- materials ----------------------------------------------------------------

def dough(name, base, brown, speckle=0.0):
    """Baked dough: a porous, slightly bumpy crumb, mottled, browning
    towards the rims and the underside."""
    mat, n = c.material(name)
    co = n.coords("Object")
    geo = n.node("ShaderNodeNewGeometry")
    up = n.xyz(geo.outputs["Normal"])[2]
    # No two came out of the oven alike: some paler, some well baked.
    baked = n.node("ShaderNodeObjectInfo").outputs["Random"]
    base = n.mix(baked, tuple(min(1.0, v * 1.12) for v in base),
                 tuple(v * v / max(base) * 0.85 for v in base))
    mottle = n.noise(90.0, 6.0, co)
    col = n.mix(n.math("MULTIPLY_ADD", mottle, 0.4, -0.15, clamp=True), base,
                tuple(v * 0.6 for v in brown))
    # Browner where the surface turns away from the top, and on ridges.
    rim = n.math("ADD", n.math("SUBTRACT", 1.0, up),
                 n.math("MULTIPLY", n.math("SUBTRACT", geo.outputs["Pointiness"], 0.5), 2.0))
    rim = n.math("ADD", rim, n.math("MULTIPLY", n.noise(40.0, 3.0, co), 0.5))
    rim = n.math("ADD", rim, n.math("MULTIPLY", baked, 0.35))
    col = n.mix(n.ramp(rim, [(0.3, (0, 0, 0)), (0.95, (1, 1, 1))]), col, brown)
    pores = n.voronoi(420.0, co)
    if speckle:
        # Ground almonds and spice: small dark flecks in the dough.
        flecks = n.math("LESS_THAN", n.voronoi(260.0, co, randomness=1.0), speckle)
        col = n.mix(flecks, col, tuple(v * 0.5 for v in brown))
    crumb = n.math("ADD", n.math("MULTIPLY", n.noise(160.0, 8.0, co, roughness=0.7), 0.8),
                   n.math("MULTIPLY", pores, 0.6))
    n.set(Base_Color=col, Roughness=0.62, Specular=0.35,
          Normal=n.bump(crumb, 0.55, 0.0004))
    return mat


def sugared(name, base, brown, most=0.85):
    """Dough under icing sugar: white where the sugar settles on top, with
    tiny crystals that catch the light."""
    mat = dough(name, base, brown)
    n = c.Nodes(mat)
    out = mat.node_tree.nodes["Material Output"]
    crumb_bsdf = n.p
    sugar = n.node("ShaderNodeBsdfPrincipled")
    co = n.coords("Object")
    crystals = n.voronoi(2500.0, co, out="Color")
    sugar.inputs["Base Color"].default_value = (0.92, 0.91, 0.88, 1)
    sugar.inputs["Roughness"].default_value = 0.3
    sugar.inputs["Specular"].default_value = 0.8
    n._set(sugar.inputs["Normal"], n.bump(n.xyz(crystals)[0], 0.9, 0.0002))
    up = n.xyz(n.node("ShaderNodeNewGeometry").outputs["Normal"])[2]
    drift = n.noise(220.0, 4.0, co)
    cover = n.math("MULTIPLY", n.math("SUBTRACT", up, 0.45, clamp=True),
                   n.ramp(drift, [(0.4, (0.0, 0.0, 0.0)), (0.75, (1.3, 1.3, 1.3))]))
    cover = n.math("MINIMUM", cover, most)
    mix = n.node("ShaderNodeMixShader")
    n._set(mix.inputs["Fac"], cover)
    mat.node_tree.links.new(crumb_bsdf.outputs[0], mix.inputs[1])
    mat.node_tree.links.new(sugar.outputs[0], mix.inputs[2])
    mat.node_tree.links.new(mix.outputs[0], out.inputs["Surface"])
    return mat


def icing_material():
    """Meringue icing: off-white, dried to a fine crackle, a little toasted
    at the thin edges."""
    mat, n = c.material("Icing")
    co = n.coords("Object")
    up = n.xyz(n.node("ShaderNodeNewGeometry").outputs["Normal"])[2]
    cracks = n.voronoi(140.0, co, feature="DISTANCE_TO_EDGE")
    crack_lines = n.math("SUBTRACT", 1.0, n.math("LESS_THAN", cracks, 0.04))
    col = n.mix(n.math("SUBTRACT", 1.0, up), (0.86, 0.83, 0.76), (0.78, 0.66, 0.46))
    col = n.mix(n.math("MULTIPLY", n.noise(70.0, 4.0, co), 0.35), col, (0.8, 0.72, 0.58))
    # The cracks open onto the spiced dough underneath.
    col = n.mix(n.math("MULTIPLY", n.math("LESS_THAN", cracks, 0.025), 0.6), col,
                (0.35, 0.2, 0.1))
    # Dried egg white: satin where it set smooth, dull where it is rough.
    sheen = n.math("MULTIPLY_ADD", n.noise(45.0, 3.0, co), 0.35, 0.22)
    n.set(Base_Color=col, Roughness=sheen, Specular=0.5,
          Normal=n.bump(n.math("ADD", crack_lines, n.math("MULTIPLY", n.noise(300.0, 6.0, co),
                                                             0.6)), 0.45, 0.0003))
    return mat


def jam_material():
    """Redcurrant jam: a glossy, translucent surface over a deep red body."""
    mat, n = c.material("Jam")
    n.set(Base_Color=(0.75, 0.05, 0.04), Roughness=0.03, Transmission=0.9, IOR=1.45,
          Normal=n.bump(n.noise(90.0, 3.0, n.coords("Object")), 0.08, 0.0002))
    absorb = n.node("ShaderNodeVolumeAbsorption", {"Color": (0.8, 0.03, 0.03),
                                                   "Density": 220.0})
    mat.node_tree.links.new(absorb.outputs[0],
                            mat.node_tree.nodes["Material Output"].inputs["Volume"])
    return mat


cinnamon_dough = dough("Cinnamon", (0.3, 0.14, 0.06), (0.12, 0.045, 0.018), speckle=0.12)
butter_dough = sugared("Butter", (0.5, 0.25, 0.07), (0.24, 0.08, 0.02), most=0.3)
vanilla_dough = sugared("Vanilla", (0.66, 0.4, 0.15), (0.36, 0.14, 0.04), most=0.8)
icing = icing_material()
jam = jam_material()


# --- biscuits -----------------------------------------------------------------

def prism(outline, height, mat, name):
    n = len(outline)
    verts = [(x, y, 0.0) for x, y in outline] + [(x, y, height) for x, y in outline]
    faces = [list(reversed(range(n))), list(range(n, 2 * n))]
    faces += [(i, (i + 1) % n, n + (i + 1) % n, n + i) for i in range(n)]
    mesh = bpy.data.meshes.new(name)
    mesh.from_pydata(verts, [], faces)
    obj = c.link(bpy.data.objects.new(name, mesh))
    c.bevel(obj, height * 0.3, 2)
    obj.data.materials.append(mat)
    return obj


def place(obj, location, angle, tilt):
    # Turned first, then tipped: the tilt stays towards the biscuit it leans on.
    obj.rotation_mode = "ZXY"
    obj.location = location
    obj.rotation_euler = (tilt[0], tilt[1], angle)
    return obj


def star_outline(outer, inner, points=5):
    out = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.pi / 2 + i * math.pi / points
        out.append((r * math.cos(a), r * math.sin(a)))
    return out


def rounded_slab(r_out, height, r_in=0.0, edge=0.35):
    """A closed (radius, height) outline of a disc or ring with rounded
    edges, for revolve()."""
    rad = height * edge
    pts = []
    for k in range(6):
        a = -math.pi / 2 + k * math.pi / 10
        pts.append((r_out - rad + rad * math.cos(a), rad + rad * math.sin(a)))
    for k in range(6):
        a = k * math.pi / 10
        pts.append((r_out - rad + rad * math.cos(a), height - rad + rad * math.sin(a)))
    if r_in:
        for k in range(6):
            a = math.pi / 2 + k * math.pi / 10
            pts.append((r_in + rad + rad * math.cos(a), height - rad + rad * math.sin(a)))
        for k in range(6):
            a = math.pi + k * math.pi / 10
            pts.append((r_in + rad + rad * math.cos(a), rad + rad * math.sin(a)))
    else:
        pts = [(0.0, 0.0)] + pts + [(0.0, height)]
    return pts


count = [0]


def seed():
    count[0] += 1
    return count[0]


# (x, y) tilt of the next biscuit, set when it rests on the edge of another.
LEAN = [0.0, 0.0]


def tilt():
    return (LEAN[0] + random.uniform(-0.04, 0.04), LEAN[1] + random.uniform(-0.04, 0.04))


def cinnamon_star(x, y, z):
    a, t = random.uniform(0, 2 * math.pi), tilt()
    s = random.uniform(0.95, 1.05)
    base = place(prism(star_outline(0.028 * s, 0.0155 * s), 0.008, cinnamon_dough, "Star"),
                 (x, y, z), a, t)
    c.lumpy(base, lumps=0.0008, seed=seed())
    top = place(prism(star_outline(0.0255 * s, 0.0138 * s), 0.0022, icing, "StarIcing"),
                (x, y, z + 0.0072), a, t)
    c.lumpy(top, voxel=0.0005, lumps=0.0005, lump_size=0.003, seed=seed())


def jam_ring(x, y, z):
    a, t = random.uniform(0, 2 * math.pi), tilt()
    base = place(c.revolve("Base", rounded_slab(0.026, 0.0045), 48, butter_dough), (x, y, z),
                 a, t)
    c.lumpy(base, seed=seed())
    top = place(c.revolve("Top", rounded_slab(0.026, 0.0045, r_in=0.0095), 48, butter_dough),
                (x, y, z + 0.0048), a, t)
    c.lumpy(top, seed=seed())
    # The jam fills the window and bulges a little above it.
    dome = c.sphere((x, y, z + 0.0058), 0.0108, jam, segments=32, rings=16,
                    scale=(1.0, 1.0, 0.34), unique=True)
    dome.rotation_euler = (t[0], t[1], 0)


def crescent(x, y, z):
    a = random.uniform(0, 2 * math.pi)
    pts, radii = [], []
    for i in range(11):
        u = i / 10
        ang = a + (u - 0.5) * 2.5
        pts.append((0.021 * math.cos(ang), 0.021 * math.sin(ang), 0.0))
        radii.append(0.2 + 0.8 * math.sin(u * math.pi) ** 0.7)
    obj = c.curve_tube(pts, 0.0085, vanilla_dough, name="Crescent", resolution=6,
                       radii=radii)
    obj.data.bevel_resolution = 6
    bpy.context.view_layer.objects.active = obj
    obj.select_set(True)
    bpy.ops.object.convert(target="MESH")
    obj = bpy.context.active_object
    obj.select_set(False)
    # Flat underneath, as it lay on the baking tray.
    for v in obj.data.vertices:
        v.co.z = max(v.co.z * 0.78, -0.0035)
    obj.location = (x, y, z + 0.0036)
    obj.rotation_mode = "ZXY"
    obj.rotation_euler = (*tilt(), 0.0)
    c.lumpy(obj, lumps=0.0006, seed=seed())


# --- the plate and the napkin -------------------------------------------------

glaze, gn = c.material("Glaze")
pco = gn.coords("Object")
radial = gn.node("ShaderNodeVectorMath", operation="LENGTH")
gn.nt.links.new(pco, radial.inputs[0])
speck = gn.math("LESS_THAN", gn.voronoi(500.0, pco), 0.05)
# A reactive green glaze: darker where it pooled in the well, breaking to
# the pale clay body along the rim.
pool = gn.math("ADD", gn.math("MULTIPLY", radial.outputs["Value"], 5.0),
               gn.math("MULTIPLY", gn.noise(14.0, 4.0, pco, distortion=0.6), 0.5))
glaze_col = gn.ramp(pool, [(0.2, (0.008, 0.02, 0.013)), (0.75, (0.025, 0.06, 0.04))])
glaze_col = gn.mix(speck, glaze_col, (0.03, 0.02, 0.012))
rim = gn.math("GREATER_THAN", gn.math("ADD", radial.outputs["Value"],
                                      gn.math("MULTIPLY", gn.noise(60.0, 2.0, pco), 0.006)),
              0.153)
gn.set(Base_Color=gn.mix(rim, glaze_col, (0.42, 0.3, 0.2)), Roughness=0.2, Specular=0.5,
       Clearcoat=1.0, Clearcoat_Roughness=0.04,
       Clearcoat_Normal=gn.bump(gn.noise(9.0, 2.0, pco), 0.06, 0.002))
profile = [(0.0, 0.002), (0.09, 0.002), (0.1, 0.006), (0.155, 0.016), (0.16, 0.018),
           (0.158, 0.02), (0.1, 0.009), (0.0, 0.007)]
plate = c.lathe("Plate", profile, 96)
plate.data.materials.append(glaze)

linen, ln = c.material("Linen")
lco = ln.coords("Object")
weave = ln.math("ADD", ln.wave(2200.0, lco, direction="X"),
                ln.wave(2200.0, lco, direction="Y"))
slubs = ln.noise(60.0, 3.0, ln.mapping(lco, scale=(1.0, 12.0, 1.0)))
lx, ly, _ = ln.xyz(lco)
hem = ln.math("MINIMUM", ln.math("SUBTRACT", 0.2, ln.math("ABSOLUTE", lx)),
              ln.math("SUBTRACT", 0.2, ln.math("ABSOLUTE", ly)))
stripe = ln.math("MULTIPLY", ln.math("GREATER_THAN", hem, 0.018),
                 ln.math("LESS_THAN", hem, 0.03))
cloth = ln.mix(ln.math("MULTIPLY", slubs, 0.4), (0.72, 0.68, 0.6), (0.58, 0.53, 0.45))
ln.set(Base_Color=ln.mix(stripe, cloth, (0.45, 0.04, 0.04)), Roughness=0.85, Sheen=0.6,
       Normal=ln.bump(ln.math("ADD", weave, ln.math("MULTIPLY", slubs, 0.5)), 0.25, 0.0003))


def napkin(x, y, angle):
    """A square of linen lying in loose folds."""
    size, cells = 0.4, 80
    verts, faces = [], []
    for j in range(cells + 1):
        for i in range(cells + 1):
            u, v = i / cells - 0.5, j / cells - 0.5
            fold = (0.004 * math.sin(u * 9.0 + v * 4.0) ** 2
                    + 0.0025 * math.sin(v * 15.0 + 1.3 * u) ** 2
                    + 0.006 * max(0.0, u + v - 0.45) ** 1.2)
            verts.append((u * size, v * size, 0.0012 + fold))
    for j in range(cells):
        for i in range(cells):
            k = j * (cells + 1) + i
            faces.append((k, k + 1, k + cells + 2, k + cells + 1))
    mesh = bpy.data.meshes.new("Napkin")
    mesh.from_pydata(verts, [], faces)
    obj = c.link(bpy.data.objects.new("Napkin", mesh))
    obj.location = (x, y, 0)
    obj.rotation_euler = (0, 0, angle)
    obj.modifiers.new("Cloth", "SOLIDIFY").thickness = 0.0012
    c.smooth(obj)
    mesh.materials.append(linen)
    return obj


napkin(-0.24, -0.05, 0.35)


def on_plate():
    r = 0.112 * math.sqrt(random.random())
    a = random.uniform(0, 2 * math.pi)
    return r * math.cos(a), r * math.sin(a)


makers = [cinnamon_star, jam_ring, crescent]
# Heaped by hand: closer than their size, so later ones rest on the edge of
# one already lying there and tip away from it.
placed = c.scatter_points(22, on_plate, lambda x, y: 0.0185)
for i, (x, y, r) in enumerate(placed):
    below = [(px - x, py - y) for px, py, _ in placed[:i]
             if (px - x) ** 2 + (py - y) ** 2 < 0.05 ** 2]
    z = 0.0071
    LEAN[:] = [0.0, 0.0]
    if below:
        dx, dy = min(below, key=lambda d: d[0] ** 2 + d[1] ** 2)
        dist = math.hypot(dx, dy)
        # Tipped no further than the one below lets it, and sunk into it a
        # little rather than hovering: the overlap hides under the top one.
        lean = random.uniform(0.07, 0.11)
        LEAN[:] = [lean * dy / dist, -lean * dx / dist]
        z += 0.0038
    random.choice(makers)(x, y, z)
LEAN[:] = [0.0, 0.0]
# A few beside the plate, two of them on the napkin.
for i, (x, y, z) in enumerate([(0.2, -0.07, 0.0), (-0.2, -0.12, 0.004),
                               (-0.25, 0.0, 0.005), (0.17, 0.12, 0.0)]):
    makers[(i + 1) % 3](x, y, z)

bark_mat, bn = c.material("CinnamonBark")
bco = bn.coords("Object")
bn.set(Base_Color=bn.mix(bn.noise(200.0, 4.0, bco), (0.24, 0.09, 0.035), (0.16, 0.06, 0.025)),
       Roughness=0.75,
       Normal=bn.bump(bn.wave(900.0, bco, direction="Z", distortion=2.0), 0.4, 0.0003))
for x, y, a in [(-0.12, 0.17, 0.4), (-0.105, 0.185, 0.5)]:
    stick = c.cylinder((x, y, 0.0066), 0.0065, 0.11, bark_mat, vertices=24,
                       rotation=(0, math.pi / 2, a), unique=True)
    c.lumpy(stick, voxel=0.0007, lumps=0.0005, seed=seed())
c.fir_twig([(0.12, 0.2, 0.01), (0.2, 0.22, 0.015), (0.3, 0.26, 0.01)], count=2200, seed=3)
c.fir_twig([(-0.4, 0.12, 0.01), (-0.32, 0.16, 0.014), (-0.24, 0.2, 0.01)], count=2000, seed=4)

far = c.emission("FarBulb", (1.0, 0.5, 0.15), 8.0, sample_as_light=False)
for k in range(24):
    t = k / 23
    pos = (-0.9 + 1.8 * t, 1.5 + random.uniform(-0.1, 0.1),
           0.45 - 0.25 * math.sin(t * math.pi) + random.uniform(-0.02, 0.02))
    c.bokeh_bulb(pos, 0.011, far)

c.render(args.out)
