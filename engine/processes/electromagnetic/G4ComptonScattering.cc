/*
 * Samples one Compton scatter per interaction, updates the photon in place and emits the recoil
 * electron as a secondary.
 */
#include "G4ComptonScattering.hh"

#include "G4DynamicParticle.hh"
#include "G4Electron.hh"
#include "G4GammaCrossSections.hh"
#include "G4GammaSamplers.hh"
#include "G4Track.hh"
#include "Randomize.hh"

G4ComptonScattering::G4ComptonScattering(const G4String& name)
    : G4VGammaDiscreteProcess(name, 13, &G4GammaCrossSections::ComptonPerAtom) {}

G4VParticleChange* G4ComptonScattering::PostStepDoIt(const G4Track& track, const G4Step& step) {
  aParticleChange.Initialize(track);
  const auto r = G4GammaSamplers::SampleCompton(track.GetKineticEnergy(),
                                                track.GetMomentumDirection(),
                                                *G4Random::getTheEngine());
  aParticleChange.ProposeEnergy(r.gammaEnergy);
  aParticleChange.ProposeMomentumDirection(r.gammaDir);
  if (r.electronEnergy > 0.) {
    // Reserves the slot before AddSecondary fills it; with zero recoil energy no electron is made.
    aParticleChange.SetNumberOfSecondaries(1);
    aParticleChange.AddSecondary(
        new G4DynamicParticle(G4Electron::Definition(), r.electronDir, r.electronEnergy));
  }
  // The base call clears the interaction lengths left, so the next free path is drawn afresh, and
  // returns the change filled above.
  return G4VDiscreteProcess::PostStepDoIt(track, step);
}

G4bool G4ComptonScattering::GetSecondaryParticles(std::vector<const G4ParticleDefinition*>& made) const {
  // Assignment discards whatever the caller's list held.
  made = {G4Electron::Definition()};
  return true;
}
