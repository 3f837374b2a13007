/*
 * Limits the multiple scattering shared through G4VMscProcess to electrons and positrons,
 * recognised by the address of their definition objects.
 */
#include "G4eMultipleScattering.hh"

#include "G4ParticleDefinition.hh"
#include "G4Electron.hh"
#include "G4Positron.hh"

G4eMultipleScattering::G4eMultipleScattering(const G4String& name)
    : G4VMscProcess(name, true) {}

G4bool G4eMultipleScattering::IsApplicable(const G4ParticleDefinition& particle) {
  return &particle == G4Electron::Definition() || &particle == G4Positron::Definition();
}
