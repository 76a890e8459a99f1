#!/usr/bin/env python3
"""Writes into the folder given as its argument the sample data of the main
job that is generated rather than typed: the NC program part.nc (a face, a
contour under cutter compensation with corner arcs, a circular pocket of full
circles, a wave of short moves, a tool change and a drilled grid in a canned
cycle; the copy in data/ is its output) and the box work box.dme (X 0..100,
Y 0..80, Z -30..0 at pitch 0.5) in the program's own .DME layout: the tag,
the placement, the line counts, the pitch, the origin and the Z, Y and X
dexel families, each dexel its boundary count, the boundary values, their
attribute bytes and their ids. With --box CORNERS,PITCH FILE it writes only
a box work of other corners (the tests' boxes)."""
import math
import os
import struct
import sys

BOX_MIN = (0.0, 0.0, -30.0)
BOX_MAX = (100.0, 80.0, 0.0)
PITCH = 0.5


def nc_program():
    out = ["%", "O0001 (ZELMOR SAMPLE PART)", "G90 G17 G40 G49 G80 G21", "T1 M06", "G54 G00 X-10. Y-8. S3000 M03",
           "Z5.", "G01 Z-1. F800."]
    # Face the top 1 mm deep: rows 8 mm apart across the box.
    y = -8.0
    row = 0
    while y <= 88.0:
        out.append("G01 X%s Y%s" % (fmt(110.0 if row % 2 == 0 else -10.0), fmt(y)))
        y += 8.0
        row += 1
        if y <= 88.0:
            out.append("Y%s" % fmt(y))
    out.append("G00 Z5.")
    # Contour of the rectangle 10..90 x 10..70 with corner radius 6, the tool
    # on its outside under compensation (D01 = the tool's radius), 4 depths.
    for depth in (-3.0, -6.0, -9.0, -12.0):
        out += ["G00 X0. Y0.", "G01 Z%s F400." % fmt(depth), "G41 D01 X10. Y4.", "G01 Y64.",
                "G02 X16. Y70. I6. J0.", "G01 X84.", "G02 X90. Y64. I0. J-6.", "G01 Y16.",
                "G02 X84. Y10. I-6. J0.", "G01 X16.", "G02 X10. Y16. I0. J6.", "G40 G01 X0. Y0.",
                "G00 Z5."]
    # A circular pocket at (50, 40): full circles of growing radius, 3 depths.
    for depth in (-2.0, -4.0, -6.0):
        out += ["G00 X50. Y40.", "G01 Z%s F300." % fmt(depth)]
        for radius in (4.0, 8.0, 12.0, 16.0, 20.0):
            out += ["G01 X%s" % fmt(50.0 + radius), "G03 I%s J0." % fmt(-radius)]
        out += ["G01 X50.", "G00 Z5."]
    # A wave 2 mm deep along Y 75 made of short moves.
    out += ["G00 X5. Y75.", "G01 Z-2. F600."]
    for k in range(1, 121):
        x = 5.0 + k * 0.75
        out.append("X%s Y%s" % (fmt(x), fmt(75.0 + 2.0 * math.sin(k * 0.2))))
    out += ["G00 Z30.", "M05", "T2 M06", "G00 X20. Y25. S2000 M03", "Z5."]
    # A grid of holes by the canned drilling cycle.
    out.append("G99 G81 X20. Y25. Z-15. R2. F150.")
    for j in range(3):
        for i in range(6):
            if i == 0 and j == 0:
                continue
            out.append("X%s Y%s" % (fmt(20.0 + 12.0 * i), fmt(25.0 + 15.0 * j)))
    out += ["G80", "G00 Z50.", "M05", "M30", "%"]
    return out


def fmt(value):
    text = ("%.3f" % value).rstrip("0")
    return text if not text.endswith("-0.") else "0."


def box_work(box_min=BOX_MIN, box_max=BOX_MAX, pitch=PITCH):
    lines = [int(round((box_max[i] - box_min[i]) / pitch)) + 1 for i in range(3)]
    parts = [b"V1.0M       ", struct.pack("<12d", 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0),
             struct.pack("<3i", *lines), struct.pack("<d", pitch), struct.pack("<3d", *box_min)]
    # Family f runs along axis f; its dexels are indexed a + b * lines[a]
    # with a on axis (f + 1) % 3 and b on axis (f + 2) % 3; every dexel holds
    # the box's segment along its axis.
    for family in (2, 1, 0):
        axis_a, axis_b = (family + 1) % 3, (family + 2) % 3
        dexel = struct.pack("<i2d", 2, box_min[family], box_max[family]) + bytes(2) + struct.pack("<2i", 0, 0)
        parts.append(dexel * (lines[axis_a] * lines[axis_b]))
    return b"".join(parts)


def main():
    if sys.argv[1] == "--box":  # --box X0,Y0,Z0,X1,Y1,Z1,PITCH FILE: another box work
        v = [float(t) for t in sys.argv[2].split(",")]
        with open(sys.argv[3], "wb") as f:
            f.write(box_work(tuple(v[0:3]), tuple(v[3:6]), v[6]))
        return
    folder = sys.argv[1]
    with open(os.path.join(folder, "part.nc"), "w", newline="\r\n") as f:
        f.write("\n".join(nc_program()) + "\n")
    with open(os.path.join(folder, "box.dme"), "wb") as f:
        f.write(box_work())


if __name__ == "__main__":
    main()
