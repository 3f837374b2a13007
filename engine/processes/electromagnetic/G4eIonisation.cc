/*
 * Knocks out delta electrons above the electron cut along electron and positron tracks. The cross
 * section and the sampler read the same entry of the cuts vector, so the rate and the sampled
 * energies refer to one threshold. SampleFinalState draws the energy transfer, derives the polar
 * angle from it and passes both to EmitSecondary.
 */
#include "G4eIonisation.hh"

#include <cmath>

#include "G4EmDeltaRays.hh"
#include "G4Electron.hh"
#include "G4ParticleDefinition.hh"
#include "G4PhysicalConstants.hh"
#include "G4ProductionCuts.hh"
#include "G4Track.hh"
#include "Randomize.hh"

G4eIonisation::G4eIonisation(const G4String& name)
    : G4VEmChargedLossProcess(name, 2, true)
{
  SetStepFunction(0.2, 1. * CLHEP::mm);
}

G4bool G4eIonisation::IsApplicable(const G4ParticleDefinition& p)
{
  return p.GetParticleName() == "e-" || p.GetParticleName() == "e+";
}

G4double G4eIonisation::DiscreteCrossSection(const G4EmLossMaterial& mat, G4double T,
                                             const std::vector<G4double>& cuts) const
{
  return G4EmChargedLoss::DeltaRayCrossSection(fKind, mat, T, fMass, fCharge,
                                               cuts[idxG4ElectronCut]);
}

void G4eIonisation::SampleFinalState(const G4Track& track, const G4EmLossMaterial&,
                                     const std::vector<G4double>& cuts)
{
  const G4double t = track.GetKineticEnergy();
  const G4double cut = cuts[idxG4ElectronCut];
  auto u = [] { return G4UniformRand(); };
  // Two outgoing electrons are indistinguishable, so in Moller scattering the slower one counts as
  // the delta ray, with at most t / 2; a positron can hand over all of t.
  const G4double tDelta = fKind == G4EmLossKind::kPositron ? G4EmDeltaRays::SampleBhabha(t, cut, u)
                                                           : G4EmDeltaRays::SampleMoller(t, cut, u);
  // Also keeps a zero energy out of the division below.
  if (tDelta <= 0.) return;
  // Two-body kinematics on a free electron at rest.
  const G4double me = CLHEP::electron_mass_c2;
  // Follows from energy and momentum conservation, so no angle is drawn. With t = 2 me and tDelta
  // = me it gives 4 / (sqrt(3) sqrt(8)) = 0.816; a full transfer, tDelta = t, gives 1, straight
  // ahead.
  const G4double cost = tDelta * (t + 2. * me) /
                        (std::sqrt(tDelta * (tDelta + 2. * me)) * std::sqrt(t * (t + 2. * me)));
  EmitSecondary(track, G4Electron::Definition(), tDelta, cost);
}

G4bool G4eIonisation::GetSecondaryParticles(std::vector<const G4ParticleDefinition*>& made) const {
  made = {G4Electron::Definition()};
  return true;
}
