// ln E of the kinetic energy a step is looked up at. Within one step every process with a table
// (energy loss, hadronic, photon) asks at the same energy; the last answer is kept so that the
// logarithm is taken once per energy, not once per table, and inline (G4FastLog).
#pragma once

#include "G4FastLog.hh"
#include "G4Types.hh"

namespace G4LogKineticEnergyCache {
struct Entry {
  G4double energy = -1.;  // [MeV]
  G4double log = 0.;      // ln(energy / MeV)
};
inline thread_local Entry gLast;
}  // namespace G4LogKineticEnergyCache

inline G4double G4LogKineticEnergy(G4double energy)
{
  G4LogKineticEnergyCache::Entry& last = G4LogKineticEnergyCache::gLast;
  if (energy != last.energy) {
    last.log = G4FastLog(energy);
    last.energy = energy;
  }
  return last.log;
}
