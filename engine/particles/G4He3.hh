// The "He3" definition, created in the particle table on first use.
#pragma once

#include "G4ParticleDefinition.hh"

class G4He3 {
 public:
  static G4ParticleDefinition* Definition();
  static G4ParticleDefinition* He3Definition();
  static G4ParticleDefinition* He3();
};
