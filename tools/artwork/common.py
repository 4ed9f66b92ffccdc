"""Shared pieces for the Blender scene scripts: render settings, materials and
a few props (baubles, string lights, fir twigs) that several scenes use.

Every scene script is run as
    blender -b --python-exit-code 1 -P <scene>.py -- <out.png> [samples] [percent]
"""
import math
import os
import random
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector

WORLD_DIR = "/usr/share/blender/datafiles/studiolights/world"


class Args:
    def __init__(self, default_samples):
        argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
        if not argv:
            raise SystemExit("usage: blender -b -P scene.py -- out.png [samples] [percent]")
        self.out = os.path.abspath(argv[0])
        self.samples = int(argv[1]) if len(argv) > 1 else default_samples
        self.percent = int(argv[2]) if len(argv) > 2 else 100


def setup(width, height, samples, seed, percent=100):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.engine = "CYCLES"
    cy = scene.cycles
    cy.device = "CPU"
    cy.samples = samples
    cy.seed = seed
    # Debian's Blender has no OpenImageDenoise; quality comes from samples.
    cy.use_denoising = False
    bpy.context.view_layer.cycles.use_denoising = False
    cy.use_adaptive_sampling = True
    cy.adaptive_threshold = 0.01
    # Caustics off and indirect clamped: glossy baubles otherwise sprinkle
    # fireflies over everything near them.
    cy.caustics_reflective = False
    cy.caustics_refractive = False
    cy.sample_clamp_indirect = 8.0
    cy.blur_glossy = 1.0
    cy.max_bounces = 8
    cy.diffuse_bounces = 2
    cy.glossy_bounces = 3
    cy.transmission_bounces = 8
    cy.transparent_max_bounces = 8
    scene.render.threads_mode = "FIXED"
    scene.render.threads = 2
    scene.render.resolution_x = width
    scene.render.resolution_y = height
    scene.render.resolution_percentage = percent
    scene.render.film_transparent = False
    scene.view_settings.view_transform = "Filmic"
    scene.view_settings.look = "Medium High Contrast"
    scene.render.image_settings.file_format = "PNG"
    scene.render.image_settings.color_mode = "RGB"
    scene.render.image_settings.color_depth = "16"
    random.seed(seed)
    return scene


def render(path):
    bpy.context.scene.render.filepath = path
    bpy.ops.render.render(write_still=True)


def world(image="interior.exr", strength=0.3, rotation=0.0, tint=(1, 1, 1)):
    w = bpy.data.worlds.new("World")
    bpy.context.scene.world = w
    w.use_nodes = True
    nt = w.node_tree
    bg = nt.nodes["Background"]
    env = nt.nodes.new("ShaderNodeTexEnvironment")
    env.image = bpy.data.images.load(os.path.join(WORLD_DIR, image))
    mapping = nt.nodes.new("ShaderNodeMapping")
    coords = nt.nodes.new("ShaderNodeTexCoord")
    mapping.inputs["Rotation"].default_value[2] = rotation
    mix = nt.nodes.new("ShaderNodeMixRGB")
    mix.blend_type = "MULTIPLY"
    mix.inputs["Fac"].default_value = 1.0
    mix.inputs["Color2"].default_value = (*tint, 1)
    nt.links.new(coords.outputs["Generated"], mapping.inputs["Vector"])
    nt.links.new(mapping.outputs["Vector"], env.inputs["Vector"])
    nt.links.new(env.outputs["Color"], mix.inputs["Color1"])
    nt.links.new(mix.outputs["Color"], bg.inputs["Color"])
    bg.inputs["Strength"].default_value = strength
    return w


def camera(location, target, lens=50.0, fstop=2.0, focus=None):
    cam_data = bpy.data.cameras.new("Camera")
    cam_data.lens = lens
    cam_data.sensor_width = 36.0
    cam = bpy.data.objects.new("Camera", cam_data)
    bpy.context.collection.objects.link(cam)
    cam.location = location
    direction = Vector(target) - Vector(location)
    cam.rotation_euler = direction.to_track_quat("-Z", "Y").to_euler()
    cam_data.dof.use_dof = fstop is not None
    if fstop is not None:
        cam_data.dof.aperture_fstop = fstop
        cam_data.dof.aperture_blades = 0
        cam_data.dof.focus_distance = focus if focus else direction.length
    bpy.context.scene.camera = cam
    return cam


def area_light(location, target, size, energy, color=(1, 1, 1), size_y=None, spread_deg=180.0):
    data = bpy.data.lights.new("Area", "AREA")
    data.energy = energy
    data.color = color
    data.spread = math.radians(spread_deg)
    if size_y is None:
        data.shape = "DISK"
        data.size = size
    else:
        data.shape = "RECTANGLE"
        data.size = size
        data.size_y = size_y
    obj = bpy.data.objects.new("Area", data)
    bpy.context.collection.objects.link(obj)
    obj.location = location
    direction = Vector(target) - Vector(location)
    obj.rotation_euler = direction.to_track_quat("-Z", "Y").to_euler()
    return obj


def point_light(location, energy, radius=0.01, color=(1.0, 0.6, 0.3)):
    data = bpy.data.lights.new("Point", "POINT")
    data.energy = energy
    data.shadow_soft_size = radius
    data.color = color
    obj = bpy.data.objects.new("Point", data)
    bpy.context.collection.objects.link(obj)
    obj.location = location
    return obj


def spot_light(location, energy, size_deg=90.0, blend=0.5, radius=0.05,
               color=(1.0, 0.6, 0.3)):
    """A light shining straight down in a cone, as under a lamp's shade."""
    data = bpy.data.lights.new("Spot", "SPOT")
    data.energy = energy
    data.spot_size = math.radians(size_deg)
    data.spot_blend = blend
    data.shadow_soft_size = radius
    data.color = color
    obj = bpy.data.objects.new("Spot", data)
    bpy.context.collection.objects.link(obj)
    obj.location = location
    return obj


# --- materials -------------------------------------------------------------

def _new_material(name):
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    return mat, mat.node_tree, mat.node_tree.nodes["Principled BSDF"]


def principled(name, color, metallic=0.0, roughness=0.5, clearcoat=0.0,
               clearcoat_roughness=0.03, specular=0.5, sheen=0.0, subsurface=0.0,
               subsurface_color=None, transmission=0.0, ior=1.45, alpha=1.0):
    mat, _, p = _new_material(name)
    p.inputs["Base Color"].default_value = (*color, 1)
    p.inputs["Metallic"].default_value = metallic
    p.inputs["Roughness"].default_value = roughness
    p.inputs["Clearcoat"].default_value = clearcoat
    p.inputs["Clearcoat Roughness"].default_value = clearcoat_roughness
    p.inputs["Specular"].default_value = specular
    p.inputs["Sheen"].default_value = sheen
    p.inputs["Subsurface"].default_value = subsurface
    # Burley is the calmer of the subsurface methods at moderate samples;
    # random walk sprinkles coloured specks over thin lit wax.
    p.subsurface_method = "BURLEY"
    if subsurface_color:
        p.inputs["Subsurface Color"].default_value = (*subsurface_color, 1)
        p.inputs["Subsurface Radius"].default_value = (0.02, 0.01, 0.005)
    p.inputs["Transmission"].default_value = transmission
    p.inputs["IOR"].default_value = ior
    p.inputs["Alpha"].default_value = alpha
    return mat


def glitter(name, color, scale=900.0, roughness=0.28):
    """Metal with a bumpy cellular normal: tiny flakes catch the light."""
    mat, nt, p = _new_material(name)
    p.inputs["Base Color"].default_value = (*color, 1)
    p.inputs["Metallic"].default_value = 1.0
    p.inputs["Roughness"].default_value = roughness
    vor = nt.nodes.new("ShaderNodeTexVoronoi")
    vor.inputs["Scale"].default_value = scale
    vor.feature = "F1"
    bump = nt.nodes.new("ShaderNodeBump")
    bump.inputs["Strength"].default_value = 0.6
    bump.inputs["Distance"].default_value = 0.0004
    noise = nt.nodes.new("ShaderNodeTexNoise")
    noise.inputs["Scale"].default_value = scale * 0.8
    noise.inputs["Detail"].default_value = 0.0
    nt.links.new(vor.outputs["Distance"], bump.inputs["Height"])
    nt.links.new(bump.outputs["Normal"], p.inputs["Normal"])
    # A random per-flake hue lift keeps glitter from looking like sandpaper.
    mix = nt.nodes.new("ShaderNodeMixRGB")
    mix.inputs["Fac"].default_value = 0.25
    mix.inputs["Color1"].default_value = (*color, 1)
    nt.links.new(vor.outputs["Color"], mix.inputs["Color2"])
    nt.links.new(mix.outputs["Color"], p.inputs["Base Color"])
    return mat


def emission(name, color, strength, sample_as_light=True):
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    nt = mat.node_tree
    nt.nodes.remove(nt.nodes["Principled BSDF"])
    em = nt.nodes.new("ShaderNodeEmission")
    em.inputs["Color"].default_value = (*color, 1)
    em.inputs["Strength"].default_value = strength
    nt.links.new(em.outputs["Emission"], nt.nodes["Material Output"].inputs["Surface"])
    if not sample_as_light:
        if hasattr(mat.cycles, "emission_sampling"):
            mat.cycles.emission_sampling = "NONE"
        else:
            mat.cycles.sample_as_light = False
    return mat


def wood(name, dark=(0.09, 0.04, 0.018), light=(0.25, 0.12, 0.05), scale=3.0,
         roughness=0.38):
    mat, nt, p = _new_material(name)
    coords = nt.nodes.new("ShaderNodeTexCoord")
    mapping = nt.nodes.new("ShaderNodeMapping")
    mapping.inputs["Scale"].default_value = (1.0, 12.0, 1.0)
    wave = nt.nodes.new("ShaderNodeTexWave")
    wave.wave_type = "BANDS"
    wave.bands_direction = "X"
    wave.inputs["Scale"].default_value = scale
    wave.inputs["Distortion"].default_value = 6.0
    wave.inputs["Detail"].default_value = 4.0
    wave.inputs["Detail Scale"].default_value = 1.5
    noise = nt.nodes.new("ShaderNodeTexNoise")
    noise.inputs["Scale"].default_value = 40.0
    noise.inputs["Detail"].default_value = 6.0
    ramp = nt.nodes.new("ShaderNodeValToRGB")
    ramp.color_ramp.elements[0].color = (*dark, 1)
    ramp.color_ramp.elements[1].color = (*light, 1)
    mix = nt.nodes.new("ShaderNodeMath")
    mix.operation = "MULTIPLY_ADD"
    mix.inputs[2].default_value = 0.0
    nt.links.new(coords.outputs["Object"], mapping.inputs["Vector"])
    nt.links.new(mapping.outputs["Vector"], wave.inputs["Vector"])
    nt.links.new(mapping.outputs["Vector"], noise.inputs["Vector"])
    nt.links.new(wave.outputs["Fac"], mix.inputs[0])
    nt.links.new(noise.outputs["Fac"], mix.inputs[1])
    nt.links.new(mix.outputs["Value"], ramp.inputs["Fac"])
    nt.links.new(ramp.outputs["Color"], p.inputs["Base Color"])
    p.inputs["Roughness"].default_value = roughness
    p.inputs["Clearcoat"].default_value = 0.2
    bump = nt.nodes.new("ShaderNodeBump")
    bump.inputs["Strength"].default_value = 0.15
    nt.links.new(wave.outputs["Fac"], bump.inputs["Height"])
    nt.links.new(bump.outputs["Normal"], p.inputs["Normal"])
    return mat


# --- geometry --------------------------------------------------------------

def link(obj):
    bpy.context.collection.objects.link(obj)
    return obj


def lathe(name, profile, steps, wall=None):
    """A round object turned from (radius, height) points, optionally with a wall thickness."""
    mesh = bpy.data.meshes.new(name)
    mesh.from_pydata([(r, 0, z) for r, z in profile],
                     [(i, i + 1) for i in range(len(profile) - 1)], [])
    obj = link(bpy.data.objects.new(name, mesh))
    screw = obj.modifiers.new("Lathe", "SCREW")
    screw.steps = steps
    screw.render_steps = steps
    if wall is not None:
        obj.modifiers.new("Wall", "SOLIDIFY").thickness = wall
    sub = obj.modifiers.new("Smooth", "SUBSURF")
    sub.levels = 2
    sub.render_levels = 2
    smooth(obj)
    obj.data.use_auto_smooth = False
    return obj


def assign(obj, mat):
    obj.data.materials.clear()
    obj.data.materials.append(mat)
    return obj


def smooth(obj):
    smooth_mesh(obj.data)
    return obj


_shared_meshes = {}


def _shared_mesh(key, build):
    """Unit meshes are built once and shared by every object of that shape;
    the objects carry their own size and material. Much faster than
    operators once a scene holds hundreds of objects."""
    if key not in _shared_meshes:
        bm = bmesh.new()
        build(bm)
        mesh = bpy.data.meshes.new(key)
        bm.to_mesh(mesh)
        bm.free()
        smooth_mesh(mesh)
        mesh.materials.append(None)
        _shared_meshes[key] = mesh
    return _shared_meshes[key]


def _instance(mesh, location, scale, rotation, mat, unique=False):
    if unique:
        mesh = mesh.copy()
        mesh.transform(Matrix.Diagonal((*scale, 1.0)))
        scale = (1, 1, 1)
    obj = link(bpy.data.objects.new(mesh.name, mesh))
    obj.location = location
    obj.scale = scale
    obj.rotation_euler = rotation
    slot = obj.material_slots[0]
    slot.link = "OBJECT"
    slot.material = mat
    return obj


def smooth_mesh(mesh):
    for poly in mesh.polygons:
        poly.use_smooth = True
    # Keep hard edges (candle rims, box corners) crisp.
    mesh.use_auto_smooth = True
    mesh.auto_smooth_angle = math.radians(50)


def sphere(location, radius, mat, segments=48, rings=24, scale=(1, 1, 1), unique=False):
    mesh = _shared_mesh(f"Sphere{segments}x{rings}", lambda bm: bmesh.ops.create_uvsphere(
        bm, u_segments=segments, v_segments=rings, radius=1.0))
    return _instance(mesh, location, tuple(radius * v for v in scale), (0, 0, 0), mat, unique)


def cylinder(location, radius, depth, mat, vertices=32, rotation=(0, 0, 0), unique=False):
    mesh = _shared_mesh(f"Cylinder{vertices}", lambda bm: bmesh.ops.create_cone(
        bm, cap_ends=True, cap_tris=False, segments=vertices, radius1=1.0, radius2=1.0,
        depth=1.0))
    return _instance(mesh, location, (radius, radius, depth), rotation, mat, unique)


def bokeh_bulb(location, radius, mat):
    """A far light seen only by the camera: out of focus it becomes a bokeh
    disc, and keeping it out of reflections avoids speckle on the table."""
    obj = sphere(location, radius, mat, segments=12, rings=6)
    obj.visible_diffuse = False
    obj.visible_glossy = False
    obj.visible_transmission = False
    obj.visible_shadow = False
    return obj


def plane(location, size, mat, rotation=(0, 0, 0)):
    mesh = _shared_mesh("Plane", lambda bm: bmesh.ops.create_grid(
        bm, x_segments=1, y_segments=1, size=0.5))
    return _instance(mesh, location, (size, size, 1), rotation, mat)


def torus(location, major, minor, mat, rotation=(0, 0, 0)):
    def build(bm):
        ring, seg = 24, 10
        verts = []
        for i in range(ring):
            a = 2 * math.pi * i / ring
            for j in range(seg):
                b = 2 * math.pi * j / seg
                r = 1.0 + 0.2 * math.cos(b)
                verts.append(bm.verts.new((r * math.cos(a), r * math.sin(a), 0.2 * math.sin(b))))
        for i in range(ring):
            for j in range(seg):
                a = i * seg + j
                b = ((i + 1) % ring) * seg + j
                c_ = ((i + 1) % ring) * seg + (j + 1) % seg
                d = i * seg + (j + 1) % seg
                bm.faces.new((verts[a], verts[b], verts[c_], verts[d]))
    mesh = _shared_mesh("Torus", build)
    # The unit torus has a tube of 0.2 times its radius; minor is kept for
    # the caller's readability only.
    del minor
    return _instance(mesh, location, (major, major, major), rotation, mat)


def box(location, size, mat, rotation=(0, 0, 0)):
    mesh = _shared_mesh("Box", lambda bm: bmesh.ops.create_cube(bm, size=1.0))
    return _instance(mesh, location, size, rotation, mat)


def bevel(obj, width, segments=3):
    mod = obj.modifiers.new("Bevel", "BEVEL")
    mod.width = width
    mod.segments = segments
    mod.limit_method = "ANGLE"
    return obj


def curve_tube(points, radius, mat, name="Tube", resolution=12, radii=None):
    data = bpy.data.curves.new(name, "CURVE")
    data.dimensions = "3D"
    data.bevel_depth = radius
    data.bevel_resolution = 4
    data.resolution_u = resolution
    data.use_fill_caps = True
    spline = data.splines.new("NURBS")
    spline.points.add(len(points) - 1)
    for i, (pt, co) in enumerate(zip(spline.points, points)):
        pt.co = (*co, 1.0)
        if radii:
            pt.radius = radii[i]
    spline.use_endpoint_u = True
    spline.order_u = min(4, len(points))
    obj = link(bpy.data.objects.new(name, data))
    data.materials.append(mat)
    return obj


def bauble(location, radius, mat, cap_mat, cap_dir=(0, 0, 1)):
    """A bauble with its metal cap and hanger loop; cap_dir points to the cap."""
    body = sphere(location, radius, mat)
    up = Vector(cap_dir).normalized()
    rot = up.to_track_quat("Z", "Y").to_euler()
    cap_center = Vector(location) + up * (radius * 0.98)
    cap = cylinder(cap_center, radius * 0.2, radius * 0.22, cap_mat, rotation=rot)
    ridge = cylinder(cap_center + up * radius * 0.1, radius * 0.215, radius * 0.03, cap_mat,
                     rotation=rot)
    loop = torus(cap_center + up * radius * 0.19, radius * 0.085, radius * 0.018, cap_mat, rot)
    loop.rotation_mode = "XYZ"
    # Stand the loop upright relative to the cap.
    loop.rotation_euler.rotate_axis("X", math.pi / 2)
    return body, cap, ridge, loop


def fir_twig(points, length=0.028, count=2200, thickness=0.0045, needle_mat=None,
             bark_mat=None, seed=1, side_shoots=()):
    """A twig (a tube along points) densely covered with needles, made as
    hair strands so that thousands of them stay cheap to render.
    side_shoots: further point lists that become part of the same twig."""
    if bark_mat is None:
        bark_mat = principled("Bark", (0.09, 0.05, 0.025), roughness=0.7)
    if needle_mat is None:
        needle_mat = principled("Needles", (0.025, 0.09, 0.035), roughness=0.45,
                                specular=0.4)
    twig = curve_tube(points, thickness, bark_mat, name="Twig", resolution=8)
    for shoot in side_shoots:
        spline = twig.data.splines.new("NURBS")
        spline.points.add(len(shoot) - 1)
        for i, (pt, co) in enumerate(zip(spline.points, shoot)):
            pt.co = (*co, 1.0)
            pt.radius = 0.7
        spline.use_endpoint_u = True
        spline.order_u = min(4, len(shoot))
    bpy.context.view_layer.objects.active = twig
    twig.select_set(True)
    bpy.ops.object.convert(target="MESH")
    twig = bpy.context.active_object
    twig.data.materials.append(needle_mat)
    psys_mod = twig.modifiers.new("Needles", "PARTICLE_SYSTEM")
    psys = psys_mod.particle_system
    psys.seed = seed
    part = psys.settings
    part.type = "HAIR"
    part.count = count
    part.use_advanced_hair = True
    part.emit_from = "FACE"
    part.use_emit_random = True
    # In advanced mode the strand length comes out at about four times the
    # emission factors (measured), so scale them down to the wanted length.
    part.normal_factor = length * 0.25
    part.factor_random = length * 0.06
    part.tangent_factor = length * 0.12
    part.tangent_phase = 0.2
    part.hair_step = 2
    part.display_step = 2
    part.render_step = 2
    part.material = 2
    part.root_radius = 1.0
    part.tip_radius = 0.25
    part.radius_scale = 0.0008
    part.use_close_tip = True
    twig.select_set(False)
    return twig


def scatter_points(count, bounds, min_dist_fn, tries=4000):
    """Rejection sampling of (x, y, r) discs inside bounds without overlap.
    bounds: callable returning a random (x, y); min_dist_fn: radius for a point."""
    placed = []
    for _ in range(tries):
        if len(placed) >= count:
            break
        x, y = bounds()
        r = min_dist_fn(x, y)
        if all((x - px) ** 2 + (y - py) ** 2 > (r + pr) ** 2 for px, py, pr in placed):
            placed.append((x, y, r))
    return placed


def glow(threshold=1.0, mix=-0.75, size=8):
    """A soft bloom around the brightest parts, like light scattering in a lens."""
    scene = bpy.context.scene
    scene.use_nodes = True
    nt = scene.node_tree
    layers = nt.nodes["Render Layers"]
    comp = nt.nodes["Composite"]
    glare = nt.nodes.new("CompositorNodeGlare")
    glare.glare_type = "FOG_GLOW"
    glare.quality = "HIGH"
    glare.threshold = threshold
    glare.mix = mix
    glare.size = size
    nt.links.new(layers.outputs["Image"], glare.inputs["Image"])
    nt.links.new(glare.outputs["Image"], comp.inputs["Image"])


def lens_falloff(strength=0.3):
    """Darkens the corners as a real lens does wide open. Call after glow()."""
    scene = bpy.context.scene
    nt = scene.node_tree
    comp = nt.nodes["Composite"]
    last = comp.inputs["Image"].links[0].from_socket
    mask = nt.nodes.new("CompositorNodeEllipseMask")
    mask.width = 1.15
    mask.height = 1.15
    blur = nt.nodes.new("CompositorNodeBlur")
    blur.filter_type = "GAUSS"
    blur.use_relative = True
    blur.factor_x = blur.factor_y = 40.0
    keep = nt.nodes.new("CompositorNodeMapRange")
    keep.inputs["To Min"].default_value = 1.0 - strength
    mult = nt.nodes.new("CompositorNodeMixRGB")
    mult.blend_type = "MULTIPLY"
    nt.links.new(mask.outputs["Mask"], blur.inputs["Image"])
    nt.links.new(blur.outputs["Image"], keep.inputs["Value"])
    nt.links.new(last, mult.inputs[1])
    nt.links.new(keep.outputs["Value"], mult.inputs[2])
    nt.links.new(mult.outputs["Image"], comp.inputs["Image"])


def soften_foreground(height=0.3, size=4):
    """Blurs the bottom of the picture a little more, fading in towards the
    bottom edge. Meant for a foreground that the lens already throws far out
    of focus, where the blurred highlights otherwise keep their grain."""
    scene = bpy.context.scene
    nt = scene.node_tree
    comp = nt.nodes["Composite"]
    last = comp.inputs["Image"].links[0].from_socket
    blur = nt.nodes.new("CompositorNodeBlur")
    blur.filter_type = "GAUSS"
    blur.size_x = blur.size_y = size
    mask = nt.nodes.new("CompositorNodeBoxMask")
    mask.x, mask.y = 0.5, 0.0
    mask.width, mask.height = 2.0, height * 2
    feather = nt.nodes.new("CompositorNodeBlur")
    feather.filter_type = "GAUSS"
    feather.use_relative = True
    feather.factor_x = feather.factor_y = height * 50
    mix = nt.nodes.new("CompositorNodeMixRGB")
    nt.links.new(last, blur.inputs["Image"])
    nt.links.new(mask.outputs["Mask"], feather.inputs["Image"])
    nt.links.new(feather.outputs["Image"], mix.inputs["Fac"])
    nt.links.new(last, mix.inputs[1])
    nt.links.new(blur.outputs["Image"], mix.inputs[2])
    nt.links.new(mix.outputs["Image"], comp.inputs["Image"])


def flame(location, height=0.03, light_energy=1.5):
    """A candle flame: a soft-edged teardrop glowing white-yellow with a
    bluish foot, plus a small point light that actually lights the scene."""
    obj = sphere(location, 1.0, None, segments=32, rings=16, unique=True)
    obj.scale = (height * 0.22, height * 0.22, height * 0.5)
    obj.location.z += height * 0.35
    # Taper the upper half into a tip.
    for v in obj.data.vertices:
        if v.co.z > 0:
            v.co.x *= 1.0 - 0.8 * v.co.z ** 1.5
            v.co.y *= 1.0 - 0.8 * v.co.z ** 1.5
    mat = bpy.data.materials.new("Flame")
    mat.use_nodes = True
    nt = mat.node_tree
    nt.nodes.remove(nt.nodes["Principled BSDF"])
    out = nt.nodes["Material Output"]
    coords = nt.nodes.new("ShaderNodeTexCoord")
    sep = nt.nodes.new("ShaderNodeSeparateXYZ")
    ramp = nt.nodes.new("ShaderNodeValToRGB")
    ramp.color_ramp.elements[0].position = 0.15
    ramp.color_ramp.elements[0].color = (0.25, 0.35, 1.0, 1)
    ramp.color_ramp.elements[1].position = 0.45
    ramp.color_ramp.elements[1].color = (1.0, 0.55, 0.12, 1)
    e = ramp.color_ramp.elements.new(0.3)
    e.color = (1.0, 0.85, 0.55, 1)
    to_unit = nt.nodes.new("ShaderNodeMapRange")
    to_unit.inputs["From Min"].default_value = -1.0
    to_unit.inputs["From Max"].default_value = 1.0
    em = nt.nodes.new("ShaderNodeEmission")
    em.inputs["Strength"].default_value = 40.0
    weight = nt.nodes.new("ShaderNodeLayerWeight")
    weight.inputs["Blend"].default_value = 0.35
    edge = nt.nodes.new("ShaderNodeMath")
    edge.operation = "POWER"
    edge.inputs[1].default_value = 0.6
    transp = nt.nodes.new("ShaderNodeBsdfTransparent")
    mix = nt.nodes.new("ShaderNodeMixShader")
    nt.links.new(coords.outputs["Object"], sep.inputs["Vector"])
    nt.links.new(sep.outputs["Z"], to_unit.inputs["Value"])
    nt.links.new(to_unit.outputs["Result"], ramp.inputs["Fac"])
    nt.links.new(ramp.outputs["Color"], em.inputs["Color"])
    nt.links.new(weight.outputs["Facing"], edge.inputs[0])
    nt.links.new(edge.outputs["Value"], mix.inputs["Fac"])
    nt.links.new(em.outputs["Emission"], mix.inputs[1])
    nt.links.new(transp.outputs["BSDF"], mix.inputs[2])
    nt.links.new(mix.outputs["Shader"], out.inputs["Surface"])
    if hasattr(mat.cycles, "emission_sampling"):
        mat.cycles.emission_sampling = "NONE"
    else:
        mat.cycles.sample_as_light = False
    obj.material_slots[0].material = mat
    obj.visible_shadow = False
    # The point light below lights the surroundings; diffuse rays that find
    # the small, bright flame mesh by chance only sprinkle fireflies over the
    # wax and the table. Reflections and views through glass still show it.
    obj.visible_diffuse = False
    light = point_light(Vector(location) + Vector((0, 0, height * 0.45)), light_energy,
                        radius=height * 0.15, color=(1.0, 0.55, 0.22))
    light.data.cycles.cast_shadow = True
    return obj, light


def glowing_wax(name, color, height, glow=1.0, depth=0.15):
    """Wax lit from within by its own flame, without subsurface scattering:
    the upper part glows and the glow fades down the body. Subsurface light
    from a flame-sized source stays grainy at any affordable sample count,
    while emission is clean. height is the candle's, whose object origin is
    at its middle; depth is the fade as a fraction of the height."""
    mat, nt, p = _new_material(name)
    p.inputs["Base Color"].default_value = (*color, 1)
    p.inputs["Roughness"].default_value = 0.4
    p.inputs["Specular"].default_value = 0.35
    coords = nt.nodes.new("ShaderNodeTexCoord")
    sep = nt.nodes.new("ShaderNodeSeparateXYZ")
    # exp((z - top) / fade): 1 at the rim, falling off below it.
    below = nt.nodes.new("ShaderNodeMath")
    below.operation = "SUBTRACT"
    below.inputs[1].default_value = height / 2
    scaled = nt.nodes.new("ShaderNodeMath")
    scaled.operation = "DIVIDE"
    scaled.inputs[1].default_value = height * depth
    fade = nt.nodes.new("ShaderNodeMath")
    fade.operation = "EXPONENT"
    strength = nt.nodes.new("ShaderNodeMath")
    strength.operation = "MULTIPLY"
    strength.inputs[1].default_value = glow
    # A faint mottling, as in poured wax.
    mottle = nt.nodes.new("ShaderNodeTexNoise")
    mottle.inputs["Scale"].default_value = 60.0
    mottle.inputs["Detail"].default_value = 4.0
    bump = nt.nodes.new("ShaderNodeBump")
    bump.inputs["Strength"].default_value = 0.08
    nt.links.new(coords.outputs["Object"], sep.inputs["Vector"])
    nt.links.new(sep.outputs["Z"], below.inputs[0])
    nt.links.new(below.outputs["Value"], scaled.inputs[0])
    nt.links.new(scaled.outputs["Value"], fade.inputs[0])
    nt.links.new(fade.outputs["Value"], strength.inputs[0])
    nt.links.new(strength.outputs["Value"], p.inputs["Emission Strength"])
    nt.links.new(mottle.outputs["Fac"], bump.inputs["Height"])
    nt.links.new(bump.outputs["Normal"], p.inputs["Normal"])
    # Light that has travelled through wax comes out deeper in colour.
    p.inputs["Emission"].default_value = (min(1.0, color[0] * 1.2 + 0.05),
                                          color[1] * color[1] + 0.02,
                                          color[2] * color[2], 1)
    # Its light on the table is the flame's job; sampled as a light the glow
    # would only add noise.
    if hasattr(mat.cycles, "emission_sampling"):
        mat.cycles.emission_sampling = "NONE"
    else:
        mat.cycles.sample_as_light = False
    return mat


def candle(location, radius, height, wax_color, flame_height=0.03, light_energy=1.5,
           glow=None):
    """A pillar candle with a wick and a burning flame on top. With glow, the
    wax glows from within (see glowing_wax) instead of scattering light."""
    x, y, z = location
    if glow is None:
        wax = principled("Wax", wax_color, roughness=0.35, subsurface=0.6,
                         subsurface_color=wax_color)
    else:
        wax = glowing_wax("Wax", wax_color, height, glow)
    body = cylinder((x, y, z + height / 2), radius, height, wax, vertices=64, unique=True)
    bevel(body, radius * 0.08, 4)
    smooth(body)
    wick_mat = principled("Wick", (0.01, 0.01, 0.01), roughness=0.9)
    curve_tube([(x, y, z + height - 0.002), (x, y, z + height + 0.006),
                (x + 0.002, y, z + height + 0.011)], 0.0007, wick_mat, name="Wick")
    return body, flame((x, y, z + height + 0.006), flame_height, light_energy)


# --- procedural surfaces -----------------------------------------------------

class Nodes:
    """A thin helper for building shader node trees in a few lines: every
    method adds a node, links whatever sockets it is given and returns the
    node's main output, so that textures can be chained like expressions.
    Plain numbers and colour tuples are set as default values instead."""

    def __init__(self, mat):
        self.mat = mat
        self.nt = mat.node_tree
        self.p = self.nt.nodes.get("Principled BSDF")

    def _set(self, socket, value):
        if value is None:
            return
        if isinstance(value, bpy.types.NodeSocket):
            self.nt.links.new(value, socket)
        elif isinstance(value, (tuple, list)) and len(value) == 3 and socket.type == "RGBA":
            socket.default_value = (*value, 1)
        else:
            socket.default_value = value

    def node(self, kind, inputs=(), **props):
        n = self.nt.nodes.new(kind)
        for key, value in props.items():
            setattr(n, key, value)
        for key, value in dict(inputs).items():
            self._set(n.inputs[key], value)
        return n

    def coords(self, space="Object"):
        """Texture coordinates; "World" is the shading point in metres, for
        the shared unit meshes whose object space is scaled."""
        if space == "World":
            return self.node("ShaderNodeNewGeometry").outputs["Position"]
        return self.node("ShaderNodeTexCoord").outputs[space]

    def mapping(self, vector, scale=(1, 1, 1), location=(0, 0, 0), rotation=(0, 0, 0)):
        return self.node("ShaderNodeMapping", {"Vector": vector, "Scale": scale,
                                               "Location": location,
                                               "Rotation": rotation}).outputs[0]

    def xyz(self, vector):
        return self.node("ShaderNodeSeparateXYZ", {"Vector": vector}).outputs

    def noise(self, scale, detail=4.0, vector=None, roughness=0.5, distortion=0.0,
              out="Fac"):
        return self.node("ShaderNodeTexNoise", {
            "Vector": vector, "Scale": scale, "Detail": detail, "Roughness": roughness,
            "Distortion": distortion}).outputs[out]

    def voronoi(self, scale, vector=None, feature="F1", out="Distance", randomness=1.0):
        return self.node("ShaderNodeTexVoronoi", {"Vector": vector, "Scale": scale,
                                                  "Randomness": randomness},
                         feature=feature).outputs[out]

    def wave(self, scale, vector=None, direction="X", distortion=0.0, detail=2.0,
             kind="BANDS", profile="SIN", out="Fac"):
        n = self.node("ShaderNodeTexWave", {
            "Vector": vector, "Scale": scale, "Distortion": distortion, "Detail": detail},
            wave_type=kind, wave_profile=profile)
        if kind == "BANDS":
            n.bands_direction = direction
        else:
            n.rings_direction = direction
        return n.outputs[out]

    def math(self, op, a, b=None, c=None, clamp=False):
        n = self.node("ShaderNodeMath", operation=op, use_clamp=clamp)
        for socket, value in zip(n.inputs, (a, b, c)):
            self._set(socket, value)
        return n.outputs[0]

    def ramp(self, fac, stops):
        """stops: (position, (r, g, b)) pairs, at least two."""
        n = self.node("ShaderNodeValToRGB", {"Fac": fac})
        elements = n.color_ramp.elements
        while len(elements) < len(stops):
            elements.new(0.5)
        for element, (pos, color) in zip(elements, stops):
            element.position = pos
            element.color = (*color, 1) if len(color) == 3 else color
        return n.outputs["Color"]

    def mix(self, fac, a, b, blend="MIX"):
        n = self.node("ShaderNodeMixRGB", blend_type=blend)
        self._set(n.inputs["Fac"], fac)
        self._set(n.inputs["Color1"], a)
        self._set(n.inputs["Color2"], b)
        return n.outputs[0]

    def bump(self, height, strength=0.3, distance=0.001, normal=None):
        return self.node("ShaderNodeBump", {"Height": height, "Strength": strength,
                                            "Distance": distance,
                                            "Normal": normal}).outputs[0]

    def set(self, **inputs):
        """Sets or links inputs of the Principled BSDF by name (spaces as _)."""
        for key, value in inputs.items():
            self._set(self.p.inputs[key.replace("_", " ")], value)
        return self


def material(name):
    """A fresh Principled material and its node helper."""
    mat, _, _ = _new_material(name)
    return mat, Nodes(mat)


def floorboards(name, tone=(0.2, 0.1, 0.045), plank=0.14, length=1.6, roughness=0.35):
    """Oiled floorboards along the object's Y axis: planks of slightly
    different tone with dark joints, grain along each plank, a soft sheen
    worn dull in places."""
    mat, n = material(name)
    co = n.coords("World")
    # The brick texture lays out the planks: rows across X, staggered ends.
    turned = n.mapping(co, rotation=(0, 0, math.pi / 2))
    brick = n.node("ShaderNodeTexBrick", {
        "Vector": turned, "Scale": 1.0, "Mortar Size": 0.0025, "Mortar Smooth": 0.3,
        "Brick Width": length, "Row Height": plank, "Color1": (0.0, 0.0, 0.0),
        "Color2": (1.0, 1.0, 1.0), "Bias": 0.0}, offset=0.37, offset_frequency=2)
    per_plank = n.xyz(brick.outputs["Color"])[0]
    joints = brick.outputs["Fac"]
    # Grain: stretched noise bands along the planks, shifted per plank.
    shifted = n.mapping(co, scale=(1.0, 0.06, 1.0))
    grain_in = n.node("ShaderNodeVectorMath", operation="ADD")
    n.nt.links.new(shifted, grain_in.inputs[0])
    n.nt.links.new(per_plank, grain_in.inputs[1])
    grain = n.wave(30.0, grain_in.outputs[0], direction="X", distortion=9.0, detail=8.0,
                   profile="SAW")
    fine = n.noise(400.0, 2.0, n.mapping(co, scale=(1.0, 0.05, 1.0)))
    dark = tuple(v * 0.6 for v in tone)
    light = tuple(min(1.0, v * 1.3) for v in tone)
    wood_col = n.ramp(n.math("MULTIPLY_ADD", grain, 0.5, n.math("MULTIPLY", fine, 0.5)),
                      [(0.15, dark), (0.85, light)])
    # Per-plank tone: some boards lighter, some darker.
    tint = n.ramp(per_plank, [(0.0, (0.7, 0.65, 0.6)), (1.0, (1.25, 1.2, 1.1))])
    col = n.mix(1.0, wood_col, tint, "MULTIPLY")
    col = n.mix(joints, col, (0.01, 0.006, 0.004))
    wear = n.noise(2.0, 3.0, co)
    n.set(Base_Color=col,
          Roughness=n.math("MULTIPLY_ADD", wear, roughness, roughness * 0.6),
          Normal=n.bump(n.math("ADD", n.math("MULTIPLY", joints, -1.0),
                               n.math("MULTIPLY", grain, 0.05)), 0.4, 0.002))
    return mat


def plaster(name, color, scale=1.0, strength=0.25):
    """A painted plaster wall: slightly uneven, with faint trowel marks and
    a tone that drifts over the wall."""
    mat, n = material(name)
    co = n.coords("World")
    big = n.noise(0.8 * scale, 3.0, co)
    trowel = n.noise(6.0 * scale, 6.0, co, roughness=0.65, distortion=0.5)
    grit = n.noise(120.0 * scale, 2.0, co)
    col = n.mix(n.math("MULTIPLY", big, 0.5), color, tuple(v * 0.78 for v in color))
    n.set(Base_Color=col, Roughness=0.9,
          Normal=n.bump(n.math("MULTIPLY_ADD", trowel, 1.0, n.math("MULTIPLY", grit, 0.4)),
                        strength, 0.004))
    return mat


def revolve(name, profile, steps, mat=None):
    """A closed solid of revolution from a closed (radius, height) outline;
    points on the axis may repeat, the voxel remesh in lumpy() cleans them."""
    bm = bmesh.new()
    rings = []
    for i in range(steps):
        a = 2 * math.pi * i / steps
        rings.append([bm.verts.new((r * math.cos(a), r * math.sin(a), z)) for r, z in profile])
    n = len(profile)
    for i in range(steps):
        ring, nxt = rings[i], rings[(i + 1) % steps]
        for j in range(n):
            quad = (ring[j], nxt[j], nxt[(j + 1) % n], ring[(j + 1) % n])
            if len(set(v.co.to_tuple(6) for v in quad)) >= 3:
                try:
                    bm.faces.new(quad)
                except ValueError:
                    pass
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    obj = link(bpy.data.objects.new(name, mesh))
    if mat is not None:
        mesh.materials.append(mat)
    return obj


def lumpy(obj, voxel=0.0006, lumps=0.0007, lump_size=0.004, seed=0):
    """Turns a smooth modelled shape into a hand-made one: a fine voxel
    remesh gives it even geometry, a displacement pushes the surface in and
    out by a fraction of a millimetre, so the silhouette is uneven too."""
    remesh = obj.modifiers.new("Remesh", "REMESH")
    remesh.mode = "VOXEL"
    remesh.voxel_size = voxel
    remesh.use_smooth_shade = True
    obj.modifiers.new("Soften", "SMOOTH").iterations = 2
    tex = bpy.data.textures.new(f"Lumps{seed}", "CLOUDS")
    tex.noise_scale = lump_size
    tex.noise_depth = 2
    disp = obj.modifiers.new("Lumps", "DISPLACE")
    disp.texture = tex
    disp.strength = lumps
    disp.mid_level = 0.5
    # Each object gets its own part of the noise.
    disp_offset = Vector((seed * 0.37, seed * 0.71, seed * 0.13))
    tex_obj = bpy.data.objects.new(f"LumpSpace{seed}", None)
    link(tex_obj)
    tex_obj.location = obj.location + disp_offset
    disp.texture_coords = "OBJECT"
    disp.texture_coords_object = tex_obj
    return obj
