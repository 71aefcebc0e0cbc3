#!/usr/bin/python3
"""Draws the game's start-up pictures and the demo backend's promo pictures.

    scripts/make-pictures.py [REPO_ROOT]

Writes assets/pictures/ (disclaimer, splash, consent and privacy panels) and
assets/backend-src/promo/ (icons, animated icons, full-screen pictures). The output is
committed; run this again only to change the artwork. Needs Debian's python3-pil, hence
the system interpreter.
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/dejavu"

# Promoted apps of the demo backend: package id, title, body colour, background colour, kind.
PROMOTED = [
    ("com.rampriders.monstertruck", "Monster Truck Ramps", (230, 70, 40), (40, 60, 110), "truck"),
    ("com.rampriders.dunebuggy", "Dune Buggy Dash", (250, 190, 40), (200, 120, 60), "buggy"),
    ("com.rampriders.cliffjumper", "Cliff Jumper Stunts", (60, 170, 230), (40, 90, 60), "car"),
    ("com.rampriders.megaramp", "Mega Ramp Madness", (240, 60, 150), (30, 30, 50), "car"),
    ("com.rampriders.rallyrush", "Rally Rush", (250, 250, 250), (160, 40, 40), "car"),
    ("com.rampriders.offroadhill", "Offroad Hill Climb", (120, 200, 60), (90, 70, 50), "truck"),
    ("com.rampriders.bikeflip", "Bike Flip Arena", (255, 140, 0), (20, 80, 120), "buggy"),
    ("com.rampriders.towtruck", "Tow Truck Rescue", (250, 210, 0), (60, 60, 60), "truck"),
    ("com.rampriders.kartloop", "Kart Loop Legends", (150, 80, 230), (20, 120, 100), "buggy"),
    ("com.rampriders.busparking", "Bus Parking Pro", (40, 120, 220), (230, 230, 210), "truck"),
]
ANIMATED = 5  # the first five also get an animated icon and a full-screen picture


def font(size, bold=True):
    name = "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"
    try:
        return ImageFont.truetype(os.path.join(FONT_DIR, name), size)
    except OSError:
        return ImageFont.load_default()


def centred_text(draw, box, text, size, fill, bold=True):
    f = font(size, bold)
    left, top, right, bottom = draw.textbbox((0, 0), text, font=f)
    x = box[0] + (box[2] - box[0] - (right - left)) / 2 - left
    y = box[1] + (box[3] - box[1] - (bottom - top)) / 2 - top
    draw.text((x, y), text, font=f, fill=fill)


def wrapped_text(draw, origin, width, text, size, fill, spacing=8):
    f = font(size, bold=False)
    x, y = origin
    for paragraph in text.split("\n"):
        line = ""
        for word in paragraph.split():
            trial = (line + " " + word).strip()
            if draw.textlength(trial, font=f) > width and line:
                draw.text((x, y), line, font=f, fill=fill)
                y += size + spacing
                line = word
            else:
                line = trial
        draw.text((x, y), line, font=f, fill=fill)
        y += size + spacing * 2
    return y


def vertical_gradient(size, top, bottom):
    image = Image.new("RGB", size)
    draw = ImageDraw.Draw(image)
    w, h = size
    for y in range(h):
        t = y / max(1, h - 1)
        colour = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
        draw.line([(0, y), (w, y)], fill=colour)
    return image


def draw_car(draw, cx, cy, scale, body, kind, tilt=0.0):
    """A side-on toy car centred at (cx, cy); `kind` picks the silhouette."""
    def rot(points):
        c, s = math.cos(tilt), math.sin(tilt)
        return [(cx + (x * c - y * s) * scale, cy + (x * s + y * c) * scale) for x, y in points]

    dark = tuple(max(0, v - 90) for v in body)
    if kind == "truck":
        chassis = [(-1.0, 0.1), (1.0, 0.1), (1.0, -0.35), (0.35, -0.35), (0.2, -0.75), (-0.45, -0.75), (-0.55, -0.35), (-1.0, -0.35)]
        wheels, radius = [(-0.62, 0.25), (0.62, 0.25)], 0.36
        window = [(-0.38, -0.4), (0.15, -0.4), (0.05, -0.66), (-0.32, -0.66)]
    elif kind == "buggy":
        chassis = [(-0.95, 0.05), (0.95, 0.05), (0.8, -0.25), (0.2, -0.3), (-0.1, -0.7), (-0.6, -0.7), (-0.75, -0.3)]
        wheels, radius = [(-0.6, 0.12), (0.65, 0.12)], 0.3
        window = [(-0.5, -0.35), (0.05, -0.35), (-0.15, -0.62), (-0.45, -0.62)]
    else:
        chassis = [(-1.0, 0.05), (1.0, 0.05), (1.0, -0.2), (0.5, -0.3), (0.25, -0.6), (-0.45, -0.6), (-0.7, -0.3), (-1.0, -0.25)]
        wheels, radius = [(-0.6, 0.08), (0.6, 0.08)], 0.24
        window = [(-0.4, -0.32), (0.35, -0.32), (0.18, -0.52), (-0.32, -0.52)]
    draw.polygon(rot(chassis), fill=body, outline=dark)
    draw.polygon(rot(window), fill=(200, 230, 255), outline=dark)
    for wx, wy in wheels:
        (px, py), = rot([(wx, wy)])
        r = radius * scale
        draw.ellipse([px - r, py - r, px + r, py + r], fill=(30, 30, 30))
        draw.ellipse([px - r * 0.45, py - r * 0.45, px + r * 0.45, py + r * 0.45], fill=(180, 180, 180))


def icon(package, body, background, kind, size=512, tilt=0.0, ramp_shift=0):
    image = vertical_gradient((size, size), tuple(min(255, v + 60) for v in background), background)
    draw = ImageDraw.Draw(image)
    s = size / 512
    draw.polygon([(0, 400 * s), (size, (300 - ramp_shift) * s), (size, size), (0, size)], fill=(70, 70, 80))
    draw.line([(0, 400 * s), (size, (300 - ramp_shift) * s)], fill=(250, 220, 60), width=max(2, int(10 * s)))
    draw_car(draw, 256 * s, 300 * s, 170 * s, body, kind, tilt)
    return image


def disclaimer():
    image = vertical_gradient((512, 512), (40, 44, 60), (20, 22, 30))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([24, 24, 488, 488], radius=28, fill=(250, 248, 240), outline=(240, 180, 40), width=6)
    draw.polygon([(256, 60), (340, 200), (172, 200)], fill=(240, 180, 40), outline=(120, 80, 0))
    draw.rectangle([249, 100, 263, 165], fill=(40, 30, 10))
    draw.ellipse([248, 174, 264, 190], fill=(40, 30, 10))
    centred_text(draw, (40, 210, 472, 250), "Disclaimer", 34, (40, 40, 50))
    wrapped_text(draw, (56, 265), 400,
                 "All stunts in this game are performed by virtual drivers on virtual courses. "
                 "Do not try them in real life.\nDrive safely and wear your seat belt.",
                 20, (60, 60, 70), spacing=6)
    return image


def splash():
    image = vertical_gradient((1280, 720), (250, 150, 40), (120, 30, 60))
    draw = ImageDraw.Draw(image)
    # Ground across the whole picture; the ramp stands on it and slopes back down behind its lip.
    draw.rectangle([0, 640, 1280, 720], fill=(45, 45, 55))
    draw.polygon([(0, 640), (0, 600), (760, 430), (790, 446), (900, 640)], fill=(60, 60, 70))
    draw.line([(0, 600), (760, 430)], fill=(250, 220, 60), width=14)
    draw_car(draw, 1020, 380, 180, (230, 60, 40), "car", tilt=-0.25)
    centred_text(draw, (0, 60, 1280, 170), "RAMP RIDERS", 110, (255, 255, 255))
    centred_text(draw, (0, 170, 1280, 230), "STUNT CAR", 54, (255, 230, 120))
    centred_text(draw, (0, 640, 1280, 700), "Ramp Riders Games", 28, (255, 255, 255), bold=False)
    return image


def panel(title, body, footer=None, ticked=None):
    image = vertical_gradient((1024, 576), (30, 60, 110), (15, 25, 50))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([40, 30, 984, 546], radius=30, fill=(248, 248, 252), outline=(250, 190, 40), width=6)
    centred_text(draw, (40, 50, 984, 120), title, 44, (30, 40, 70))
    y = wrapped_text(draw, (90, 140), 844, body, 24, (60, 60, 80))
    if ticked is not None:
        box = [90, y + 10, 140, y + 60]
        draw.rounded_rectangle(box, radius=8, fill=(255, 255, 255), outline=(30, 40, 70), width=4)
        if ticked:
            draw.line([(100, y + 36), (113, y + 50), (134, y + 18)], fill=(40, 160, 60), width=8)
        draw.text((160, y + 18), "I agree to personalised ads", font=font(26, bold=False), fill=(30, 40, 70))
    if footer:
        draw.rounded_rectangle([372, 460, 652, 520], radius=24, fill=(250, 170, 30))
        centred_text(draw, (372, 460, 652, 520), footer, 30, (255, 255, 255))
    return image


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    pictures = os.path.join(root, "assets", "pictures")
    promo = os.path.join(root, "assets", "backend-src", "promo")
    for sub in ("icons", "gifs", "full"):
        os.makedirs(os.path.join(promo, sub), exist_ok=True)
    os.makedirs(pictures, exist_ok=True)

    consent = ("Ramp Riders Stunt Car is free because it shows ads. With your consent our partners may "
               "use your device's advertising identifier to show ads that suit you better.")
    disclaimer().save(os.path.join(pictures, "Disclaimer.png"), optimize=True)
    splash().save(os.path.join(pictures, "UserSplash.jpg"), quality=85)
    # The OK button is the screen's own, over the picture, the same on both.
    panel("Your privacy", consent, ticked=False).save(os.path.join(pictures, "ConsentS1.jpg"), quality=85)
    panel("Your privacy", consent, ticked=True).save(os.path.join(pictures, "ConsentS2.jpg"), quality=85)
    panel("Privacy", "We collect only what the ads and the level statistics need. Your progress stays on "
          "this device. Read the full text under Privacy in the settings."
          ).save(os.path.join(pictures, "PrivacyPanel.jpg"), quality=85)
    panel("Withdraw consent", "From now on the ads you see will not be personalised. You can give your "
          "consent again at any time in the settings."
          ).save(os.path.join(pictures, "WithDrawpanel.jpg"), quality=85)

    for index, (package, title, body, background, kind) in enumerate(PROMOTED):
        icon(package, body, background, kind).save(os.path.join(promo, "icons", package + ".png"), optimize=True)
        if index >= ANIMATED:
            continue
        frames = [icon(package, body, background, kind, size=160, tilt=-0.35 * math.sin(i * math.pi / 4),
                       ramp_shift=int(20 * math.sin(i * math.pi / 4))).convert("P", palette=Image.ADAPTIVE)
                  for i in range(8)]
        frames[0].save(os.path.join(promo, "gifs", package + ".gif"), save_all=True, append_images=frames[1:],
                       duration=120, loop=0)
        full = vertical_gradient((960, 540), tuple(min(255, v + 50) for v in background), background)
        draw = ImageDraw.Draw(full)
        draw_car(draw, 480, 300, 260, body, kind, tilt=-0.15)
        centred_text(draw, (0, 30, 960, 110), title, 56, (255, 255, 255))
        draw.rounded_rectangle([360, 450, 600, 510], radius=26, fill=(60, 180, 70))
        centred_text(draw, (360, 450, 600, 510), "PLAY NOW", 30, (255, 255, 255))
        full.save(os.path.join(promo, "full", package + ".jpg"), quality=82)


if __name__ == "__main__":
    main()
