/*
 * Carries out a neutron capture: the shared base picks the target element by its share of the
 * capture cross section, the cascade fills the reused final state, and the base turns that into
 * secondaries and a deposit.
 */
#include "G4NeutronCaptureProcess.hh"

#include "G4Element.hh"
#include "G4Material.hh"
#include "G4Neutron.hh"
#include "G4Track.hh"
#include "Randomize.hh"

G4NeutronCaptureProcess::G4NeutronCaptureProcess(const G4String& name)
    : G4HadronicProcess(name), fCascade(fMasses) {
  SetProcessSubType(131);  // the toolkit's fCapture
}

G4bool G4NeutronCaptureProcess::IsApplicable(const G4ParticleDefinition& particle) {
  return &particle == G4Neutron::Definition();
}

G4VParticleChange* G4NeutronCaptureProcess::PostStepDoIt(const G4Track& track,
                                                         const G4Step& step) {
  aParticleChange.Initialize(track);
  const G4double ekin = track.GetKineticEnergy();
  const G4Element* element = SelectElement(ekin, track.GetMaterial());
  // If the cascade reports failure, nothing is filled in and the particle change stays as
  // initialised from the track.
  if (fCascade.Capture(ekin, element->GetZasInt(), TargetMassNumber(element),
                       *G4Random::getTheEngine(), fFinalState)) {
    FillFinalState(fFinalState, track.GetMomentumDirection());
  }
  return G4VDiscreteProcess::PostStepDoIt(track, step);
}
