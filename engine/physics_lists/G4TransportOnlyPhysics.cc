#include "G4TransportOnlyPhysics.hh"

#include "G4Alpha.hh"
#include "G4Deuteron.hh"
#include "G4Electron.hh"
#include "G4ChargedGeantino.hh"
#include "G4Gamma.hh"
#include "G4Geantino.hh"
#include "G4GenericIon.hh"
#include "G4He3.hh"
#include "G4Neutron.hh"
#include "G4Positron.hh"
#include "G4Proton.hh"
#include "G4Triton.hh"

void G4TransportOnlyPhysics::ConstructParticle() {
  G4Electron::Definition();
  G4Positron::Definition();
  G4Gamma::Definition();
  G4Proton::Definition();
  G4Neutron::Definition();
  G4Deuteron::Definition();
  G4Triton::Definition();
  G4He3::Definition();
  G4Alpha::Definition();
  G4GenericIon::Definition();
  G4Geantino::Definition();
  G4ChargedGeantino::Definition();
}
