/*
 * Replaces a photon by one electron and a local energy deposit. PostStepDoIt proposes the photon's
 * end first, then picks an element and a shell; on both of its return paths the proposed deposit
 * and any electron energy add up to the photon's energy.
 */
#include "G4PhotoElectricEffect.hh"

#include "G4DynamicParticle.hh"
#include "G4Electron.hh"
#include "G4Element.hh"
#include "G4GammaCrossSections.hh"
#include "G4GammaSamplers.hh"
#include "G4Material.hh"
#include "G4SystemOfUnits.hh"
#include "G4Track.hh"
#include "Randomize.hh"

G4PhotoElectricEffect::G4PhotoElectricEffect(const G4String& name)
    : G4VGammaDiscreteProcess(name, 12, &G4GammaCrossSections::PhotoElectricPerAtom) {
  // below the tables a photon cannot go far: absorb it where it is
  SetMeanFreePathBelowTables(1. * nm);
}

G4VParticleChange* G4PhotoElectricEffect::PostStepDoIt(const G4Track& track,
                                                       const G4Step& step) {
  aParticleChange.Initialize(track);
  const G4double energy = track.GetKineticEnergy();
  aParticleChange.ProposeEnergy(0.);
  aParticleChange.ProposeTrackStatus(fStopAndKill);

  const G4Element* element = SelectTargetElement(track.GetMaterial(), energy);
  // Negative means no open shell was found, which also covers a null element.
  G4double binding = -1.;
  if (element != nullptr) {
    // shells run from K outwards: the first one open at this energy
    for (G4int i = 0; i < element->GetNbOfAtomicShells(); ++i) {
      const G4double b = element->GetAtomicShell(i);
      // Strictly below, so the electron's energy stays above zero. With shells at 0.088 and 0.016
      // MeV, a 0.05 MeV photon skips the first and takes the second, leaving 0.034 MeV for the
      // electron.
      if (b < energy) {
        binding = b;
        break;
      }
    }
  }
  // Without a usable shell, or below the tables, no electron is made and the whole energy stays
  // here.
  if (binding < 0. || energy < TableLowEnergy()) {
    aParticleChange.ProposeLocalEnergyDeposit(energy);
    return G4VDiscreteProcess::PostStepDoIt(track, step);
  }
  const G4double electronEnergy = energy - binding;
  auto& rng = *G4Random::getTheEngine();
  const G4double cosTheta = G4GammaSamplers::SampleSauterCosTheta(electronEnergy, rng);
  const G4ThreeVector dir = G4GammaSamplers::RotateToAxisTurns(track.GetMomentumDirection(),
                                                               cosTheta, rng.flat());
  aParticleChange.SetNumberOfSecondaries(1);
  aParticleChange.AddSecondary(new G4DynamicParticle(G4Electron::Definition(), dir,
                                                     electronEnergy));
  aParticleChange.ProposeLocalEnergyDeposit(binding);
  return G4VDiscreteProcess::PostStepDoIt(track, step);
}

G4bool G4PhotoElectricEffect::GetSecondaryParticles(std::vector<const G4ParticleDefinition*>& made) const {
  made = {G4Electron::Definition()};
  return true;
}
