// The highest kinetic energy that the physics tables being built must hold exactly: the most any
// particle of the coming runs can carry (G4VUserPhysicsList sets it before it builds; DBL_MAX,
// the default, means the tables' whole span). A table keeps its grid and its look-ups, computes
// the nodes up to the first at or above the top and one more (a look-up just below the top
// interpolates to that node), and holds the last of them above, as every table is held at its
// end. It remembers the top it was built for and is built again for a higher one.
#pragma once

#include <cstddef>

#include "G4Types.hh"

namespace G4TableEnergyTop {

void Set(G4double energy);
G4double Get();

// How many of the n nodes of an increasing grid to compute; energyOf(i) is node i's energy.
template <class EnergyOf>
std::size_t Nodes(std::size_t n, EnergyOf&& energyOf) {
  const G4double top = Get();
  std::size_t i = 0;
  while (i < n && energyOf(i) < top) ++i;
  return i + 2 < n ? i + 2 : n;
}

}  // namespace G4TableEnergyTop
