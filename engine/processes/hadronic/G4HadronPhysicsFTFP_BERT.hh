// The nucleon hadronic physics of the reference list: "hadElastic", "protonInelastic" /
// "neutronInelastic" and "nCapture" on the proton and neutron process managers. Cross sections and
// final states are the engine's own models (G4NucleonNucleusXS, G4NucleonCascade); no data files.
#pragma once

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
#include "G4VPhysicsConstructor.hh"

class G4HadronPhysicsFTFP_BERT : public G4VPhysicsConstructor {
 public:
  explicit G4HadronPhysicsFTFP_BERT(G4int verbose = 1);
  ~G4HadronPhysicsFTFP_BERT() override = default;

  void ConstructParticle() override;
  void ConstructProcess() override;
};

inline G4HadronPhysicsFTFP_BERT::G4HadronPhysicsFTFP_BERT(G4int verbose)
    : G4VPhysicsConstructor("hInelastic FTFP_BERT") {
  SetVerboseLevel(verbose);
}

inline void G4HadronPhysicsFTFP_BERT::ConstructParticle() {
  // Everything the final states emit.
  G4Proton::Definition();
  G4Neutron::Definition();
  G4Gamma::Definition();
  G4Deuteron::Definition();
  G4Triton::Definition();
  G4He3::Definition();
  G4Alpha::Definition();
}

inline void G4HadronPhysicsFTFP_BERT::ConstructProcess() {
  G4ProcessManager* proton = G4Proton::Definition()->GetProcessManager();
  proton->AddDiscreteProcess(new G4HadronElasticProcess("hadElastic"));
  proton->AddDiscreteProcess(new G4HadronInelasticProcess("protonInelastic"));

  G4ProcessManager* neutron = G4Neutron::Definition()->GetProcessManager();
  neutron->AddDiscreteProcess(new G4HadronElasticProcess("hadElastic"));
  neutron->AddDiscreteProcess(new G4HadronInelasticProcess("neutronInelastic"));
  neutron->AddDiscreteProcess(new G4NeutronCaptureProcess("nCapture"));
}
