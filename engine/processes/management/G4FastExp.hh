// e^x inline, for the lookups and quadratures of the per-step work, where the library call and
// its error handling cost as much as the rest of the lookup. x = (k * 64 + j) ln2 / 64 + r with
// |r| <= ln2 / 128: e^x = 2^k 2^(j/64) e^r, the 64 values of 2^(j/64) rounded to double, e^r
// from its Taylor series to r^5 (the next term is below 4e-17). Relative error below 3e-16;
// outside |x| < 700 (and for NaN) it is std::exp itself.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "G4ExpOfSmall.hh"
#include "G4Types.hh"

namespace G4FastExpDetail {
// 2^(j/64), j = 0..63
inline constexpr G4double kExp2Table[64] = {
    0x1p+0, 0x1.02c9a3e778061p+0, 0x1.059b0d3158574p+0, 0x1.0874518759bc8p+0,
    0x1.0b5586cf9890fp+0, 0x1.0e3ec32d3d1a2p+0, 0x1.11301d0125b51p+0, 0x1.1429aaea92dep+0,
    0x1.172b83c7d517bp+0, 0x1.1a35beb6fcb75p+0, 0x1.1d4873168b9aap+0, 0x1.2063b88628cd6p+0,
    0x1.2387a6e756238p+0, 0x1.26b4565e27cddp+0, 0x1.29e9df51fdee1p+0, 0x1.2d285a6e4030bp+0,
    0x1.306fe0a31b715p+0, 0x1.33c08b26416ffp+0, 0x1.371a7373aa9cbp+0, 0x1.3a7db34e59ff7p+0,
    0x1.3dea64c123422p+0, 0x1.4160a21f72e2ap+0, 0x1.44e086061892dp+0, 0x1.486a2b5c13cdp+0,
    0x1.4bfdad5362a27p+0, 0x1.4f9b2769d2ca7p+0, 0x1.5342b569d4f82p+0, 0x1.56f4736b527dap+0,
    0x1.5ab07dd485429p+0, 0x1.5e76f15ad2148p+0, 0x1.6247eb03a5585p+0, 0x1.6623882552225p+0,
    0x1.6a09e667f3bcdp+0, 0x1.6dfb23c651a2fp+0, 0x1.71f75e8ec5f74p+0, 0x1.75feb564267c9p+0,
    0x1.7a11473eb0187p+0, 0x1.7e2f336cf4e62p+0, 0x1.82589994cce13p+0, 0x1.868d99b4492edp+0,
    0x1.8ace5422aa0dbp+0, 0x1.8f1ae99157736p+0, 0x1.93737b0cdc5e5p+0, 0x1.97d829fde4e5p+0,
    0x1.9c49182a3f09p+0,  0x1.a0c667b5de565p+0, 0x1.a5503b23e255dp+0, 0x1.a9e6b5579fdbfp+0,
    0x1.ae89f995ad3adp+0, 0x1.b33a2b84f15fbp+0, 0x1.b7f76f2fb5e47p+0, 0x1.bcc1e904bc1d2p+0,
    0x1.c199bdd85529cp+0, 0x1.c67f12e57d14bp+0, 0x1.cb720dcef9069p+0, 0x1.d072d4a07897cp+0,
    0x1.d5818dcfba487p+0, 0x1.da9e603db3285p+0, 0x1.dfc97337b9b5fp+0, 0x1.e502ee78b3ff6p+0,
    0x1.ea4afa2a490dap+0, 0x1.efa1bee615a27p+0, 0x1.f50765b6e454p+0,  0x1.fa7c1819e90d8p+0,
};
}  // namespace G4FastExpDetail

inline G4double G4FastExp(G4double x)
{
  if (!(x > -700. && x < 700.)) return std::exp(x);
  // round x 64 / ln2 to the nearest whole number n by adding 1.5 2^52: n ends up in the low bits
  constexpr G4double kShift = 0x1.8p52;
  constexpr G4double kInvLn2x64 = 92.33248261689366;   // 64 / ln 2
  // ln2 / 64 in two parts: the leading 32 bits (n times them is exact) and the rest
  constexpr G4double kLn2Hi = 0x1.62e42ffp-7;
  constexpr G4double kLn2Lo = -0x1.718432a1b0e26p-41;
  const G4double shifted = x * kInvLn2x64 + kShift;
  std::uint64_t bits;
  std::memcpy(&bits, &shifted, sizeof bits);
  const std::int32_t n = static_cast<std::int32_t>(bits);
  const G4double nd = shifted - kShift;
  const G4double r = (x - nd * kLn2Hi) - nd * kLn2Lo;
  // e^r - 1, so that the last addition rounds once
  const G4double q = r * (1. + r * (0.5 + r * (1. / 6. + r * (1. / 24. + r * (1. / 120.)))));
  // 2^k from its exponent bits (n >> 6 is the floor of n / 64, also below zero)
  const std::uint64_t scaleBits = static_cast<std::uint64_t>((n >> 6) + 1023) << 52;
  G4double scale;
  std::memcpy(&scale, &scaleBits, sizeof scale);
  const G4double t = G4FastExpDetail::kExp2Table[n & 63];
  return (t + t * q) * scale;
}

// 1 - e^-x: by the series up to x = 1/8 (every digit kept), from the inline exp beyond (where
// the difference loses less than a digit).
inline G4double G4OneMinusExpOfMinus(G4double x)
{
  return x <= 0.125 ? -G4Expm1OfSmall(-x) : 1. - G4FastExp(-x);
}
