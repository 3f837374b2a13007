// The random engine of a worker thread: xoshiro256** (Blackman and Vigna, "Scrambled linear
// pseudorandom number generators", ACM TOMS 47 (2021) 36), 256 bits of state, period 2^256 - 1.
// A stream is chosen by (seed, index): splitmix64 of the pair fills the state, so a primary's
// stream costs four multiplications to set up and neighbouring indices give unrelated streams.
// flat() is a handful of integer operations; Flat() is the same without the virtual call, for
// callers that know the engine's type (G4UniformRand on a worker).
#pragma once

#include <CLHEP/Random/RandomEngine.h>

#include <cstdint>
#include <string>

class G4StreamEngine final : public CLHEP::HepRandomEngine {
 public:
  G4StreamEngine() : fExp(&ExpTable()) { SetStream(0, 0); }

  // The stream of primary `index` of a run seeded with `seed`.
  void SetStream(std::uint64_t seed, std::uint64_t index);

  // Uniform in (0, 1): never 0 (a logarithm may follow), never 1.
  double Flat()
  {
    // the top 52 bits and half a unit of the last: (0.5 .. 2^52 - 0.5) / 2^52, exact in double
    return (double(Next() >> 12) + 0.5) * 0x1.0p-52;
  }
  // Variates of density exp(-x), x >= 0, and of the standard normal: Marsaglia and Tsang's
  // ziggurats (J. Stat. Softw. 5 (2000) 8), exact, one number drawn on 98-99% of the calls and
  // no logarithm. Nothing is kept from one call to the next. The exponential's common case is
  // here, in line (every process draws one per interaction); the rest is out of line.
  double Exponential()
  {
    const ExpLayers& z = *fExp;
    const std::uint64_t bits = Next();
    const int i = static_cast<int>(bits & 0xff);
    // the top 53 bits, independent of the layer's 8: uniform in [0, x_i)
    const double x = double(bits >> 11) * 0x1.0p-53 * z.x[i];
    if (x < z.x[i + 1]) return x;  // inside the layer below: accepted
    return ExponentialBeyond(i, x);
  }
  double Gauss();

  double flat() override { return Flat(); }
  void flatArray(const int size, double* vect) override;
  // One seed: the stream (seed, 0). Several: the first two make the seed, as (s0 << 32) ^ s1.
  void setSeed(long seed, int) override;
  void setSeeds(const long* seeds, int) override;
  // The state as text in a file; a file that does not hold one leaves the state as it was.
  void saveStatus(const char filename[] = "StreamEngine.conf") const override;
  void restoreStatus(const char filename[] = "StreamEngine.conf") override;
  void showStatus() const override;
  std::string name() const override { return "G4StreamEngine"; }

 private:
  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  // The generator's next 64-bit output.
  std::uint64_t Next()
  {
    const std::uint64_t result = Rotl(fS[1] * 5, 7) * 9;
    const std::uint64_t t = fS[1] << 17;
    fS[2] ^= fS[0];
    fS[3] ^= fS[1];
    fS[1] ^= fS[2];
    fS[0] ^= fS[3];
    fS[2] ^= t;
    fS[3] = Rotl(fS[3], 45);
    return result;
  }

  // The exponential ziggurat's layers, made when the first engine is.
  struct ExpLayers {
    static constexpr int kLayers = 256;
    static constexpr double kR = 7.69711747013104972;
    double x[kLayers + 1];  // x[0] = v / exp(-r) (the base's width), x[1] = r, x[256] = 0
    double f[kLayers + 1];  // exp(-x[i])
    ExpLayers();
  };
  static const ExpLayers& ExpTable();
  // The exponential after a first draw (layer i, abscissa x) fell outside the layer below: the
  // base's tail or the wedge of layer i, then more draws as needed. Kept out of the callers
  // (a link-time inliner would otherwise copy the loop into every one).
  [[gnu::noinline, gnu::cold]] double ExponentialBeyond(int i, double x);

  std::uint64_t fS[4];
  // the layers held by every engine, so that a draw in line reads them with no check of a
  // one-time initialisation
  const ExpLayers* fExp;
};
