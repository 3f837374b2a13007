// The nucleon hadronic physics of the reference list: "hadElastic", "protonInelastic" /
// "neutronInelastic" and "nCapture" on the proton and neutron process managers. Cross sections and
// final states are the engine's own models (G4NucleonNucleusXS, G4NucleonCascade); no data files.
#pragma once

#include "G4VPhysicsConstructor.hh"

class G4HadronPhysicsFTFP_BERT : public G4VPhysicsConstructor {
 public:
  explicit G4HadronPhysicsFTFP_BERT(G4int verbose = 1);
  ~G4HadronPhysicsFTFP_BERT() override = default;

  void ConstructParticle() override;
  void ConstructProcess() override;
};
