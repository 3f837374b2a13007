// Compiled-in element facts used by G4NistManager (see G4NistElementData.cc for the sources).
#pragma once

#include "G4MaterialState.hh"
#include "G4Types.hh"

namespace orvel::nist {

constexpr G4int kNumberOfElements = 98;

struct ElementRecord {
  G4int Z;
  const char* symbol;
  const char* name;              // English name
  G4double molarMass;            // [g/mol]
  G4double density;              // [g/cm3] of the elemental material
  G4double meanExcitationEnergy; // [eV]
  G4State state;
};

// Null outside 1..98.
const ElementRecord* GetElementRecord(G4int Z);
// The record's numbers in internal units.
G4double MolarMass(const ElementRecord& record);
G4double Density(const ElementRecord& record);
G4double MeanExcitationEnergy(const ElementRecord& record);

}  // namespace orvel::nist
