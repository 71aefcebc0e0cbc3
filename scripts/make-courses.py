#!/usr/bin/env python3
"""Writes assets/courses/level_00.course .. level_15.course (standard library only).

Each career course is a recipe of segments laid end to end by a turtle that keeps the position
and heading, so pieces always meet. Run from anywhere: python3 scripts/make-courses.py
"""
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "courses")


def f(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class Turtle:
    def __init__(self, width, sky):
        self.x = self.y = self.z = 0.0
        self.yaw = 0.0
        self.width = width
        self.lines = [f"sky {sky}"]
        self.path = []
        self.checkpoints = 0
        self.coins = 0
        self.decor_side = 1

    # --- geometry -------------------------------------------------------------------------
    def fwd(self):
        r = math.radians(self.yaw)
        return math.sin(r), math.cos(r)

    def at(self, ahead, side=0.0):
        fx, fz = self.fwd()
        return self.x + fx * ahead + fz * side, self.z + fz * ahead - fx * side

    def emit(self, *fields):
        self.lines.append(" ".join(f(v) if isinstance(v, (int, float)) else v for v in fields))

    def waypoint(self, ahead=0.0, side=0.0, speed=None, dy=0.0):
        x, z = self.at(ahead, side)
        # A waypoint where the last one is replaces it, keeping the newer speed.
        if self.lines[-1].startswith("path ") and self.lines[-1].split()[1:4:2] == [f(x), f(z)]:
            self.lines.pop()
        if speed is None:
            self.emit("path", x, self.y + dy, z)
        else:
            self.emit("path", x, self.y + dy, z, speed)

    def advance(self, d):
        self.x, self.z = self.at(d)

    # --- segments -------------------------------------------------------------------------
    def spawn(self):
        self.emit("spawn", self.x, self.y + 1.0, self.z + 5, self.yaw)
        self.advance(0)

    def straight(self, length, speed=None, coins=0, walls=False, side=0.0):
        x, z = self.at(length / 2)
        self.emit("road", x, self.y, z, length, self.width, self.yaw)
        if walls:
            for s in (-1, 1):
                wx, wz = self.at(length / 2, s * (self.width / 2 + 0.5))
                self.emit("wall", wx, self.y, wz, length, 1.0, self.yaw)
        for i in range(coins):
            cx, cz = self.at(length * (i + 1) / (coins + 1), side)
            self.emit("coin", cx, self.y + 1.2, cz)
            self.coins += 1
        steps = max(1, int(length // 40))
        for i in range(1, steps + 1):
            self.waypoint(length * i / steps, side, speed if i == 1 else None)
        self.advance(length)

    def turn(self, angle, radius, speed=None):
        self.emit("curve", self.x, self.y, self.z, self.width, radius, angle, self.yaw)
        sign = 1 if angle > 0 else -1
        cx, cz = self.at(0, sign * radius)
        steps = max(2, int(abs(angle) // 15))
        start = self.yaw
        for i in range(1, steps + 1):
            h = start + angle * i / steps
            r = math.radians(h)
            # The centre line sits `radius` from the turning centre, on the far side from it.
            px = cx - sign * radius * math.cos(r)
            pz = cz + sign * radius * math.sin(r)
            self.emit("path", px, self.y, pz, speed) if (i == 1 and speed) else self.emit("path", px, self.y, pz)
            last = (px, pz)
        self.x, self.z = last
        self.yaw = start + angle

    def checkpoint(self):
        self.emit("checkpoint", self.x, self.y, self.z, self.width + 1, 6, self.yaw)
        self.checkpoints += 1

    def ramp(self, length, height):
        self.emit("ramp", self.x, self.y, self.z, length, self.width, height, self.yaw)
        self.waypoint(length, 0, None, height)
        self.advance(length)
        self.y += height

    def kicker(self, length, height, speed):
        self.waypoint(0, 0, speed)
        self.emit("kicker", self.x, self.y, self.z, length, self.width, height, self.yaw)
        self.advance(length)

    def gap(self, gap, landing_length, height, look="lava", camera=False, slowmo=False):
        """A jump: kicker already laid; lava (or water) in the gap, a landing ramp after it."""
        gx, gz = self.at(gap / 2)
        self.emit("fail", gx, self.y + 0.5, gz, self.width + 8, 1.0, gap, look, self.yaw)
        if camera:
            cx, cz = self.at(-10)
            self.emit("camzone", cx, self.y + 3, cz, self.width + 4, 6, 6, 15, 3)
        if slowmo:
            # Far enough past the lip that even the longest car has left the kicker with all four
            # wheels when its rotation freezes (frozen on the lip, its body strikes the ramp and
            # stops short of the landing), and early enough that it has not yet pitched nose-down.
            sx, sz = self.at(min(gap - 1.5, 5.0))
            self.emit("slowmo", sx, self.y + 3, sz, self.width + 2, 6, 2, self.yaw)
        x, z = self.at(gap)
        self.emit("landing", x, self.y, z, landing_length, self.width, height, self.yaw)
        self.advance(gap + landing_length)
        if slowmo:
            # As wide as the lava: a car that lands off the line still gets its rotation back.
            self.emit("release", self.x, self.y + 3, self.z, self.width + 8, 6, 2, self.yaw)
        self.waypoint(0)

    def bridge(self, length, look="water"):
        x, z = self.at(length / 2)
        self.emit("bridge", x, self.y, z, length, self.width, self.yaw)
        self.emit("fail", x, 0.5, z, self.width + 30, 1.0, length - 16, look, self.yaw)
        self.waypoint(length / 2)
        self.advance(length)
        self.waypoint(0)

    def slalom(self, length, count, kind="static", speed=14):
        """Hurdles on alternating sides; the path weaves through the free lane."""
        spacing = length / (count + 1)
        x, z = self.at(length / 2)
        self.emit("road", x, self.y, z, length, self.width, self.yaw)
        hw = self.width / 2
        block = hw * 0.55
        for i in range(count):
            side = 1 if i % 2 == 0 else -1
            ahead = spacing * (i + 1)
            hx, hz = self.at(ahead, side * (hw - block / 2))
            if kind == "static":
                self.emit("hurdle", hx, self.y + 0.75, hz, block, 1.5, 1.5, self.yaw, "static")
            else:
                amp = 12 if kind == "swing" else 0.8
                self.emit("hurdle", hx, self.y + 0.75, hz, block, 1.5, 1.5, self.yaw, kind, amp, 3)
            lane = -side * hw * 0.5
            self.waypoint(ahead - spacing * 0.45, lane, speed if i == 0 else None)
            self.waypoint(ahead, lane)
        self.waypoint(length, 0)
        self.advance(length)

    def decor(self, kind):
        self.decor_side = -self.decor_side
        x, z = self.at(0, self.decor_side * (self.width / 2 + 14))
        if kind == "spinner":
            self.emit("decor", "spinner", x, self.y + 8, z, 6, 45)
        else:
            self.emit("decor", "swinger", x, self.y + 5, z, 3, 20, 3)

    def nitro(self):
        self.emit("nitro", self.x, self.y, self.z, self.yaw)

    def finish(self, run_out=40):
        self.emit("finish", self.x, self.y, self.z, self.width + 1, self.yaw)
        x, z = self.at(run_out / 2)
        self.emit("road", x, self.y, z, run_out, self.width, self.yaw)
        self.waypoint(run_out * 0.6, 0, 8)

    def text(self, title):
        head = [f"# {title}", "# Generated by scripts/make-courses.py; edit the script, not this file."]
        return "\n".join(head + self.lines) + "\n"


SKIES = ["day", "day", "sunset", "day", "overcast", "sunset", "dusk", "day", "overcast", "sunset",
         "dusk", "day", "overcast", "sunset", "dusk"]


def career(level):
    width = max(9.0, 14.0 - level * 0.4)
    t = Turtle(width, SKIES[level])
    t.spawn()
    if level == 0:
        t.straight(70, 16, coins=2)
        t.kicker(10, 0.8, 16)
        t.straight(60, 16, coins=2)
        t.checkpoint()
        t.straight(80, coins=2)
        t.checkpoint()
        t.straight(60)
        t.decor("spinner")
        t.straight(40)
        t.finish()
        return t

    # Later courses: a run of sections chosen by level, each ending with room to settle.
    t.straight(60, 18, coins=1)
    sections = []
    turn_left = level % 2 == 0
    jumps = 1 + level // 4
    for i in range(3 + level // 2):
        sections.append("turn")
        if level >= 2 and i < jumps:
            sections.append("jump")
        if level >= 3 and i == 1:
            sections.append("bridge")
        if level >= 4 and i % 2 == 0:
            sections.append("slalom")
        if level >= 8 and i == 2:
            sections.append("moving")
        sections.append("checkpoint")
    if level == 1:
        sections.insert(1, "kick")
    coins_left = min(8, 3 + level // 2) - t.coins
    dec = 0
    for s in sections:
        if s == "turn":
            # Turns alternate, so the course zig-zags instead of spiralling back across itself.
            angle = 70 if turn_left else -70
            angle = -angle if level % 3 == 0 else angle
            turn_left = not turn_left
            t.turn(angle, max(28.0, 55 - level * 2), 14)
            give = 1 if coins_left > 0 else 0
            coins_left -= give
            t.straight(50, 18, coins=give, walls=level >= 9)
        elif s == "kick":
            t.kicker(10, 1.0, 18)
            t.straight(50, 18)
        elif s == "jump":
            gap = min(10.0, 5.0 + level * 0.4)
            t.kicker(12, 1.6, 22)
            t.gap(gap, 24, 1.6, camera=level >= 5, slowmo=level in (6, 10, 14))
            t.straight(40, 18)
        elif s == "bridge":
            t.ramp(36, 5)
            t.bridge(60 + level * 4)
            t.ramp(36, -5)
            t.straight(30, 18)
        elif s == "slalom":
            t.slalom(150, 3 + level // 4)
            t.straight(30, 18)
        elif s == "moving":
            t.slalom(150, 3, kind="slide" if level % 2 else "swing", speed=12)
            t.straight(30, 18)
        elif s == "checkpoint":
            t.checkpoint()
            if coins_left > 0:
                t.straight(30, coins=1)
                coins_left -= 1
            dec += 1
            t.decor("spinner" if dec % 2 else "swinger")
            if level >= 5 and dec == 2:
                t.nitro()
                # Room to brake from the nitro's speed before the next bend.
                t.straight(60, 14)
            else:
                t.straight(20)
    while coins_left > 0:
        t.straight(40, coins=1)
        coins_left -= 1
    t.straight(40)
    t.finish()
    return t


def arena():
    lines = [
        "# Free-drive stunt arena: a large flat area with ramps, a main jump, a flip ramp, a drift area.",
        "# Generated by scripts/make-courses.py; edit the script, not this file.",
        "sky sunset",
        "spawn 0 1 -120 0",
        "road 0 0 0 300 300 0",
        # Low walls round the arena keep the car on the asphalt.
        "wall -150.5 0 0 301 1.5 0", "wall 150.5 0 0 301 1.5 0",
        "wall 0 0 150.5 301 1.5 90", "wall 0 0 -150.5 301 1.5 90",
        # Kickers of rising height along the west side.
        "kicker -100 0 -80 10 8 1 0", "kicker -100 0 -20 12 8 2 0", "kicker -100 0 40 14 8 3.5 0",
        # The big main jump with its landing zone.
        "kicker 0 0 -60 30 14 6 0", "landing 0 0 5 45 16 5 0",
        "coin 0 9 -10", "coin 0 9 0",
        # Flip ramps: the car leaving the lip rolls over, the named side going up.
        "flip 70 0 -80 16 5 3 0 left", "flip 100 0 -80 16 5 3 0 right",
        # Drift area: an open pad marked by its corners, entered from any side.
        "wall 65 0 35 8 0.5 0", "wall 115 0 35 8 0.5 0", "wall 65 0 85 8 0.5 0", "wall 115 0 85 8 0.5 0",
        "coin 90 1.2 60", "coin 90 1.2 80", "coin 70 1.2 60",
        # The main jump's nitro lies well ahead of the start: the chase camera looks over the roof
        # at first, and a pad in the first metres of the lane looks as if it sat on the car.
        "nitro 0 0 -100 0", "nitro -100 0 -110 0", "nitro 100 0 -110 0", "nitro -60 0 100 90",
        "coin -100 1.2 -110", "coin 100 1.2 -110",
        "camzone 0 4 -45 14 8 6 9 2.5",
        "decor spinner -130 10 130 8 30", "decor spinner 130 10 130 8 -30", "decor swinger 0 6 140 4 25 3",
        # The autopilot's tour: over the main jump, round the east side, off the left flip ramp, and
        # to a stop.
        "path 0 0 -100 30", "path 0 0 55", "path 0 0 85 14", "path 30 0 105 20", "path 125 0 100",
        "path 135 0 70", "path 135 0 -95", "path 125 0 -128 12", "path 100 0 -140", "path 78 0 -132",
        "path 70 0 -115 22", "path 70 0 -60", "path 70 0 -20 12", "path 45 0 5 8", "path 25 0 12 4",
    ]
    # Dressing of a stunt park, outside the walls or clear of the tour: grandstands along two sides,
    # light towers at the corners, flags along the walls, tyre stacks at the jumps, cones round the
    # drift pad, trees beyond.
    for x in (-90, 0, 90):
        lines.append(f"prop stand {x} 0 160 180 50")
    for z in (-80, 20, 110):
        lines.append(f"prop stand 162 0 {z} 270 50")
    for x, z in ((-158, -158), (158, -158), (-158, 158), (158, 158)):
        lines.append(f"prop tower {x} 0 {z} {45 if x * z > 0 else -45}")
    for i in range(-140, 141, 40):
        lines.append(f"prop flag {i} 0 -153 0")
        lines.append(f"prop flag -153 0 {i} 90")
    for x, z in ((-9, -64), (9, -64), (-9, 28), (9, 28), (-106, -22), (-94, -22), (-106, 38), (-94, 38)):
        lines.append(f"prop tyres {x} 0 {z} 0")
    for i in range(9):
        lines.append(f"prop cone {65 + i * 6.25} 0 32 0")
        lines.append(f"prop cone {65 + i * 6.25} 0 88 0")
    for i in range(-200, 201, 33):
        lines.append(f"prop tree {i} 0 -200 0 {1 + (i * 7 % 5) / 10}")
        lines.append(f"prop tree -205 0 {i + 15} 0 {1 + (i * 3 % 5) / 10}")
    return "\n".join(lines) + "\n"


def main():
    os.makedirs(OUT, exist_ok=True)
    for level in range(15):
        t = career(level)
        with open(os.path.join(OUT, f"level_{level:02d}.course"), "w") as out:
            out.write(t.text(f"Career level {level + 1}"))
    with open(os.path.join(OUT, "level_15.course"), "w") as out:
        out.write(arena())


if __name__ == "__main__":
    main()
