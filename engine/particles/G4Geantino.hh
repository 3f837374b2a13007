// The "geantino": a test particle with no interactions, only transportation.
#pragma once

#include "G4ParticleDefinition.hh"

class G4Geantino {
 public:
  static G4ParticleDefinition* Definition();
  static G4ParticleDefinition* GeantinoDefinition();
  static G4ParticleDefinition* Geantino();
};
