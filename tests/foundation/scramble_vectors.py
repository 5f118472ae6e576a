#!/usr/bin/env python3
"""Expected values for system_utils_test.cpp and scramblers_test.cpp.

Written apart from the C++ code, straight from the generator's arithmetic:
draw: state = state * 22695477 + 1 (mod 2^32), value = (state >> 16) & 0x7FFF;
seed s: state = s, one draw discarded; range (a, b): a + trunc(value * (b - a + 1) / 32768)
as an exact fraction. Run it to print the vectors the tests hold.
"""
from fractions import Fraction

class Generator:
    def __init__(self, seed):
        self.state = seed % 2**32
        self.draw()

    def draw(self):
        self.state = (self.state * 22695477 + 1) % 2**32
        return (self.state >> 16) & 0x7FFF

    def in_range(self, a, b):
        if b <= a:
            return a
        return a + int(Fraction(self.draw() * (b - a + 1), 32768))

def scramble_text(units, key, sign):
    g = Generator(584213)
    return [(u + sign * key[g.in_range(1, len(key)) - 1]) % 65536 for u in units]

def scramble_bytes(data, key, sign):
    g = Generator(len(data) - 27)
    out = bytearray()
    for b in data:
        c = key[g.in_range(1, len(key)) - 1] & 0xFF
        r = g.in_range(1, 255)
        out.append((b + sign * (c + r)) % 256)
    return bytes(out)

def fnv1a64(data):
    h = 0xCBF29CE484222325
    for b in data:
        h = ((h ^ b) * 0x100000001B3) % 2**64
    return f"{h:016x}"

def sample_text(n):
    return [(i * 40503 + 65530) % 65536 for i in range(n)]

def sample_bytes(n):
    return bytes((i * 7 + 3) % 256 for i in range(n))

KEY = [0x0E, 0x05, 0x0B]

print("draws 0..32767 after seeding:")
for seed in (0, 1, 584213, 2**32 - 1):
    g = Generator(seed)
    print(f"  seed {seed}: {[g.in_range(0, 32767) for _ in range(5)]}")
g = Generator(584213)
print(f"  seed 584213, range 1..255: {[g.in_range(1, 255) for _ in range(5)]}")
g = Generator(7)
print(f"  seed 7, range -3..3: {[g.in_range(-3, 3) for _ in range(5)]}")

print("texts:")
print("  Dupont:", [hex(u) for u in scramble_text([ord(c) for c in "Dupont"], KEY, +1)])
print("  Dupont with unscramble:", [hex(u) for u in scramble_text([ord(c) for c in "Dupont"], KEY, -1)])
for n in (0, 1, 27, 63, 64, 1000):
    units = scramble_text(sample_text(n), KEY, +1)
    raw = b"".join(u.to_bytes(2, "little") for u in units)  # UTF-16LE
    shown = "".join(f"{u:04x}" for u in units[:27])
    print(f"  {n}: fnv1a64 {fnv1a64(raw)} units {shown}")

print("files:")
for n in (0, 1, 26, 27, 63, 64, 1000):
    out = scramble_bytes(sample_bytes(n), KEY, +1)
    print(f"  {n}: fnv1a64 {fnv1a64(out)} bytes {out[:64].hex()}")
print("  3 bytes, key 'k':", scramble_bytes(b"abc", [ord("k")], +1).hex())
