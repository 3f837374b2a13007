// A sum of doubles that does not depend on the order of its terms: each term is added exactly in
// 128-bit fixed point (2^-64 of the unit). Scores that threads gather apart and merge at the end
// of a run are the same to the last bit however the primaries were shared out, so a run gives the
// same file on one thread and on many.
//
// Range: terms and totals below 2^62 in magnitude (in the unit of the score: MeV, mm); parts of a
// term below 2^-64 are dropped. A term outside that range (or not finite) is added in plain
// floating point beside the fixed-point part, so an infinity or NaN still shows in value().
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

class ExactSum {
  // A compiler extension (GCC, Clang); __extension__ keeps -Wpedantic quiet about it.
  __extension__ typedef __int128 Int128;
  __extension__ typedef unsigned __int128 UInt128;

 public:
  ExactSum() = default;
  // The sum of one term: converted once, it can be added to (or taken from) several sums.
  explicit ExactSum(double x) { add(x); }

  void add(double x) {
    // The IEEE 754 fields read directly: frexp and ldexp here were most of a dose step's cost.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7ff || biased > kMaxBiasedExponent) {  // not finite, or too large
      outside += x;
      return;
    }
    // Zero, or a subnormal: far below 2^-64 of the unit, dropped as the range says.
    if (biased == 0) return;
    // x = mantissa 2^(biased - 1075) with the leading bit restored, so 2^(biased - 1075 + 64)
    // of the fixed point's unit.
    mantissa |= std::uint64_t{1} << 52;
    const int shift = biased - 1075 + kFractionBits;
    UInt128 magnitude = mantissa;
    if (shift >= 0) {
      magnitude <<= shift;
    } else {
      magnitude = -shift >= 128 ? 0 : magnitude >> -shift;
    }
    const auto term = static_cast<Int128>(magnitude);
    fixed += (bits >> 63) != 0 ? -term : term;
  }

  void add(const ExactSum& other) {
    fixed += other.fixed;
    outside += other.outside;
  }
  void subtract(const ExactSum& other) {
    fixed -= other.fixed;
    outside -= other.outside;
  }
  // The same as add and subtract of a term, with the floating-point part touched only when the
  // term has one: a term within the range has none, and adding its +0 changes no bit.
  void addTerm(const ExactSum& term) {
    fixed += term.fixed;
    if (term.outside != 0.0) outside += term.outside;
  }
  void subtractTerm(const ExactSum& term) {
    fixed -= term.fixed;
    if (term.outside != 0.0) outside -= term.outside;
  }

  double value() const { return std::ldexp(static_cast<double>(fixed), -kFractionBits) + outside; }

 private:
  static constexpr int kFractionBits = 64;
  // Largest biased IEEE exponent whose terms the fixed point holds: |x| < 2^62.
  static constexpr int kMaxBiasedExponent = 62 + 1022;

  Int128 fixed = 0;      // [2^-64 of the unit]
  double outside = 0.0;  // terms the fixed point cannot hold
};
