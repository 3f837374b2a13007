/*
 * Turns a positron into two photons, in flight or at rest. While it moves, the mean free path lets
 * annihilation compete as a discrete process; once it has stopped, that path becomes infinite and
 * the zero lifetime hands over to the at-rest part. Both DoIt methods initialise the shared
 * aParticleChange from the track, add the photons and then end the positron's track.
 */
#include "G4eplusAnnihilation.hh"

#include <cfloat>

#include "G4DynamicParticle.hh"
#include "G4Gamma.hh"
#include "G4GammaSamplers.hh"
#include "G4Material.hh"
#include "G4MaterialCutsCouple.hh"
#include "G4Positron.hh"
#include "G4Track.hh"
#include "Randomize.hh"

G4eplusAnnihilation::G4eplusAnnihilation(const G4String& name)
    : G4VRestDiscreteProcess(name, fElectromagnetic) {
  SetProcessSubType(5);
  pParticleChange = &aParticleChange;
}

G4bool G4eplusAnnihilation::IsApplicable(const G4ParticleDefinition& particle) {
  return &particle == G4Positron::Definition();
}

G4double G4eplusAnnihilation::GetCrossSectionPerVolume(G4double kineticEnergy,
                                                       const G4MaterialCutsCouple* couple) {
  // A missing couple or a stopped positron gives zero, the counterpart of the DBL_MAX path in
  // GetMeanFreePath.
  if (couple == nullptr || kineticEnergy <= 0.) return 0.;
  return couple->GetMaterial()->GetElectronDensity() *
         G4GammaSamplers::AnnihilationPerElectron(kineticEnergy);
}

G4double G4eplusAnnihilation::GetMeanFreePath(const G4Track& track, G4double,
                                              G4ForceCondition*) {
  const G4double t = track.GetKineticEnergy();
  if (t <= 0.) return DBL_MAX;  // the at-rest part takes over
  const G4double sigma =
      track.GetMaterial()->GetElectronDensity() * G4GammaSamplers::AnnihilationPerElectron(t);
  // Electrons per volume times area per electron is an inverse length; a zero product must not be
  // divided by, so it means no interaction.
  return sigma > 0. ? 1. / sigma : DBL_MAX;
}

G4double G4eplusAnnihilation::GetMeanLifeTime(const G4Track&, G4ForceCondition*) { return 0.; }

namespace {
void AddPhotons(G4ParticleChange& change, const G4GammaSamplers::AnnihilationResult& r) {
  change.SetNumberOfSecondaries(2);
  change.AddSecondary(new G4DynamicParticle(G4Gamma::Definition(), r.dir1, r.energy1));
  change.AddSecondary(new G4DynamicParticle(G4Gamma::Definition(), r.dir2, r.energy2));
}
}  // namespace

G4VParticleChange* G4eplusAnnihilation::PostStepDoIt(const G4Track& track, const G4Step& step) {
  aParticleChange.Initialize(track);
  AddPhotons(aParticleChange, G4GammaSamplers::SampleAnnihilationInFlight(
                                  track.GetKineticEnergy(), track.GetMomentumDirection(),
                                  *G4Random::getTheEngine()));
  // The status has to be fStopAndKill: a positron merely stopped but alive would go on to
  // AtRestDoIt and annihilate a second time.
  aParticleChange.ProposeEnergy(0.);
  aParticleChange.ProposeTrackStatus(fStopAndKill);
  return G4VRestDiscreteProcess::PostStepDoIt(track, step);
}

G4VParticleChange* G4eplusAnnihilation::AtRestDoIt(const G4Track& track, const G4Step& step) {
  aParticleChange.Initialize(track);
  AddPhotons(aParticleChange,
             G4GammaSamplers::SampleAnnihilationAtRest(*G4Random::getTheEngine()));
  aParticleChange.ProposeEnergy(0.);
  aParticleChange.ProposeTrackStatus(fStopAndKill);
  return G4VRestDiscreteProcess::AtRestDoIt(track, step);
}

G4bool G4eplusAnnihilation::GetSecondaryParticles(std::vector<const G4ParticleDefinition*>& made) const {
  made = {G4Gamma::Definition()};
  return true;
}
