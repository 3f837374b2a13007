// Which loss model a particle uses, and its restricted electronic and radiative losses from the
// plain models. Shared by the energy-loss processes and G4EmCalculator.
#pragma once

#include "G4EmLossMaterial.hh"
#include "G4Types.hh"

class G4ParticleDefinition;

enum class G4EmLossKind { kNone, kElectron, kPositron, kHadron, kHelium, kIon };

namespace G4EmChargedLoss {

G4EmLossKind Classify(const G4ParticleDefinition& particle);

// Electronic (ionisation) loss to transfers below cut [MeV/mm].
G4double ElectronicDEDX(G4EmLossKind kind, const G4EmLossMaterial& mat, G4double T,
                        G4double mass, G4double charge, G4double cut);
// Radiative loss to photons below cut [MeV/mm] (electrons and positrons only).
G4double RadiativeDEDX(G4EmLossKind kind, const G4EmLossMaterial& mat, G4double T,
                       G4double cut);
// Delta rays above cut [1/mm].
G4double DeltaRayCrossSection(G4EmLossKind kind, const G4EmLossMaterial& mat, G4double T,
                              G4double mass, G4double charge, G4double cut);

}  // namespace G4EmChargedLoss
