#include "G4HadronPhysicsFTFP_BERT.hh"

#include "G4Alpha.hh"
#include "G4Deuteron.hh"
#include "G4Gamma.hh"
#include "G4HadronElasticProcess.hh"
#include "G4HadronInelasticProcess.hh"
#include "G4He3.hh"
#include "G4Neutron.hh"
#include "G4NeutronCaptureProcess.hh"
#include "G4ProcessManager.hh"
#include "G4Proton.hh"
#include "G4Triton.hh"

G4HadronPhysicsFTFP_BERT::G4HadronPhysicsFTFP_BERT(G4int verbose)
    : G4VPhysicsConstructor("hInelastic FTFP_BERT") {
  SetVerboseLevel(verbose);
}

void G4HadronPhysicsFTFP_BERT::ConstructParticle() {
  // Everything the final states emit.
  G4Proton::Definition();
  G4Neutron::Definition();
  G4Gamma::Definition();
  G4Deuteron::Definition();
  G4Triton::Definition();
  G4He3::Definition();
  G4Alpha::Definition();
}

void G4HadronPhysicsFTFP_BERT::ConstructProcess() {
  G4ProcessManager* proton = G4Proton::Definition()->GetProcessManager();
  proton->AddDiscreteProcess(new G4HadronElasticProcess("hadElastic"));
  proton->AddDiscreteProcess(new G4HadronInelasticProcess("protonInelastic"));

  G4ProcessManager* neutron = G4Neutron::Definition()->GetProcessManager();
  neutron->AddDiscreteProcess(new G4HadronElasticProcess("hadElastic"));
  neutron->AddDiscreteProcess(new G4HadronInelasticProcess("neutronInelastic"));
  neutron->AddDiscreteProcess(new G4NeutronCaptureProcess("nCapture"));
}
