// The standard electromagnetic physics of the reference list: for e-, e+, gamma, proton,
// deuteron, triton, He3, alpha and generic ions, the processes named as the toolkit names them.
#pragma once

#include "G4VPhysicsConstructor.hh"

class G4EmStandardPhysics : public G4VPhysicsConstructor {
 public:
  explicit G4EmStandardPhysics(G4int verbose = 0, const G4String& name = "G4EmStandard");
  ~G4EmStandardPhysics() override = default;

  void ConstructParticle() override;
  void ConstructProcess() override;
};
