#!/usr/bin/env python3
"""Writes the program's own short sound effects into the folder given as its
argument (default: data/wav/ of the source tree): 22050 Hz, mono, 16-bit PCM
wave files made of tones, sweeps and noise, each a fraction of a second, with
the names the shell plays. The copies in data/wav/ are its output; the
noise is seeded, so a second run writes the same bytes."""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def envelope(i, n, attack=0.01, release=0.05):
    t = i / RATE
    left = (n - i) / RATE
    return min(1.0, t / attack if attack > 0 else 1.0, left / release if release > 0 else 1.0)


def tone(parts, level=0.5):
    """parts: (seconds, start Hz, end Hz, noise share) pieces, one after another."""
    out = []
    rng = random.Random(40)
    for seconds, f0, f1, noise in parts:
        n = int(seconds * RATE)
        phase = 0.0
        for i in range(n):
            f = f0 + (f1 - f0) * i / max(1, n - 1)
            phase += 2 * math.pi * f / RATE
            v = (1 - noise) * math.sin(phase) + noise * rng.uniform(-1, 1)
            out.append(v * level * envelope(i, n))
    return out


def bell(freq, seconds, level=0.5):
    n = int(seconds * RATE)
    return [level * math.exp(-6 * i / n) * (math.sin(2 * math.pi * freq * i / RATE) +
            0.4 * math.sin(2 * math.pi * 2.7 * freq * i / RATE)) / 1.4 * envelope(i, n, 0.002, 0.01)
            for i in range(n)]


SOUNDS = {
    "toolchg.wav": tone([(0.08, 660, 660, 0.0), (0.12, 990, 990, 0.0)]),
    "workset.wav": tone([(0.07, 523, 523, 0.0), (0.07, 659, 659, 0.0), (0.12, 784, 784, 0.0)]),
    "pi.wav": tone([(0.06, 1500, 1500, 0.0)]),
    "hake.wav": tone([(0.30, 300, 200, 0.8)], 0.3),
    "kanoku.wav": tone([(0.10, 180, 120, 0.2)]),
    "hera1.wav": tone([(0.15, 500, 700, 0.7)], 0.3),
    "hera2.wav": tone([(0.15, 700, 500, 0.7)], 0.3),
    "heraoku.wav": tone([(0.05, 400, 300, 0.3)]),
    "grindoff.wav": tone([(0.30, 1200, 200, 0.3)], 0.4),
    "paperoku.wav": tone([(0.12, 800, 800, 0.9)], 0.25),
    "weldoku.wav": tone([(0.20, 2000, 1500, 0.95)], 0.3),
    "pokin.wav": bell(880, 0.40),
}


def write(folder, name, samples):
    with wave.open(os.path.join(folder, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(v * 32767)))) for v in samples))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "wav")
    os.makedirs(folder, exist_ok=True)
    for name, samples in SOUNDS.items():
        write(folder, name, samples)


if __name__ == "__main__":
    main()
