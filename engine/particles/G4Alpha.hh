// The "alpha" definition, created in the particle table on first use.
#pragma once

#include "G4ParticleDefinition.hh"

class G4Alpha {
 public:
  static G4ParticleDefinition* Definition();
  static G4ParticleDefinition* AlphaDefinition();
  static G4ParticleDefinition* Alpha();
};
