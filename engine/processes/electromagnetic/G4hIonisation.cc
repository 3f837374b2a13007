/*
 * Supplies the hadron side of the shared charged-loss process: which particles it takes, the
 * delta-ray cross section and the sampling of one delta ray. Both of the latter read the electron
 * cut from the same slot of cuts, and must keep doing so, or the rate would belong to another
 * energy range than the sampled electrons.
 */
#include "G4hIonisation.hh"

#include <cmath>

#include "G4EmDeltaRays.hh"
#include "G4Electron.hh"
#include "G4ParticleDefinition.hh"
#include "G4PhysicalConstants.hh"
#include "G4ProductionCuts.hh"
#include "G4SystemOfUnits.hh"
#include "G4Track.hh"
#include "Randomize.hh"

G4hIonisation::G4hIonisation(const G4String& name) : G4VEmChargedLossProcess(name, 2, true)
{
  SetStepFunction(0.2, 0.1 * CLHEP::mm);
}

G4bool G4hIonisation::IsApplicable(const G4ParticleDefinition& p)
{
  const G4String& n = p.GetParticleName();
  return n == "proton" || n == "deuteron" || n == "triton" || n == "anti_proton" ||
         n == "pi+" || n == "pi-" || n == "kaon+" || n == "kaon-";
}

G4double G4hIonisation::DiscreteCrossSection(const G4EmLossMaterial& mat, G4double T,
                                             const std::vector<G4double>& cuts) const
{
  return G4EmChargedLoss::DeltaRayCrossSection(fKind, mat, T, fMass, fCharge,
                                               cuts[idxG4ElectronCut]);
}

void G4hIonisation::SampleFinalState(const G4Track& track, const G4EmLossMaterial&,
                                     const std::vector<G4double>& cuts)
{
  const G4double t = track.GetKineticEnergy();
  auto u = [] { return G4UniformRand(); };
  const G4double tDelta = G4EmDeltaRays::SampleHeavy(t, fMass, cuts[idxG4ElectronCut], u);
  if (tDelta <= 0.) return;
  const G4double me = CLHEP::electron_mass_c2;
  // Two-body kinematics on a free electron at rest: cos theta = T_d (E + m_e) / (p_d p). A 10 MeV
  // proton giving 0.01 MeV has p = 137.4 and p_d = 0.1016 MeV, so the cosine is about 0.68; it
  // reaches 1 at the largest transfer.
  const G4double cost = tDelta * (t + fMass + me) /
                        (std::sqrt(tDelta * (tDelta + 2. * me)) * std::sqrt(t * (t + 2. * fMass)));
  EmitSecondary(track, G4Electron::Definition(), tDelta, cost);
}

G4bool G4hIonisation::GetSecondaryParticles(std::vector<const G4ParticleDefinition*>& made) const {
  made = {G4Electron::Definition()};
  return true;
}
