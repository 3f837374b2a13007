// The "e+" definition, created in the particle table on first use.
#pragma once

#include "G4ParticleDefinition.hh"

class G4Positron {
 public:
  static G4ParticleDefinition* Definition();
  static G4ParticleDefinition* PositronDefinition();
  static G4ParticleDefinition* Positron();
};
