#include "G4EmChargedLoss.hh"

#include <cfloat>
#include <cmath>

#include "G4EmBremModel.hh"
#include "G4EmDeltaRays.hh"
#include "G4EmStoppingModels.hh"
#include "G4ParticleDefinition.hh"
#include "G4PhysicalConstants.hh"

namespace G4EmChargedLoss {

G4EmLossKind Classify(const G4ParticleDefinition& p)
{
  const G4String& name = p.GetParticleName();
  const G4double q = p.GetPDGCharge() / CLHEP::eplus;
  if (std::abs(q) < 0.5) return G4EmLossKind::kNone;
  if (name == "e-") return G4EmLossKind::kElectron;
  if (name == "e+") return G4EmLossKind::kPositron;
  if (name == "alpha" || name == "He3") return G4EmLossKind::kHelium;
  if (std::abs(q) > 1.5) return G4EmLossKind::kIon;
  return G4EmLossKind::kHadron;
}

G4double ElectronicDEDX(G4EmLossKind kind, const G4EmLossMaterial& mat, G4double T,
                        G4double mass, G4double charge, G4double cut)
{
  switch (kind) {
    case G4EmLossKind::kElectron:
      return G4EmStopping::ElectronCollisionDEDX(mat, T, cut, false);
    case G4EmLossKind::kPositron:
      return G4EmStopping::ElectronCollisionDEDX(mat, T, cut, true);
    case G4EmLossKind::kHadron:
    case G4EmLossKind::kHelium:
      return G4EmStopping::HadronElectronicDEDX(mat, T, mass, charge, cut);
    case G4EmLossKind::kIon: {
      // Proton at the same velocity, scaled by the squared effective charge.
      const G4double mp = CLHEP::proton_mass_c2;
      const G4double q = G4EmStopping::IonEffectiveCharge(mat, T, mass, charge);
      const G4double tp = T * mp / mass;
      return q * q * G4EmStopping::HadronElectronicDEDX(mat, tp, mp, 1., cut);
    }
    case G4EmLossKind::kNone:
      break;
  }
  return 0.;
}

G4double RadiativeDEDX(G4EmLossKind kind, const G4EmLossMaterial& mat, G4double T, G4double cut)
{
  if (kind != G4EmLossKind::kElectron && kind != G4EmLossKind::kPositron) return 0.;
  return G4EmBrem::RadiativeDEDX(mat, T, cut);
}

G4double DeltaRayCrossSection(G4EmLossKind kind, const G4EmLossMaterial& mat, G4double T,
                              G4double mass, G4double charge, G4double cut)
{
  switch (kind) {
    case G4EmLossKind::kElectron:
      return G4EmDeltaRays::MollerPerVolume(mat.electronDensity, T, cut);
    case G4EmLossKind::kPositron:
      return G4EmDeltaRays::BhabhaPerVolume(mat.electronDensity, T, cut);
    case G4EmLossKind::kHadron:
    case G4EmLossKind::kHelium:
    case G4EmLossKind::kIon:
      return G4EmDeltaRays::HeavyPerVolume(mat.electronDensity, T, mass, charge, cut);
    case G4EmLossKind::kNone:
      break;
  }
  return 0.;
}

}  // namespace G4EmChargedLoss
