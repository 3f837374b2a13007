// The "deuteron" definition, created in the particle table on first use.
#pragma once

#include "G4ParticleDefinition.hh"

class G4Deuteron {
 public:
  static G4ParticleDefinition* Definition();
  static G4ParticleDefinition* DeuteronDefinition();
  static G4ParticleDefinition* Deuteron();
};
