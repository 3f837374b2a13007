#include "G4NeutronTrackingCut.hh"

#include "G4Neutron.hh"
#include "G4ProcessManager.hh"

G4NeutronTrackingCut::G4NeutronTrackingCut(G4int verbose)
    : G4VPhysicsConstructor("neutronTrackingCut") {
  SetVerboseLevel(verbose);
}

void G4NeutronTrackingCut::ConstructParticle() { G4Neutron::Definition(); }

void G4NeutronTrackingCut::ConstructProcess() {
  auto* killer = new G4NeutronKiller();
  killer->SetTimeLimit(fTimeLimit);
  G4Neutron::Definition()->GetProcessManager()->AddDiscreteProcess(killer);
}
