#include "G4TransportOnlyPhysics.hh"

#include "G4ChargedGeantino.hh"
#include "G4Geantino.hh"

void G4TransportOnlyPhysics::ConstructParticle() {
  // The engine's named particles are always made by G4VUserPhysicsList::Construct; the test
  // particles come on top.
  G4Geantino::Definition();
  G4ChargedGeantino::Definition();
}
