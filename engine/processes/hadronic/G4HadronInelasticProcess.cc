/*
 * Draws a target element at the track's current energy, lets the cascade fill a final state kept
 * between calls, and turns that into the particle change along the primary's direction.
 */
#include "G4HadronInelasticProcess.hh"

#include "G4Element.hh"
#include "G4Material.hh"
#include "G4Track.hh"
#include "Randomize.hh"

G4HadronInelasticProcess::G4HadronInelasticProcess(const G4String& name)
    : G4HadronicProcess(name), fCascade(fMasses) {
  SetProcessSubType(121);  // the toolkit's fHadronInelastic
}

G4VParticleChange* G4HadronInelasticProcess::PostStepDoIt(const G4Track& track,
                                                          const G4Step& step) {
  aParticleChange.Initialize(track);
  const G4double ekin = track.GetKineticEnergy();
  const G4Element* element = SelectElement(ekin, track.GetMaterial());
  const G4int Z = element->GetZasInt();
  // On false the final state is not used, and the change stays as Initialize set it from the
  // track.
  if (fCascade.Inelastic(!fIsNeutron, ekin, Z, TargetMassNumber(element),
                         *G4Random::getTheEngine(), fFinalState)) {
    FillFinalState(fFinalState, track.GetMomentumDirection());
  }
  return G4VDiscreteProcess::PostStepDoIt(track, step);
}
