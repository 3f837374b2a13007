// Compiled-in subshell table (see G4AtomicShellsData.cc for the source).
#pragma once

#include "G4Types.hh"

namespace orvel::shells {

G4int GetMaxZ();
// Zero shells outside 1..GetMaxZ(); shell 0 is K.
G4int GetNumberOfShells(G4int Z);
G4int GetNumberOfElectrons(G4int Z, G4int shell);
G4double GetBindingEnergy(G4int Z, G4int shell);  // [MeV]

}  // namespace orvel::shells
