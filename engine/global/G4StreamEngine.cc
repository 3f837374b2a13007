#include "G4StreamEngine.hh"

#include <cmath>
#include <fstream>

#include "G4ios.hh"

namespace {
constexpr std::uint64_t kGolden = 0x9e3779b97f4a7c15ULL;  // 2^64 / golden ratio
constexpr double kPi = 3.14159265358979323846;

// splitmix64's output function (Steele, Lea and Flood 2014): a bijection that spreads every
// input bit over the whole word.
std::uint64_t Mix(std::uint64_t z)
{
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
}  // namespace

void G4StreamEngine::SetStream(std::uint64_t seed, std::uint64_t index)
{
  // For one seed, index -> h is a bijection, so no two primaries share a start; four splitmix64
  // outputs from h are never all zero (the one state xoshiro cannot leave).
  std::uint64_t h = Mix(Mix(seed + kGolden) ^ index);
  for (std::uint64_t& word : fS) word = Mix(h += kGolden);
}

// The exponential ziggurat of 256 layers of equal area v under exp(-x): the base layer is the
// strip [0, r] x [0, exp(-r)] with the tail beyond r, the layers above it rectangles
// [0, x_i] x [exp(-x_i), exp(-x_(i+1))]. r is Marsaglia and Tsang's; v = (r + 1) exp(-r) is the
// area of the base.
G4StreamEngine::ExpLayers::ExpLayers()
{
  const double v = (kR + 1.) * std::exp(-kR);
  x[0] = v / std::exp(-kR);
  x[1] = kR;
  for (int i = 1; i < kLayers - 1; ++i) x[i + 1] = -std::log(std::exp(-x[i]) + v / x[i]);
  x[kLayers] = 0.;
  for (int i = 0; i <= kLayers; ++i) f[i] = std::exp(-x[i]);
  f[0] = 0.;  // the base reaches down to 0
}

const G4StreamEngine::ExpLayers& G4StreamEngine::ExpTable()
{
  static const ExpLayers table;
  return table;
}

namespace {
// The normal ziggurat of 128 layers of equal area v under exp(-x^2 / 2), built the same way:
// x_(i+1) = sqrt(-2 ln(exp(-x_i^2 / 2) + v / x_i)); r is Marsaglia and Tsang's, v the area of
// the base strip and its tail, r exp(-r^2 / 2) + sqrt(pi / 2) erfc(r / sqrt 2).
struct NormalZiggurat {
  static constexpr int kLayers = 128;
  static constexpr double kR = 3.442619855899;
  double x[kLayers + 1];
  double f[kLayers + 1];

  NormalZiggurat()
  {
    const double fr = std::exp(-0.5 * kR * kR);
    const double v = kR * fr + std::sqrt(0.5 * kPi) * std::erfc(kR / std::sqrt(2.));
    x[0] = v / fr;
    x[1] = kR;
    for (int i = 1; i < kLayers - 1; ++i) {
      x[i + 1] = std::sqrt(-2. * std::log(std::exp(-0.5 * x[i] * x[i]) + v / x[i]));
    }
    x[kLayers] = 0.;
    for (int i = 0; i <= kLayers; ++i) f[i] = std::exp(-0.5 * x[i] * x[i]);
    f[0] = 0.;
  }
};

const NormalZiggurat& Normal()
{
  static const NormalZiggurat table;
  return table;
}
}  // namespace

double G4StreamEngine::Gauss()
{
  const NormalZiggurat& z = Normal();
  for (;;) {
    const std::uint64_t bits = Next();
    const int i = static_cast<int>(bits & 0x7f);
    const double sign = (bits & 0x80) != 0 ? -1. : 1.;
    const double x = double(bits >> 11) * 0x1.0p-53 * z.x[i];
    if (x < z.x[i + 1]) return sign * x;
    if (i == 0) {
      // the tail beyond r (Marsaglia 1964): r + a with a = E1 / r, accepted when 2 E2 > a^2
      const double r = NormalZiggurat::kR;
      for (;;) {
        const double a = Exponential() / r;
        if (2. * Exponential() > a * a) return sign * (r + a);
      }
    }
    if (z.f[i] + Flat() * (z.f[i + 1] - z.f[i]) < std::exp(-0.5 * x * x)) return sign * x;
  }
}

double G4StreamEngine::ExponentialBeyond(int i, double x)
{
  const ExpLayers& z = *fExp;
  double shift = 0.;  // the tail beyond r is r plus an exponential variate again
  for (;;) {
    if (i == 0) {
      shift += ExpLayers::kR;
    } else if (z.f[i] + Flat() * (z.f[i + 1] - z.f[i]) < std::exp(-x)) {
      return shift + x;  // under the curve in the wedge between the rectangle and it
    }
    const std::uint64_t bits = Next();
    i = static_cast<int>(bits & 0xff);
    x = double(bits >> 11) * 0x1.0p-53 * z.x[i];
    if (x < z.x[i + 1]) return shift + x;
  }
}

void G4StreamEngine::flatArray(const int size, double* vect)
{
  for (int i = 0; i < size; ++i) vect[i] = Flat();
}

void G4StreamEngine::setSeed(long seed, int) { SetStream(static_cast<std::uint64_t>(seed), 0); }

void G4StreamEngine::setSeeds(const long* seeds, int)
{
  if (seeds == nullptr || seeds[0] == 0) return;  // a zero-terminated list, empty: no change
  std::uint64_t seed = static_cast<std::uint64_t>(seeds[0]);
  if (seeds[1] != 0) seed = (seed << 32) ^ static_cast<std::uint64_t>(seeds[1]);
  SetStream(seed, 0);
}

void G4StreamEngine::saveStatus(const char filename[]) const
{
  std::ofstream out(filename);
  out << name() << '\n';
  for (std::uint64_t word : fS) out << word << '\n';
  if (!out) G4cerr << "G4StreamEngine: could not write the state to " << filename << '\n';
}

void G4StreamEngine::restoreStatus(const char filename[])
{
  std::ifstream in(filename);
  std::string tag;
  std::uint64_t s[4];
  in >> tag >> s[0] >> s[1] >> s[2] >> s[3];
  if (!in || tag != name() || (s[0] | s[1] | s[2] | s[3]) == 0) {
    G4cerr << "G4StreamEngine: " << filename
           << " holds no state of this engine; the state is unchanged\n";
    return;
  }
  for (int i = 0; i < 4; ++i) fS[i] = s[i];
}

void G4StreamEngine::showStatus() const
{
  G4cout << "G4StreamEngine state:";
  for (std::uint64_t word : fS) G4cout << ' ' << word;
  G4cout << '\n';
}
