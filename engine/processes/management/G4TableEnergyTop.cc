#include "G4TableEnergyTop.hh"

#include <atomic>
#include <cfloat>

namespace G4TableEnergyTop {
namespace {
// set on the building thread before the builds start, read by them
std::atomic<G4double> gTop{DBL_MAX};
}  // namespace

void Set(G4double energy) { gTop.store(energy > 0. ? energy : DBL_MAX); }
G4double Get() { return gTop.load(); }

}  // namespace G4TableEnergyTop
