#!/usr/bin/env python3
"""Prints the table of engine/global/G4FastLog.hh: for j = 0..127 a point c of the mantissas from
about 0.707 to 1.414, the double 1/c rounded, and ln c as the sum of two doubles.

Cell j holds the doubles whose bits lie within 2^44 of OFFSET + j 2^45 (OFFSET the bits of
0.70703125); its point is the double nearest that centre (searched outwards ulp by ulp) for which
c times the rounded
1/c is 1 within 2^-66, so that (m - c) / c costs one multiplication without the rounding of 1/c
showing (Gal's accurate tables). ln c to 60 digits (mpmath), split into a leading double and the
rest. Also prints ln 2 split into 42 leading bits (k ln2hi exact for any binary exponent k of a
double) and the rest.

Usage: tools/fastlog/make_log_table.py  (the lines between the braces of kTable)
"""
from fractions import Fraction
import math
import struct

import mpmath

mpmath.mp.dps = 60
N = 128
OFFSET = 0x3FE6A00000000000
TOL = Fraction(1, 2**66)


def next_after(x, up):
    b = struct.unpack("<Q", struct.pack("<d", x))[0]
    b += 1 if up else -1
    return struct.unpack("<d", struct.pack("<Q", b))[0]


def rounded_inverse(c):
    # 1/c rounded to nearest double: Fraction -> float rounds correctly
    return float(1 / Fraction(c))


def from_bits(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


def pick(j):
    g = from_bits(OFFSET + (j << 45))
    if g == 1.0:
        return 1.0, 1.0
    lo = hi = g
    candidates = [g]
    for _ in range(1 << 20):
        for c in candidates:
            inv = rounded_inverse(c)
            if abs(Fraction(c) * Fraction(inv) - 1) <= TOL:
                return c, inv
        lo = next_after(lo, False)
        hi = next_after(hi, True)
        candidates = [lo, hi]
    raise RuntimeError("no point for j = %d" % j)


def split(v):
    hi = float(v)
    lo = float(v - mpmath.mpf(hi))
    return hi, lo


def main():
    for j in range(N):
        c, inv = pick(j)
        hi, lo = split(mpmath.log(mpmath.mpf(c)))
        print("    {%s, %s, %s, %s}," % (c.hex(), inv.hex(), hi.hex(), lo.hex()))
    ln2 = mpmath.log(2)
    m, e = math.frexp(float(ln2))
    ln2hi = math.ldexp(math.floor(m * 2**42) / 2**42, e)
    ln2lo = float(ln2 - mpmath.mpf(ln2hi))
    print("kLn2Hi = %s, kLn2Lo = %s" % (ln2hi.hex(), ln2lo.hex()))


if __name__ == "__main__":
    main()
