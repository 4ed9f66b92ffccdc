"""Day 11: a village lane at night after fresh snow, seen at eye height:
half-timbered and plastered houses with lit, curtained windows, thick snow on
the roofs and sills, icicles, street lamps throwing pools of warm light on
the snow, sledge tracks and footprints leading up the lane to the church."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bmesh  # noqa: E402
import bpy  # noqa: E402
import common as c  # noqa: E402
from mathutils import Matrix, Vector, noise  # noqa: E402

args = c.Args(default_samples=256)
scene = c.setup(480, 343, args.samples, seed=11, percent=args.percent)
# Dark snow lit by many small sources: sample until it is clean.
scene.cycles.adaptive_threshold = 0.004
scene.cycles.sample_clamp_indirect = 4.0
random.seed(11)

# Overcast night sky: no stars while it snows, the clouds lit faintly orange
# by the village near the horizon, deep blue above.
w = bpy.data.worlds.new("Night")
bpy.context.scene.world = w
w.use_nodes = True
wn = w.node_tree
sky = wn.nodes["Background"]
coords = wn.nodes.new("ShaderNodeTexCoord")
sep = wn.nodes.new("ShaderNodeSeparateXYZ")
ramp = wn.nodes.new("ShaderNodeValToRGB")
ramp.color_ramp.elements[0].position = 0.0
ramp.color_ramp.elements[0].color = (0.06, 0.04, 0.03, 1)
ramp.color_ramp.elements.new(0.12).color = (0.014, 0.015, 0.026, 1)
ramp.color_ramp.elements[-1].position = 0.5
ramp.color_ramp.elements[-1].color = (0.004, 0.006, 0.016, 1)
wn.links.new(coords.outputs["Generated"], sep.inputs["Vector"])
wn.links.new(sep.outputs["Z"], ramp.inputs["Fac"])
wn.links.new(ramp.outputs["Color"], sky.inputs["Color"])
sky.inputs["Strength"].default_value = 0.4

EYE = (0.4, -9.0, 1.65)
c.camera(EYE, (1.4, 30.0, 3.2), lens=35, fstop=2.8, focus=16.0)
moon = bpy.data.lights.new("Moon", "SUN")
moon.energy = 0.015
moon.color = (0.6, 0.72, 1.0)
moon.angle = math.radians(15)
moon_obj = c.link(bpy.data.objects.new("Moon", moon))
moon_obj.rotation_euler = (math.radians(55), 0, math.radians(-30))


def lane_x(y):
    """The lane bends gently on its way up to the church."""
    return 0.9 * math.sin(y / 14.0)


# --- snow -------------------------------------------------------------------

snow, sn = c.material("Snow")
sco = sn.coords("World")
sx, sy, _ = sn.xyz(sco)
# Trodden snow in the lane is packed greyer, most of all in the runners'
# grooves; the same curves as in ground_height below.
d = sn.math("SUBTRACT", sx, sn.math("MULTIPLY", sn.math("SINE", sn.math("DIVIDE", sy, 14.0)), 0.9))
groove = sn.math("SUBTRACT", d, sn.math("MULTIPLY_ADD",
                                        sn.math("SINE", sn.math("DIVIDE", sy, 5.0)), 0.15, 0.45))
runners = sn.math("LESS_THAN", sn.math("ABSOLUTE", sn.math("SUBTRACT",
                                                           sn.math("ABSOLUTE", groove), 0.22)),
                  0.03)
trodden = sn.math("MULTIPLY", sn.math("LESS_THAN", sn.math("ABSOLUTE", d), 2.3),
                  sn.math("MULTIPLY_ADD", sn.noise(1.5, 3.0, sco), 0.8, 0.1))
packed = sn.math("MINIMUM", sn.math("ADD", sn.math("MULTIPLY", trodden, 0.45), runners), 1.0)
sn.set(Base_Color=sn.mix(packed, (0.8, 0.85, 0.95), (0.5, 0.52, 0.57)), Roughness=0.75,
       Specular=0.45)
sn.set(
       Normal=sn.bump(sn.math("ADD", sn.noise(6.0, 6.0, sco),
                              sn.math("MULTIPLY", sn.noise(60.0, 3.0, sco), 0.3)),
                      0.08, 0.02))

# The near ground is modelled finely enough to hold tracks: banks where
# the lane was cleared, two sledge runners and a line of footprints.
X0, X1, Y0, Y1, CELL = -11.0, 12.0, -9.0, 34.0, 0.07
nx, ny = int((X1 - X0) / CELL), int((Y1 - Y0) / CELL)
steps = []
y = -8.6
side = 1
while y < 30.0:
    off = lane_x(y) - 1.1 + 0.14 * side + 0.06 * math.sin(y * 0.7)
    steps.append((off, y, side))
    y += random.uniform(0.33, 0.4)
    side = -side


def ground_height(x, y):
    d = x - lane_x(y)
    h = 0.05 * noise.noise(Vector((x * 0.6, y * 0.6, 0.3)))
    h += 0.012 * noise.noise(Vector((x * 4.0, y * 4.0, 1.7)))
    # Banks of shovelled snow along both sides of the lane.
    bank = max(0.0, abs(d) - 2.6)
    h += min(0.35, bank * 0.35) * (0.8 + 0.3 * noise.noise(Vector((x * 0.4, y * 0.4, 5.0))))
    # Sledge runners: two narrow grooves wandering slightly.
    for runner in (-0.22, 0.22):
        g = d - 0.45 - 0.15 * math.sin(y / 5.0) - runner
        h -= 0.045 * math.exp(-(g / 0.03) ** 2)
    # The middle of the lane is trodden flatter and lower.
    h -= 0.04 * math.exp(-(d / 2.0) ** 2)
    return h


def footprint_depth(x, y):
    depth = 0.0
    for fx, fy, s in steps:
        if abs(fy - y) > 0.2 or abs(fx - x) > 0.12:
            continue
        u = (y - fy) / 0.15
        v = (x - fx) / 0.055
        r = u * u + v * v
        if r < 1.0:
            depth = max(depth, 0.06 * (1.0 - r) ** 0.5)
    return depth


bm = bmesh.new()
verts = []
for j in range(ny + 1):
    y = Y0 + j * CELL
    row = []
    for i in range(nx + 1):
        x = X0 + i * CELL
        z = ground_height(x, y)
        if abs(x - lane_x(y) + 1.1) < 0.4:
            z -= footprint_depth(x, y)
        row.append(bm.verts.new((x, y, z)))
    verts.append(row)
for j in range(ny):
    for i in range(nx):
        bm.faces.new((verts[j][i], verts[j][i + 1], verts[j + 1][i + 1], verts[j + 1][i]))
mesh = bpy.data.meshes.new("Lane")
bm.to_mesh(mesh)
bm.free()
lane = c.link(bpy.data.objects.new("Lane", mesh))
c.smooth(lane)
lane.data.use_auto_smooth = False
mesh.materials.append(snow)
far_ground = c.plane((0, 60, -0.03), 400.0, snow)


# --- materials ----------------------------------------------------------------

def plaster(name, color):
    mat = c.plaster(name, color, scale=0.6, strength=0.15)
    n = c.Nodes(mat)
    # Damp and grime creep up from the ground.
    zpos = n.xyz(n.coords("World"))[2]
    grime = n.math("SUBTRACT", 1.0, n.math("DIVIDE", zpos, 1.2, clamp=True))
    base = n.p.inputs["Base Color"].links[0].from_socket
    n.set(Base_Color=n.mix(n.math("MULTIPLY", grime, 0.5), base,
                           tuple(v * 0.45 for v in color)))
    return mat


def timber_material():
    mat, n = c.material("Timber")
    co = n.coords("World")
    grain = n.noise(3.0, 6.0, n.mapping(co, scale=(12.0, 12.0, 1.0)), distortion=1.0)
    n.set(Base_Color=n.mix(grain, (0.045, 0.025, 0.015), (0.09, 0.05, 0.03)),
          Roughness=0.8, Normal=n.bump(n.noise(40.0, 6.0, co), 0.4, 0.01))
    return mat


def stone_material():
    """Rubble stone of the plinths: irregular blocks with mortar between."""
    mat, n = c.material("Stone")
    co = n.mapping(n.coords("World"), scale=(1.0, 1.0, 1.8))
    cells = n.voronoi(3.0, co, feature="DISTANCE_TO_EDGE")
    block = n.voronoi(3.0, co, out="Color")
    mortar = n.math("LESS_THAN", cells, 0.06)
    tone = n.mix(n.xyz(block)[0], (0.12, 0.11, 0.1), (0.22, 0.2, 0.17))
    n.set(Base_Color=n.mix(mortar, tone, (0.3, 0.28, 0.25)), Roughness=0.85,
          Normal=n.bump(n.math("ADD", n.math("MULTIPLY", mortar, -1.0), n.noise(20.0, 6.0, co)),
                        0.6, 0.02))
    return mat


def tiles_material():
    mat, n = c.material("Tiles")
    co = n.coords("World")
    n.set(Base_Color=n.mix(n.noise(4.0, 3.0, co), (0.1, 0.035, 0.025), (0.16, 0.06, 0.04)),
          Roughness=0.7)
    return mat


def window_light():
    """The room behind a lit window: warm light brightest under the
    ceiling lamp, curtains drawn to both sides glowing through their
    fabric, each window a little different."""
    mat, n = c.material("WindowLight")
    co = n.coords("Object")
    u, v, _ = n.xyz(co)
    rnd = n.node("ShaderNodeObjectInfo").outputs["Random"]
    au = n.math("ABSOLUTE", u)
    room = n.math("SUBTRACT", 1.0, n.math("ADD", n.math("MULTIPLY", au, 0.9),
                                          n.math("MULTIPLY", n.math("SUBTRACT", 0.5, v), 0.5)))
    curtain = n.math("GREATER_THAN", n.math("ADD", au, n.math("MULTIPLY", v, 0.12)),
                     n.math("MULTIPLY_ADD", rnd, 0.12, 0.24))
    folds = n.math("MULTIPLY_ADD", n.math("SINE", n.math("MULTIPLY", u, 70.0)), 0.25, 0.6)
    warm = n.mix(rnd, (1.0, 0.52, 0.2), (1.0, 0.7, 0.38))
    fabric = n.mix(n.math("FRACT", n.math("MULTIPLY", rnd, 7.0)), (0.9, 0.25, 0.1),
                   (0.95, 0.8, 0.55))
    col = n.mix(curtain, warm, n.mix(1.0, warm, fabric, "MULTIPLY"))
    glow = n.math("MULTIPLY", n.math("MAXIMUM", room, 0.25),
                  n.mix(curtain, (1.0, 1.0, 1.0), n.mix(1.0, folds, (0.5, 0.5, 0.5), "MULTIPLY")))
    strength = n.math("MULTIPLY", n.xyz(glow)[0], n.math("MULTIPLY_ADD", rnd, 3.0, 4.5))
    # Seen directly and in reflections only: a hundred small glowing panes
    # sampled as lights leave the dark snow speckled at any sample count, so
    # the light they throw outside comes from window_spill() instead.
    path = n.node("ShaderNodeLightPath").outputs
    seen = n.math("MAXIMUM", path["Is Camera Ray"], path["Is Glossy Ray"])
    # A little of the glass's reflection over the light.
    n.set(Base_Color=(0.02, 0.02, 0.02), Roughness=0.05, Specular=0.5, Emission=col,
          Emission_Strength=n.math("MULTIPLY", strength, seen))
    mat.cycles.emission_sampling = "NONE"
    return mat


def window_spill(house, center, normal, size):
    """The warm light a lit window throws out onto its sill, the wall below
    and the snow, as a soft panel just outside the glass. Only windows near
    the camera get one; far away the spill is too small to see."""
    world = house.location + center
    if (world - Vector(EYE)).length > 24.0:
        return
    n = Vector(normal)
    # Aimed down and narrowed like light leaving through a deep reveal, so it
    # falls on the sill and the snow below, not on the houses across the lane.
    c.area_light(world + n * 0.12, world + n * 1.0 + Vector((0, 0, -1.5)), size[0], 14,
                 color=(1.0, 0.62, 0.32), size_y=size[1], spread_deg=90)


timber = timber_material()
stone = stone_material()
tiles = tiles_material()
lit_window = window_light()
dark_glass = c.principled("DarkGlass", (0.01, 0.012, 0.015), roughness=0.05)
paint = c.principled("FramePaint", (0.55, 0.52, 0.46), roughness=0.5)
shutter_greens = [c.principled("ShutterGreen", (0.03, 0.09, 0.05), roughness=0.55),
                  c.principled("ShutterRed", (0.18, 0.03, 0.02), roughness=0.55)]
ice = c.principled("Ice", (0.85, 0.9, 1.0), roughness=0.08, transmission=0.9, ior=1.31)


# --- houses -------------------------------------------------------------------

def part(parent, location, size, mat, rotation=(0, 0, 0), bevel=0.0):
    """A box placed relative to parent (a house, a roof, or None)."""
    obj = c.box(location, size, mat, rotation)
    obj.parent = parent
    if bevel:
        # Bevel needs real dimensions, not a scaled unit cube.
        obj.data = obj.data.copy()
        obj.data.transform(Matrix.Diagonal((*obj.scale, 1.0)))
        obj.scale = (1, 1, 1)
        c.bevel(obj, bevel, 3)
    return obj


def snow_slab(parent, location, size, rotation, soft=0.12):
    """A layer of snow with soft, rounded edges and a slightly uneven top."""
    obj = part(parent, location, size, snow, rotation, bevel=soft)
    sub = obj.modifiers.new("Dense", "SUBSURF")
    sub.subdivision_type = "SIMPLE"
    sub.levels = sub.render_levels = 3
    tex = bpy.data.textures.new("Drift", "CLOUDS")
    tex.noise_scale = 0.6
    disp = obj.modifiers.new("Drift", "DISPLACE")
    disp.texture = tex
    disp.texture_coords = "GLOBAL"
    disp.strength = min(0.06, size[2] * 0.3)
    obj.modifiers.new("Smooth", "SMOOTH").iterations = 3
    c.smooth(obj)
    obj.data.use_auto_smooth = False
    return obj


def window(house, face_pos, normal, along, z, lit, shutters):
    """A window in a wall: the pane (lit room or dark glass), a frame with
    a cross of glazing bars, a sill carrying snow, maybe shutters."""
    n = Vector(normal)
    a = Vector(along)
    ww, wh = 0.85, 1.15
    center = Vector(face_pos) + Vector((0, 0, z))
    rot = n.to_track_quat("Z", "Y").to_euler()
    pane = c.plane(center + n * 0.01, 1.0, lit_window if lit else dark_glass, rotation=rot)
    if lit:
        window_spill(house, center, normal, (ww, wh))
    pane.scale = (ww, wh, 1)
    pane.parent = house
    # Frame and reveal: boards around the opening standing out from the wall.
    for off, size in [(a * (ww / 2 + 0.05), (0.1, 0.12, wh + 0.2)),
                      (-a * (ww / 2 + 0.05), (0.1, 0.12, wh + 0.2)),
                      (Vector((0, 0, wh / 2 + 0.05)), (ww + 0.2, 0.12, 0.1))]:
        part(house, center + n * 0.06 + off, _orient(size, n), paint)
    for off, size in [(Vector((0, 0, 0.1)), (ww, 0.04, 0.05)),
                      (Vector((0, 0, 0)), (0.05, 0.04, wh))]:
        part(house, center + n * 0.03 + off, _orient(size, n), paint)
    sill_c = center + n * 0.1 + Vector((0, 0, -wh / 2 - 0.04))
    part(house, sill_c, _orient((ww + 0.3, 0.22, 0.06), n), paint)
    snow_slab(house, sill_c + Vector((0, 0, 0.06)) + n * 0.01,
              _orient((ww + 0.26, 0.22, 0.09), n), (0, 0, 0), soft=0.04)
    if shutters:
        for s in (-1, 1):
            part(house, center + n * 0.04 + a * s * (ww / 2 + 0.34),
                 _orient((0.42, 0.04, wh + 0.1), n), shutters)


def _orient(size, n):
    """Box dimensions (across, out of the wall, up) for a wall facing n."""
    across, out, up = size
    if abs(n.x) > abs(n.y):
        return (out, across, up)
    return (across, out, up)


def house(x, y, wd, dp, h, ridge_along_y, wall_color, half_timbered, seed, roofed=True):
    rnd = random.Random(seed)
    root = c.link(bpy.data.objects.new("House", None))
    root.location = (x, y, 0)
    wall = plaster(f"Wall{seed}", wall_color)
    part(root, (0, 0, h / 2 - 0.3), (wd, dp, h + 0.6), wall)
    part(root, (0, 0, 0.15), (wd + 0.08, dp + 0.08, 0.9), stone)
    if roofed:
        gable_roof(root, wd, dp, h, ridge_along_y, wall, rnd)
    windows(root, x, y, wd, dp, h, half_timbered, seed, rnd)
    return root


def gable_roof(root, wd, dp, h, ridge_along_y, wall, rnd):
    pitch = math.radians(rnd.uniform(42, 50))
    over = 0.45
    # Roof: build along local X (ridge along Y) and turn when needed.
    span, length = (wd, dp) if ridge_along_y else (dp, wd)
    rise = span / 2 * math.tan(pitch)
    roof = c.link(bpy.data.objects.new("Roof", None))
    roof.parent = root
    roof.location = (0, 0, h)
    roof.rotation_euler = (0, 0, 0 if ridge_along_y else math.pi / 2)
    # Gable triangles of wall under the roof.
    tri = bpy.data.meshes.new("Gable")
    hs, hl = span / 2, length / 2
    tri.from_pydata([(-hs, -hl, 0), (hs, -hl, 0), (0, -hl, rise),
                     (-hs, hl, 0), (hs, hl, 0), (0, hl, rise)], [],
                    [(0, 1, 2), (5, 4, 3), (0, 3, 4, 1), (1, 4, 5, 2), (2, 5, 3, 0)])
    gable = c.link(bpy.data.objects.new("Gable", tri))
    gable.parent = roof
    tri.materials.append(wall)
    slope = (span / 2 + over) / math.cos(pitch)
    for s in (-1, 1):
        mid = Vector((s * (span / 2 + over) / 2, 0, (rise - over * math.tan(pitch)) / 2))
        normal = Vector((s * math.sin(pitch), 0, math.cos(pitch)))
        rot = (0, s * pitch, 0)
        part(roof, mid + normal * 0.08, (slope, length + 2 * over * 0.6, 0.16), tiles, rot)
        thick = rnd.uniform(0.25, 0.38)
        snow_slab(roof, mid + normal * (0.16 + thick / 2) + Vector((s * 0.06, 0, -0.03)),
                  (slope + 0.2, length + 2 * over * 0.6 + 0.12, thick), rot, soft=0.14)
        # Icicles along the eave on the side that gets the afternoon sun.
        eave = Vector((s * (span / 2 + over + 0.05), 0, -over * math.tan(pitch) - 0.05))
        for k in range(int(length * 3)):
            if rnd.random() < 0.45:
                continue
            ly = -length / 2 - over * 0.5 + rnd.uniform(0, length + over)
            ln = rnd.uniform(0.06, 0.45) ** 1.3
            tip = c.link(bpy.data.objects.new("Icicle", icicle_mesh))
            tip.parent = roof
            tip.location = eave + Vector((0, ly, -ln / 2))
            tip.scale = (0.025 + ln * 0.05, 0.025 + ln * 0.05, ln)
    # Chimney with a cap of snow.
    if rnd.random() < 0.8:
        cx = rnd.uniform(-span * 0.2, span * 0.2)
        cy = rnd.uniform(-length * 0.3, length * 0.3)
        top = rise * (1 - abs(cx) / (span / 2)) + 0.8
        part(roof, (cx, cy, top / 2), (0.55, 0.55, top), stone)
        snow_slab(roof, (cx, cy, top + 0.08), (0.6, 0.6, 0.16), (0, 0, 0), soft=0.07)


def windows(root, x, y, wd, dp, h, half_timbered, seed, rnd):
    """Windows on the two faces the camera sees: the front (-Y) and the
    side towards the lane."""
    lane_side = -1 if x > lane_x(y) else 1
    faces = [((0, -dp / 2, 0), (0, -1, 0), (1, 0, 0), wd),
             ((lane_side * wd / 2, 0, 0), (lane_side, 0, 0), (0, 1, 0), dp)]
    shutters = shutter_greens[seed % 2] if rnd.random() < 0.5 else None
    floors = [1.5, 4.0] if h > 4.6 else [1.5]
    for pos, normal, along, span_f in faces:
        cols = max(1, int(span_f // 2.3))
        for fz in floors:
            for k in range(cols):
                u = (k + 0.5) / cols - 0.5
                p = Vector(pos) + Vector(along) * u * span_f
                window(root, p, normal, along, fz, rnd.random() < 0.72, shutters)
        if half_timbered:
            timber_frame(root, pos, normal, along, span_f, h, cols)


def timber_frame(root, pos, normal, along, span_f, h, cols):
    """Dark oak beams on the plaster: posts between the windows, a rail at
    each floor and braces in the corners."""
    n, a = Vector(normal), Vector(along)
    base = Vector(pos) + n * 0.03
    for k in range(cols + 1):
        u = max(-span_f / 2 + 0.08, min(span_f / 2 - 0.08, -span_f / 2 + k * span_f / cols))
        part(root, base + a * u + Vector((0, 0, h / 2 + 0.3)),
             _orient((0.16, 0.06, h - 0.6), n), timber)
    for z in [0.62, 2.8, h - 0.08]:
        part(root, base + Vector((0, 0, z)), _orient((span_f, 0.06, 0.16), n), timber)
    for s in (-1, 1):
        mid = base + a * s * (span_f / 2 - 0.5) + Vector((0, 0, 3.5))
        rot_axis = (0, s * 0.8, 0) if abs(n.y) > 0.5 else (s * 0.8, 0, 0)
        part(root, mid, _orient((0.14, 0.06, 1.3), n), timber, rotation=rot_axis)


bm = bmesh.new()
bmesh.ops.create_cone(bm, cap_ends=True, segments=8, radius1=0.0, radius2=1.0, depth=1.0)
icicle_mesh = bpy.data.meshes.new("Icicle")
bm.to_mesh(icicle_mesh)
bm.free()
c.smooth_mesh(icicle_mesh)
icicle_mesh.materials.append(ice)

walls = [(0.62, 0.55, 0.44), (0.55, 0.42, 0.3), (0.66, 0.62, 0.55), (0.5, 0.3, 0.22),
         (0.58, 0.56, 0.46)]
houses = [
    # Left of the lane, near to far.
    (-7.4, 1.0, 6.5, 8.0, 5.2, True, True), (-7.8, 11.0, 7.0, 7.5, 4.6, False, False),
    (-7.2, 20.0, 6.0, 7.0, 5.4, True, True), (-8.0, 29.0, 7.0, 7.0, 5.0, False, False),
    # Right of the lane.
    (7.6, -1.5, 6.0, 7.5, 4.8, False, False), (8.2, 8.5, 7.0, 8.0, 5.6, True, True),
    (7.4, 18.5, 6.0, 7.0, 4.6, True, False), (8.6, 27.0, 7.0, 7.0, 5.2, False, True),
]
for i, (x, y, wd, dp, h, along_y, timbered) in enumerate(houses):
    house(x, y, wd, dp, h, along_y, walls[i % len(walls)], timbered, i + 1)
# The church at the top of the lane: a tall tower with a steep spire.
church = house(1.8, 46.0, 5.0, 5.0, 15.0, True, (0.66, 0.62, 0.56), False, 40, roofed=False)
nave = house(1.8, 55.0, 9.0, 14.0, 8.0, True, (0.66, 0.62, 0.56), False, 41)
spire = c.lathe("Spire", [(3.2, 0.0), (0.05, 8.0)], 4)
spire.location = (1.8, 46.0, 15.0)
spire.rotation_euler = (0, 0, math.pi / 4)
spire.modifiers.remove(spire.modifiers["Smooth"])
spire.data.materials.append(tiles)
clock = c.emission("Clock", (1.0, 0.75, 0.45), 0.12)
c.cylinder((1.8, 46.0 - 2.56, 12.0), 0.8, 0.04, clock, vertices=32,
           rotation=(math.pi / 2, 0, 0))

# Fir trees behind and between the houses, with snow on their tiers.
needle = bpy.data.materials.new("FirSnow")
needle.use_nodes = True
fn = c.Nodes(needle)
up = fn.xyz(fn.node("ShaderNodeNewGeometry").outputs["Normal"])[2]
cover = fn.math("ADD", up, fn.math("MULTIPLY", fn.noise(3.0, 4.0, fn.coords("World")), 0.8))
fn.set(Base_Color=fn.ramp(cover, [(0.75, (0.01, 0.035, 0.018)), (0.95, (0.75, 0.8, 0.88))]),
       Roughness=0.7,
       Normal=fn.bump(fn.noise(12.0, 8.0, fn.coords("World")), 0.8, 0.1))


def ragged_cone(variant):
    bm = bmesh.new()
    bmesh.ops.create_cone(bm, cap_ends=True, segments=24, radius1=1.0, radius2=0.0, depth=1.0)
    bmesh.ops.subdivide_edges(bm, edges=bm.edges[:], cuts=3, use_grid_fill=True)
    offset = Vector((variant * 7.1, variant * 3.3, 0))
    for v in bm.verts:
        radial = Vector((v.co.x, v.co.y, 0))
        nval = noise.noise(v.co * 4.0 + offset)
        v.co += radial * (0.35 * nval) + Vector((0, 0, -0.08 * abs(nval)))
    mesh = bpy.data.meshes.new("Tier")
    bm.to_mesh(mesh)
    bm.free()
    c.smooth_mesh(mesh)
    mesh.materials.append(needle)
    return mesh


tier_meshes = [ragged_cone(k) for k in range(4)]


def fir(x, y, height):
    for t in range(5):
        r = height * 0.3 * (1 - t / 5.5)
        obj = c.link(bpy.data.objects.new("Tier", random.choice(tier_meshes)))
        obj.location = (x, y, t * height * 0.17 + height * 0.2)
        obj.scale = (r, r, height * 0.38)
        obj.rotation_euler = (0, 0, random.uniform(0, 6))


for _ in range(70):
    x = random.uniform(-30, 30)
    y = random.uniform(-2, 60)
    if min((x - hx) ** 2 + (y - hy) ** 2 for hx, hy, *_ in houses) < 36:
        continue
    if abs(x - lane_x(y)) < 6.0 or (abs(x - 1.8) < 6 and y > 40):
        continue
    fir(x, y, random.uniform(5.0, 11.0))

# A fence along the left of the lane in front of the first house, each post
# and rail carrying its line of snow.
fence_wood = timber
for k in range(9):
    fy = -8.0 + k * 1.6
    fx = lane_x(fy) - 3.4
    z0 = ground_height(fx, fy)
    part(None, (fx, fy, z0 + 0.45), (0.09, 0.09, 1.1), fence_wood,
         (0, 0, random.uniform(-0.05, 0.05)))
    snow_slab(None, (fx, fy, z0 + 1.04), (0.13, 0.13, 0.08), (0, 0, 0), soft=0.04)
    if k < 8:
        ny_ = fy + 0.8
        nx_ = (fx + lane_x(fy + 1.6) - 3.4) / 2
        for rz in (0.45, 0.85):
            part(None, (nx_, ny_, z0 + rz), (0.04, 1.6, 0.1), fence_wood)
            snow_slab(None, (nx_, ny_, z0 + rz + 0.08), (0.07, 1.55, 0.06), (0, 0, 0),
                      soft=0.025)

# A wooden sledge left in the lane, a little snow on its slats.
sledge_wood = c.wood("Sledge", dark=(0.12, 0.05, 0.02), light=(0.3, 0.14, 0.06), scale=2.0)
SX, SY = 2.0, -2.6
sz0 = ground_height(SX, SY) + 0.02
for s in (-0.2, 0.2):
    c.curve_tube([(SX + s, SY - 0.5, sz0), (SX + s, SY + 0.3, sz0), (SX + s, SY + 0.55, sz0 + 0.05),
                  (SX + s, SY + 0.6, sz0 + 0.22), (SX + s, SY + 0.45, sz0 + 0.3)],
                 0.014, sledge_wood, name="Runner")
    for yy in (-0.35, 0.0, 0.3):
        c.cylinder((SX + s, SY + yy, sz0 + 0.12), 0.018, 0.22, sledge_wood, vertices=8)
for k in range(5):
    yy = SY - 0.4 + k * 0.19
    part(None, (SX, yy, sz0 + 0.24), (0.5, 0.13, 0.025), sledge_wood, bevel=0.006)
snow_slab(None, (SX - 0.05, SY - 0.1, sz0 + 0.27), (0.3, 0.5, 0.035), (0, 0, 0.2), soft=0.015)

# Street lamps along the lane: a lantern on a post, each lighting its own
# pool of snow.
lamp_glass = c.emission("LampGlass", (1.0, 0.7, 0.4), 12.0, sample_as_light=False)
post = c.principled("Post", (0.015, 0.015, 0.015), metallic=0.7, roughness=0.45)
for lx_off, ly in [(3.0, 3.0), (-3.0, 12.5), (3.0, 22.0), (-2.8, 33.0)]:
    lx = lane_x(ly) + lx_off
    c.cylinder((lx, ly, 1.7), 0.06, 3.4, post, vertices=12)
    c.cylinder((lx, ly, 3.45), 0.12, 0.1, post, vertices=12)
    # The glass must not hide the light inside it.
    glass = part(None, (lx, ly, 3.72), (0.26, 0.26, 0.42), lamp_glass)
    glass.visible_shadow = False
    # Its light on the surroundings is the lights' job below: found by
    # diffuse rays, the small bright glass would only speckle the snow.
    glass.visible_diffuse = False
    cap = c.lathe("LampCap", [(0.24, 0.0), (0.02, 0.22)], 4)
    cap.location = (lx, ly, 3.93)
    cap.rotation_euler = (0, 0, math.pi / 4)
    cap.modifiers.remove(cap.modifiers["Smooth"])
    cap.data.materials.append(post)
    snow_slab(None, (lx, ly, 4.06), (0.2, 0.2, 0.09), (0, 0, math.pi / 4), soft=0.04)
    # Most of the light goes down under the cap into a pool on the snow; a
    # little spreads sideways through the glass onto the nearest walls.
    c.spot_light((lx, ly, 3.6), 650, size_deg=100, blend=0.8, radius=0.1,
                 color=(1.0, 0.6, 0.28))
    c.point_light((lx, ly, 3.72), 40, radius=0.12, color=(1.0, 0.62, 0.3))

# Snow still falling: flakes lit by whatever light is near them.
flake = c.principled("Flake", (0.9, 0.92, 0.95), roughness=0.8)
for _ in range(260):
    dist = random.uniform(3.0, 25.0)
    x = EYE[0] + random.uniform(-0.4, 0.4) * dist
    z = EYE[2] + random.uniform(-0.25, 0.3) * dist
    c.sphere((x, EYE[1] + dist, z), random.uniform(0.008, 0.016), flake, segments=8, rings=4)

scene.view_settings.exposure = 0.0
c.glow(threshold=0.8, mix=-0.85)
c.lens_falloff()
c.render(args.out)
