// "nCapture": radiative capture of neutrons, 1/v cross section from the 2200 m/s absorption
// values. The compound nucleus (Z, A+1), excited by the neutron separation energy (from the mass
// table) plus the neutron's centre-of-mass energy, decays by a statistical gamma cascade; the
// recoil deposits locally.
#pragma once

#include "G4HadronicProcess.hh"
#include "G4NucleonCascade.hh"

class G4NeutronCaptureProcess : public G4HadronicProcess {
 public:
  G4VProcess* CloneForWorker() const override { return new G4NeutronCaptureProcess(*this); }
  explicit G4NeutronCaptureProcess(const G4String& name = "nCapture");

  G4bool IsApplicable(const G4ParticleDefinition& particle) override;
  G4VParticleChange* PostStepDoIt(const G4Track& track, const G4Step& step) override;

 protected:
  G4double SelectXS(const G4NucleonElementXS& xs) const override { return xs.capture; }

 private:
  // The cascade reads the mass table of its own process.
  G4NeutronCaptureProcess(const G4NeutronCaptureProcess& other)
      : G4HadronicProcess(other), fCascade(fMasses), fFinalState(other.fFinalState) {}

  G4NucleonCascade fCascade;
  G4HadronicFinalState fFinalState;
};
