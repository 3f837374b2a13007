#include "G4NeutronTrackingCut.hh"

#include "G4Neutron.hh"
#include "G4NeutronGeneralProcess.hh"
#include "G4ProcessManager.hh"

G4NeutronTrackingCut::G4NeutronTrackingCut(G4int verbose)
    : G4VPhysicsConstructor("neutronTrackingCut") {
  SetVerboseLevel(verbose);
}

void G4NeutronTrackingCut::ConstructParticle() { G4Neutron::Definition(); }

void G4NeutronTrackingCut::ConstructProcess() {
  auto* killer = new G4NeutronKiller();
  killer->SetTimeLimit(fTimeLimit);
  G4ProcessManager* manager = G4Neutron::Definition()->GetProcessManager();
  // With a general neutron process the cut is asked in its proposal (one process fewer at
  // every neutron step); otherwise it proposes as a process of its own.
  for (G4VProcess* process : *manager->GetProcessList()) {
    if (auto* general = dynamic_cast<G4NeutronGeneralProcess*>(process)) {
      manager->AddProcess(killer);
      general->SetTimeCut(killer);
      return;
    }
  }
  manager->AddDiscreteProcess(killer);
}
