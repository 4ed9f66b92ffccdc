#!/usr/bin/python3
"""Draws the program icon (a red bauble with a golden star) in seven sizes
and packs them into one Windows .ico file.

Every size is drawn on its own at four times its size and then reduced with a
box filter, so edges stay crisp; the small sizes use a simplified motif
(thicker cap, bigger star, no hanging loop) that still reads at 16 pixels.

Usage: make_icon.py <output dir>
"""
import math
import os
import struct
import subprocess
import sys
import tempfile

SIZES = [256, 48, 40, 32, 24, 20, 16]
SUPERSAMPLE = 4


def star_points(cx, cy, outer, inner):
    points = []
    for i in range(10):
        radius = outer if i % 2 == 0 else inner
        angle = -math.pi / 2 + i * math.pi / 5
        points.append(f"{cx + radius * math.cos(angle):.2f},{cy + radius * math.sin(angle):.2f}")
    return " ".join(points)


def draw_icon(size, path, scratch):
    canvas = size * SUPERSAMPLE
    k = canvas / 256.0
    small = size <= 24

    # Geometry in a 256-unit design space; small icons get a bigger bauble.
    if small:
        cx, cy, r = 128, 150, 104
        cap = (100, 22, 156, 56)
        star = (cx, cy + 4, 62, 26)
    else:
        cx, cy, r = 128, 150, 98
        cap = (106, 36, 150, 60)
        star = (cx, cy + 4, 50, 21)

    def s(v):
        return v * k

    body = os.path.join(scratch, f"body_{size}.png")
    # The body: a radial gradient lit from the upper left, cut to a circle.
    subprocess.run(
        [
            "convert", "-size", f"{canvas}x{canvas}", "-define",
            f"gradient:center={s(cx - r * 0.35):.1f},{s(cy - r * 0.4):.1f}",
            "-define", f"gradient:radii={s(r * 1.45):.1f},{s(r * 1.45):.1f}",
            "radial-gradient:#ff6a55-#5c0610",
            "(", "-size", f"{canvas}x{canvas}", "xc:black", "-fill", "white", "-draw",
            f"circle {s(cx):.1f},{s(cy):.1f} {s(cx + r):.1f},{s(cy):.1f}", ")",
            "-alpha", "off", "-compose", "CopyOpacity", "-composite", body,
        ],
        check=True,
    )

    x0, y0, x1, y1 = cap
    ring_w = max(s(7), 1.5 * SUPERSAMPLE)
    draws = []
    if not small:
        draws += ["-fill", "none", "-stroke", "#b8861c", "-strokewidth", f"{ring_w:.1f}",
                  "-draw", f"circle {s(128):.1f},{s(24):.1f} {s(140):.1f},{s(24):.1f}"]
    draws += [
        "-stroke", "#7a5410", "-strokewidth", f"{max(s(3), SUPERSAMPLE):.1f}",
        "-fill", "#e2b13c",
        "-draw", f"roundrectangle {s(x0):.1f},{s(y0):.1f} {s(x1):.1f},{s(y1):.1f} "
                 f"{s(5):.1f},{s(5):.1f}",
        "-stroke", "none", "-fill", "#fff0b0",
        "-draw", f"rectangle {s(x0 + 6):.1f},{s(y0 + 5):.1f} {s(x0 + 13):.1f},{s(y1 - 5):.1f}",
        "-stroke", "#8a5a0a", "-strokewidth", f"{max(s(4), SUPERSAMPLE * 0.7):.1f}",
        "-fill", "#ffd23a",
        "-draw", "polygon " + star_points(s(star[0]), s(star[1]), s(star[2]), s(star[3])),
        "-stroke", "none", "-fill", "#ffffffb0",
        "-draw", f"ellipse {s(cx - r * 0.48):.1f},{s(cy - r * 0.5):.1f} "
                 f"{s(r * 0.2):.1f},{s(r * 0.12):.1f} 0,360",
    ]
    subprocess.run(
        ["convert", body, "-stroke", "#3a0208", "-strokewidth", f"{max(s(4), SUPERSAMPLE):.1f}",
         "-fill", "none", "-draw",
         f"circle {s(cx):.1f},{s(cy):.1f} {s(cx + r - 2):.1f},{s(cy):.1f}"]
        + draws
        + ["-filter", "box", "-resize", f"{size}x{size}", "-depth", "8",
           "-define", "png:color-type=6",
           "-strip", path],
        check=True,
    )


def bgra_pixels(path, size):
    raw = subprocess.run(["convert", path, "-depth", "8", "bgra:-"], check=True,
                         capture_output=True).stdout
    if len(raw) != size * size * 4:
        raise RuntimeError(f"{path}: unexpected pixel data length {len(raw)}")
    return raw


def bmp_entry(path, size):
    """A 32-bit DIB as stored in an icon: double height, bottom-up rows,
    followed by an all-zero AND mask (alpha carries the transparency)."""
    raw = bgra_pixels(path, size)
    row = size * 4
    xor = b"".join(raw[y * row:(y + 1) * row] for y in reversed(range(size)))
    mask_row = ((size + 31) // 32) * 4
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                         len(xor) + mask_row * size, 0, 0, 0, 0)
    return header + xor + bytes(mask_row * size)


def write_ico(entries, path):
    """entries: list of (size, payload bytes)."""
    out = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    directory = b""
    for size, payload in entries:
        dim = 0 if size >= 256 else size
        directory += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(payload), offset)
        offset += len(payload)
    with open(path, "wb") as f:
        f.write(out + directory + b"".join(p for _, p in entries))


def main():
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    entries = []
    with tempfile.TemporaryDirectory() as scratch:
        for size in SIZES:
            png = os.path.join(out_dir, f"flockenpforte_{size}.png")
            draw_icon(size, png, scratch)
            if size >= 256:
                with open(png, "rb") as f:
                    entries.append((size, f.read()))
            else:
                entries.append((size, bmp_entry(png, size)))
    write_ico(entries, os.path.join(out_dir, "flockenpforte.ico"))


if __name__ == "__main__":
    main()
