// The "gamma" definition, created in the particle table on first use.
#pragma once

#include "G4ParticleDefinition.hh"

class G4Gamma {
 public:
  static G4ParticleDefinition* Definition();
  static G4ParticleDefinition* GammaDefinition();
  static G4ParticleDefinition* Gamma();
};
