/*
 * Turns a photon by a sampled angle and proposes no energy change. BuildElementData fills a map of
 * angular tables keyed by Z, which PostStepDoIt only reads, so building must come first.
 */
#include "G4RayleighScattering.hh"

#include "G4Element.hh"
#include "G4GammaCrossSections.hh"
#include "G4Material.hh"
#include "G4Track.hh"
#include "Randomize.hh"

G4RayleighScattering::G4RayleighScattering(const G4String& name)
    : G4VGammaDiscreteProcess(name, 11, &G4GammaCrossSections::RayleighPerAtom) {}

void G4RayleighScattering::BuildElementData(const G4Material* material) {
  for (const G4Element* el : *material->GetElementVector()) {
    const G4int Z = el->GetZasInt();
    // Elements recur across materials; the first one with a given Z builds the table and later
    // ones reuse it.
    if (fAngular.count(Z) == 0) {
      fAngular[Z] = std::make_shared<const G4GammaSamplers::RayleighAngularTable>(Z);
    }
  }
}

G4VParticleChange* G4RayleighScattering::PostStepDoIt(const G4Track& track, const G4Step& step) {
  aParticleChange.Initialize(track);
  const G4double energy = track.GetKineticEnergy();
  const G4Element* element = SelectTargetElement(track.GetMaterial(), energy);
  // A null element and a Z without a table both end here as end(), and the photon keeps its
  // direction.
  const auto it = element ? fAngular.find(element->GetZasInt()) : fAngular.end();
  if (it != fAngular.end()) {
    auto& rng = *G4Random::getTheEngine();
    const G4double c = it->second->SampleCosTheta(energy, rng);
    aParticleChange.ProposeMomentumDirection(
        G4GammaSamplers::RotateToAxisTurns(track.GetMomentumDirection(), c, rng.flat()));
  }
  return G4VDiscreteProcess::PostStepDoIt(track, step);
}
