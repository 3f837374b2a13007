/*
 * Turns a time check into a step limit: a neutron due to die proposes zero length, and the action
 * then deposits its kinetic energy and kills it.
 */
#include "G4NeutronKiller.hh"

#include "G4Neutron.hh"
#include "G4Track.hh"

G4NeutronKiller::G4NeutronKiller(const G4String& name) : G4VDiscreteProcess(name, fGeneral) {
  SetProcessSubType(403);  // the toolkit's NEUTRON_KILLER
}

G4bool G4NeutronKiller::IsApplicable(const G4ParticleDefinition& particle) {
  return &particle == G4Neutron::Definition();
}

G4double G4NeutronKiller::PostStepGetPhysicalInteractionLength(const G4Track& track, G4double,
                                                               G4ForceCondition* condition) {
  *condition = NotForced;
  return Kills(track) ? 0. : DBL_MAX;
}

G4VParticleChange* G4NeutronKiller::PostStepDoIt(const G4Track& track, const G4Step& step) {
  aParticleChange.Initialize(track);
  // Initialize comes first because it resets the proposals; the deposit is read from the track,
  // which still holds the energy before the step's action.
  aParticleChange.ProposeLocalEnergyDeposit(track.GetKineticEnergy());
  aParticleChange.ProposeEnergy(0.);
  aParticleChange.ProposeTrackStatus(fStopAndKill);
  return G4VDiscreteProcess::PostStepDoIt(track, step);
}
