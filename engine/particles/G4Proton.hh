// The "proton" definition, created in the particle table on first use.
#pragma once

#include "G4ParticleDefinition.hh"

class G4Proton {
 public:
  static G4ParticleDefinition* Definition();
  static G4ParticleDefinition* ProtonDefinition();
  static G4ParticleDefinition* Proton();
};
