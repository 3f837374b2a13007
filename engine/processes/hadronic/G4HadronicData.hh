// Compiled-in nuclear data of the hadronic models, in the units of their sources; the cross-section
// code applies the unit factors when it builds its tables.
#pragma once

#include "G4Types.hh"

namespace G4HadronicData {

// One energy point of the Barashenkov evaluation (G4BarashenkovData.cc).
struct BarashenkovPoint {
  G4double ekin;       // [MeV] nucleon kinetic energy
  G4double total;      // [mb] nucleon-nucleus total
  G4double inelasticN; // [mb] neutron inelastic (reaction)
  G4double inelasticP; // [mb] proton inelastic (reaction)
};

struct BarashenkovTarget {
  G4int Z;
  G4int nPoints;
  const BarashenkovPoint* points;  // rising in energy
};

// The tabulated targets, rising in Z.
const BarashenkovTarget* BarashenkovTargets(G4int& count);
// Mean atomic mass [g/mol] used for the A^(2/3) interpolation between targets (Z clamped to 1..92).
G4double BarashenkovMeanMass(G4int Z);

// Sears (1992) thermal values for element Z: bound-atom scattering and 2200 m/s absorption [barn].
// False where the table gives nothing.
G4bool ThermalNeutronBarn(G4int Z, G4double& boundScatter, G4double& absorption);
G4int ThermalNeutronMaxZ();

}  // namespace G4HadronicData
