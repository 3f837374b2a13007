/*
 * Reuses the delta rays of G4hIonisation for helium and heavier ions, replacing the step function
 * its constructor set with a finer one.
 */
#include "G4ionIonisation.hh"

#include "G4ParticleDefinition.hh"
#include "G4SystemOfUnits.hh"

G4ionIonisation::G4ionIonisation(const G4String& name) : G4hIonisation(name)
{
  SetStepFunction(0.1, 0.02 * CLHEP::mm);
}

G4bool G4ionIonisation::IsApplicable(const G4ParticleDefinition& p)
{
  const G4String& n = p.GetParticleName();
  return n == "alpha" || n == "He3" || n == "GenericIon" ||
         (p.GetParticleType() == "nucleus" && p.GetPDGCharge() > 0.);
}
