#include "G4GammaConversion.hh"

#include "G4DynamicParticle.hh"
#include "G4Electron.hh"
#include "G4Element.hh"
#include "G4GammaCrossSections.hh"
#include "G4GammaSamplers.hh"
#include "G4Positron.hh"
#include "G4Track.hh"
#include "Randomize.hh"

G4GammaConversion::G4GammaConversion(const G4String& name)
    : G4VGammaDiscreteProcess(name, 14, &G4GammaCrossSections::PairPerAtom) {}

G4VParticleChange* G4GammaConversion::PostStepDoIt(const G4Track& track, const G4Step& step) {
  aParticleChange.Initialize(track);
  const G4double energy = track.GetKineticEnergy();
  const G4Element* element = SelectTargetElement(track.GetMaterial(), energy);
  const G4int Z = element ? element->GetZasInt() : 1;
  const auto r = G4GammaSamplers::SamplePair(Z, energy, track.GetMomentumDirection(),
                                             *G4Random::getTheEngine());
  aParticleChange.ProposeEnergy(0.);
  aParticleChange.ProposeTrackStatus(fStopAndKill);
  aParticleChange.SetNumberOfSecondaries(2);
  aParticleChange.AddSecondary(
      new G4DynamicParticle(G4Electron::Definition(), r.electronDir, r.electronEnergy));
  aParticleChange.AddSecondary(
      new G4DynamicParticle(G4Positron::Definition(), r.positronDir, r.positronEnergy));
  return G4VDiscreteProcess::PostStepDoIt(track, step);
}

G4bool G4GammaConversion::GetSecondaryParticles(std::vector<const G4ParticleDefinition*>& made) const {
  made = {G4Electron::Definition(), G4Positron::Definition()};
  return true;
}
