// The "GenericIon" definition, created in the particle table on first use.
#pragma once

#include "G4ParticleDefinition.hh"

class G4GenericIon {
 public:
  static G4ParticleDefinition* Definition();
  static G4ParticleDefinition* GenericIonDefinition();
  static G4ParticleDefinition* GenericIon();
};
