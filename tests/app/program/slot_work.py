"""Writes the work of the program test: a 60 x 40 x 20 mm block with a slot
10 mm wide and 10 mm deep along X (Y 15 to 25), as an ASCII STL with
outward normals, to the file named by the first argument."""
import sys

# The U profile in the YZ plane, counter-clockwise seen from +X.
profile = [(0, 0), (40, 0), (40, 20), (25, 20), (25, 10), (15, 10), (15, 20), (0, 20)]
# The profile as rectangles (y0, z0, y1, z1) for the two end caps.
caps = [(0, 0, 40, 10), (0, 10, 15, 20), (25, 10, 40, 20)]
x0, x1 = 0.0, 60.0
facets = []


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def triangle(a, b, c):
    n = cross(sub(b, a), sub(c, a))
    length = sum(v * v for v in n) ** 0.5
    facets.append(((n[0] / length, n[1] / length, n[2] / length), a, b, c))


def quad(a, b, c, d):
    triangle(a, b, c)
    triangle(a, c, d)


for y0, z0, y1, z1 in caps:
    # +X cap counter-clockwise seen from +X, -X cap the other way round.
    quad((x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1))
    quad((x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0))
for i, (ya, za) in enumerate(profile):
    yb, zb = profile[(i + 1) % len(profile)]
    # The side faces along X; outward for a counter-clockwise profile.
    quad((x0, ya, za), (x0, yb, zb), (x1, yb, zb), (x1, ya, za))

with open(sys.argv[1], "w") as out:
    out.write("solid slot\n")
    for n, a, b, c in facets:
        out.write(" facet normal %g %g %g\n  outer loop\n" % n)
        for v in (a, b, c):
            out.write("   vertex %g %g %g\n" % v)
        out.write("  endloop\n endfacet\n")
    out.write("endsolid slot\n")
