/*
 * Accepts any charged particle heavier than 100 MeV, which lets muons (105.7 MeV) in and keeps
 * electrons out.
 */
#include "G4hMultipleScattering.hh"

#include "G4ParticleDefinition.hh"
#include "G4SystemOfUnits.hh"

G4hMultipleScattering::G4hMultipleScattering(const G4String& name)
    : G4VMscProcess(name, false) {}

G4bool G4hMultipleScattering::IsApplicable(const G4ParticleDefinition& particle) {
  return particle.GetPDGCharge() != 0. && particle.GetPDGMass() > 100. * MeV;
}
