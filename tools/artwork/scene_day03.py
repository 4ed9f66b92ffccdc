"""Day 3: a burning pillar candle on a wooden table among fir twigs and
baubles, string lights glowing out of focus behind."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

args = c.Args(default_samples=256)
scene = c.setup(480, 343, args.samples, seed=3, percent=args.percent)
# The flames light a dark room, so the table and the wax fill in slowly:
# sample until the darks are clean and clamp the glossy sparkle harder.
scene.cycles.adaptive_threshold = 0.004
scene.cycles.sample_clamp_indirect = 3.0
c.world("interior.exr", strength=0.04, tint=(1.0, 0.7, 0.5))
c.camera((0.07, -0.62, 0.2), (-0.02, 0.0, 0.07), lens=55, fstop=2.4)

c.plane((0, 0.5, 0), 6.0, c.wood("Table", dark=(0.04, 0.018, 0.008),
                                  light=(0.14, 0.065, 0.025)))
c.plane((0, 3.5, 1.0), 10.0, c.principled("Wall", (0.02, 0.01, 0.008), roughness=0.9),
        rotation=(math.pi / 2, 0, 0))
c.area_light((-0.8, -0.4, 0.7), (0, 0, 0.05), 0.8, 9, color=(1.0, 0.75, 0.5))

# The wax glows from within rather than scattering the flame's light, which
# stayed grainy even at 640 samples.
for pos, radius, height, wax, flame_h, energy, glow in [
        ((-0.01, 0.0, 0.0), 0.036, 0.12, (0.75, 0.06, 0.04), 0.032, 2.5, 0.9),
        ((-0.11, 0.12, 0.0), 0.03, 0.07, (0.85, 0.78, 0.62), 0.028, 1.6, 0.6)]:
    _, (flame_obj, flame_light) = c.candle(pos, radius, height, wax, flame_height=flame_h,
                                           light_energy=energy, glow=glow)
    # The flame's blurred reflection in the table is found only by chance and
    # stays grainy; the light's own reflection shows in the baubles instead.
    flame_obj.visible_glossy = False
    # A flame-sized light rather than a speck: softer shadows, calmer wax.
    flame_light.data.shadow_soft_size = flame_h * 0.35

cap = c.principled("Cap", (0.85, 0.65, 0.32), metallic=1.0, roughness=0.25)
c.bauble((0.085, -0.06, 0.032), 0.032, c.glitter("Gold", (0.8, 0.55, 0.15)), cap,
         (0.6, 0.5, 0.6))
c.bauble((0.14, 0.05, 0.038), 0.038, c.principled("Red", (0.6, 0.02, 0.02), metallic=1.0,
                                                  roughness=0.06), cap, (-0.3, 0.7, 0.5))
c.bauble((-0.15, -0.05, 0.026), 0.026, c.principled("Green", (0.02, 0.12, 0.04),
                                                    metallic=1.0, roughness=0.3), cap,
         (0.7, -0.3, 0.4))

random.seed(3)
for i, (x0, y0, ang, length) in enumerate([(-0.25, -0.1, 0.3, 0.22), (0.03, 0.05, 0.2, 0.25),
                                           (-0.05, 0.12, 2.6, 0.2), (0.1, -0.14, 2.9, 0.2),
                                           (-0.3, 0.2, -0.2, 0.25)]):
    pts = [(x0 + math.cos(ang) * length * t, y0 + math.sin(ang) * length * t,
            0.008 + 0.006 * math.sin(t * math.pi)) for t in (0, 0.33, 0.66, 1.0)]
    c.fir_twig(pts, count=2200, seed=i + 10)

far = c.emission("FarBulb", (1.0, 0.45, 0.12), 14.0, sample_as_light=False)
for k in range(70):
    pos = (random.uniform(-1.2, 1.2), random.uniform(1.2, 3.0), random.uniform(0.05, 0.9))
    c.bokeh_bulb(pos, 0.009, far)

c.glow(threshold=0.9, mix=-0.8)
# The table right in front of the lens is far out of focus; its blurred
# glints of candlelight stay grainy long after the candles are clean.
c.soften_foreground(0.22, 4)
c.render(args.out)
