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

class ExactSum {
  // A compiler extension (GCC, Clang); __extension__ keeps -Wpedantic quiet about it.
  __extension__ typedef __int128 Int128;
  __extension__ typedef unsigned __int128 UInt128;

 public:
  ExactSum() = default;
  // The sum of one term: converted once, it can be added to (or taken from) several sums.
  explicit ExactSum(double x) { add(x); }

  void add(double x) {
    if (!(std::fabs(x) < kLimit)) {  // not finite, or too large
      outside += x;
      return;
    }
    fixed += toFixed(x);
  }

  // The sum of one term x that the caller knows to lie within the range (|x| < 2^62).
  static ExactSum ofTermInRange(double x) {
    ExactSum sum;
    sum.fixed = toFixed(x);
    return sum;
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

  // Adds plus - minus, two terms within the range, in one update: the same bits as adding plus
  // and then subtracting minus (integer sums do not depend on their order).
  void addDifference(const ExactSum& plus, const ExactSum& minus) {
    fixed += plus.fixed - minus.fixed;
  }
  void addFixed(const ExactSum& term) { fixed += term.fixed; }
  void subtractFixed(const ExactSum& term) { fixed -= term.fixed; }

  double value() const { return std::ldexp(static_cast<double>(fixed), -kFractionBits) + outside; }

 private:
  static constexpr int kFractionBits = 64;
  static constexpr double kLimit = 0x1p62;

  // |x| 2^64 truncated, as the integer part of |x| and 64 bits of its fraction: for |x| < 2^62
  // both conversions are exact (the fraction's subtraction is exact, its scaling by 2^64 too),
  // so this is the term's fixed point to the last bit, with what lies below 2^-64 dropped.
  static Int128 toFixed(double x) {
    const double magnitudeX = std::fabs(x);
    const auto whole = static_cast<std::int64_t>(magnitudeX);
    const double fraction = (magnitudeX - static_cast<double>(whole)) * 0x1p64;  // below 2^64
    const auto low = static_cast<std::uint64_t>(fraction);
    const auto term =
        static_cast<Int128>((static_cast<UInt128>(static_cast<std::uint64_t>(whole)) << 64) | low);
    return std::signbit(x) ? -term : term;
  }

  Int128 fixed = 0;      // [2^-64 of the unit]
  double outside = 0.0;  // terms the fixed point cannot hold
};
