#include "G4HadronPhysicsFTFP_BERT.hh"

#include "G4Alpha.hh"
#include "G4Deuteron.hh"
#include "G4Gamma.hh"
#include "G4HadronGeneralProcess.hh"
#include "G4HadronElasticProcess.hh"
#include "G4HadronInelasticProcess.hh"
#include "G4He3.hh"
#include "G4Neutron.hh"
#include "G4NeutronCaptureProcess.hh"
#include "G4NeutronGeneralProcess.hh"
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
  // The neutron's channels are in its list for their tables and the cross-section queries, in
  // no part of a step; one general process proposes for all three (a neutron slowing down makes
  // hundreds of steps).
  G4ProcessManager* neutron = G4Neutron::Definition()->GetProcessManager();
  auto* elastic = new G4HadronElasticProcess("hadElastic");
  auto* inelastic = new G4HadronInelasticProcess("neutronInelastic");
  auto* capture = new G4NeutronCaptureProcess("nCapture");
  neutron->AddProcess(elastic);
  neutron->AddProcess(inelastic);
  neutron->AddProcess(capture);
  neutron->AddDiscreteProcess(new G4NeutronGeneralProcess(elastic, inelastic, capture));

  // The proton's two channels the same way: one proposal instead of two at each of its steps.
  G4ProcessManager* proton = G4Proton::Definition()->GetProcessManager();
  auto* protonElastic = new G4HadronElasticProcess("hadElastic");
  auto* protonInelastic = new G4HadronInelasticProcess("protonInelastic");
  proton->AddProcess(protonElastic);
  proton->AddProcess(protonInelastic);
  proton->AddDiscreteProcess(new G4HadronGeneralProcess({protonElastic, protonInelastic},
                                                        G4Proton::Definition(), "pGeneral"));
}
