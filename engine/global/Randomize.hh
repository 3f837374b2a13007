// Random numbers come from CLHEP's static engine with its default type and seed, so a fresh
// process repeats the same sequence. A worker thread of a threaded run draws from an engine of
// its own instead (SetThreadEngine), reseeded for every primary so that the result does not
// depend on which thread tracked it.
#pragma once

#include <CLHEP/Random/Randomize.h>

#include <algorithm>
#include <cmath>

#include "G4StreamEngine.hh"

namespace G4Random {
namespace detail {
inline thread_local CLHEP::HepRandomEngine* tThreadEngine = nullptr;
// The same engine when it is a stream engine: drawn from without a virtual call.
inline thread_local G4StreamEngine* tStreamEngine = nullptr;
}  // namespace detail
// The engine given when it is this thread's stream engine (a sampler then draws from it
// without a virtual call, the same numbers), else null.
inline G4StreamEngine* AsStream(CLHEP::HepRandomEngine& engine)
{
  G4StreamEngine* stream = detail::tStreamEngine;
  return stream == &engine ? stream : nullptr;
}
inline CLHEP::HepRandomEngine* getTheEngine()
{
  CLHEP::HepRandomEngine* engine = detail::tThreadEngine;
  return engine != nullptr ? engine : CLHEP::HepRandom::getTheEngine();
}
// Null gives the thread back to the process-wide engine; the caller owns the engine.
inline void SetThreadEngine(CLHEP::HepRandomEngine* engine)
{
  detail::tThreadEngine = engine;
  detail::tStreamEngine = dynamic_cast<G4StreamEngine*>(engine);
}
// Uniform in (0, 1) from this thread's engine.
inline double Flat()
{
  if (G4StreamEngine* stream = detail::tStreamEngine) return stream->Flat();
  return getTheEngine()->flat();
}
// An exponential variate of mean 1 (a number of mean free paths): on a stream engine its
// ziggurat, otherwise -ln(1 - u) from this thread's engine.
inline double Exponential()
{
  if (G4StreamEngine* stream = detail::tStreamEngine) return stream->Exponential();
  return -std::log(1. - getTheEngine()->flat());
}
// The same from a given engine (a sampler's argument): the ziggurat when it is this thread's
// stream engine, otherwise -ln u from that engine, as the samplers drew it before.
inline double Exponential(CLHEP::HepRandomEngine& engine)
{
  if (G4StreamEngine* stream = AsStream(engine)) return stream->Exponential();
  return -std::log(std::max(engine.flat(), 1e-300));
}
// A standard normal variate. On the process-wide engine, the library's (which keeps the second
// value of each pair in a static); on a stream engine, its ziggurat; on any other thread engine,
// a polar pair with the second value dropped, so that nothing passes between threads or between
// the streams of two primaries.
inline double Gauss()
{
  if (G4StreamEngine* stream = detail::tStreamEngine) return stream->Gauss();
  CLHEP::HepRandomEngine* engine = detail::tThreadEngine;
  if (engine == nullptr) return CLHEP::RandGauss::shoot();
  double u, v, r2;
  do {
    u = 2. * engine->flat() - 1.;
    v = 2. * engine->flat() - 1.;
    r2 = u * u + v * v;
  } while (r2 >= 1. || r2 == 0.);
  return u * std::sqrt(-2. * std::log(r2) / r2);
}
}  // namespace G4Random

#define G4UniformRand() G4Random::Flat()
