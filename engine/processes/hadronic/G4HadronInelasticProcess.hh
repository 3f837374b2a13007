// "protonInelastic" / "neutronInelastic": nucleon-nucleus reactions, final state from the
// intranuclear cascade and evaporation of G4NucleonCascade. The primary ends; the emitted
// nucleons, light ions and gammas are secondaries; the residual nucleus deposits its kinetic and
// excitation energy at the vertex. Hydrogen has no inelastic channel here (no pions).
#pragma once

#include "G4HadronicProcess.hh"
#include "G4NucleonCascade.hh"

class G4HadronInelasticProcess : public G4HadronicProcess {
 public:
  G4VProcess* CloneForWorker() const override { return new G4HadronInelasticProcess(*this); }
  // name: "protonInelastic" or "neutronInelastic"; the particle is set by the physics table
  // preparation (or SetParticle).
  explicit G4HadronInelasticProcess(const G4String& name);

  G4VParticleChange* PostStepDoIt(const G4Track& track, const G4Step& step) override;

 protected:
  G4double SelectXS(const G4NucleonElementXS& xs) const override { return xs.inelastic; }

 private:
  // The cascade reads the mass table of its own process.
  G4HadronInelasticProcess(const G4HadronInelasticProcess& other)
      : G4HadronicProcess(other), fCascade(fMasses), fFinalState(other.fFinalState) {}

  G4NucleonCascade fCascade;
  G4HadronicFinalState fFinalState;
};
