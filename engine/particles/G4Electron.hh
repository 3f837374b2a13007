// The "e-" definition, created in the particle table on first use.
#pragma once

#include "G4ParticleDefinition.hh"

class G4Electron {
 public:
  static G4ParticleDefinition* Definition();
  static G4ParticleDefinition* ElectronDefinition();
  static G4ParticleDefinition* Electron();
};
