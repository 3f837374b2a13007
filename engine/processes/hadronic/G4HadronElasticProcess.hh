// "hadElastic": nucleon-nucleus elastic scattering.
//
// Two-body kinematics on the nucleus (mass from the mass table; a proton for hydrogen) with the
// momentum transfer distributed as exp(-b|t|), b = R^2/4 (black-disk diffraction,
// R = 1.16 A^(1/3) fm); at low energy b|t|max << 1 and the angular distribution becomes isotropic
// in the centre of mass by itself. Neutrons below 4 eV scatter on target atoms in thermal motion
// (free gas at the material's temperature; the target velocity is sampled from the Maxwellian
// weighted by the relative speed, as for a constant cross section), isotropic in the centre of
// mass. Hydrogen and helium recoils are secondaries (proton, alpha); heavier recoils deposit
// their energy locally. Energy a thermal neutron gains from the medium is taken from its heat,
// which is not scored.
#pragma once

#include "G4HadronicProcess.hh"
#include "G4Step.hh"

// What an elastic scattering changes: the kinetic energy and direction, the recoil's energy left
// locally and the light recoil as a secondary. Applied as the general change would apply those
// (a neutron slowing down scatters at every step, and the general change copies and resets a
// whole track state each time).
class G4ParticleChangeForHadronElastic : public G4VParticleChange {
 public:
  void Initialize(const G4Track& track) override {
    InitializeCommon(track);
    fTrack = &track;
  }
  void ProposeEnergy(G4double kineticEnergy) { fEnergy = kineticEnergy; }
  G4double GetEnergy() const { return fEnergy; }
  void ProposeMomentumDirection(const G4ThreeVector& direction) { fDirection = direction; }
  const G4ThreeVector* GetMomentumDirection() const { return &fDirection; }
  // Every DoIt proposes both the energy and the direction (a unit vector: a rotation of one).
  G4Step* UpdateStepForPostStep(G4Step* step) override {
    G4StepPoint* post = step->GetPostStepPoint();
    post->SetKineticEnergy(fEnergy > 0.0 ? fEnergy : 0.0);
    post->SetMomentumDirection(fDirection);
    return G4VParticleChange::UpdateStepForPostStep(step);
  }

 protected:
  // secondaries start where the scattering took place
  G4ThreeVector SecondaryPosition() const override { return fTrack->GetPosition(); }
  G4double SecondaryTime() const override { return fTrack->GetGlobalTime(); }

 private:
  const G4Track* fTrack = nullptr;
  G4double fEnergy = 0.0;    // [MeV]
  G4ThreeVector fDirection;  // (unit)
};

class G4HadronElasticProcess : public G4HadronicProcess {
 public:
  G4VProcess* CloneForWorker() const override { return new G4HadronElasticProcess(*this); }
  explicit G4HadronElasticProcess(const G4String& name = "hadElastic");

  G4VParticleChange* PostStepDoIt(const G4Track& track, const G4Step& step) override;

  static constexpr G4double kFreeGasLimit = 4.e-6;  // [MeV] below this, thermal target motion

 protected:
  G4double SelectXS(const G4NucleonElementXS& xs) const override { return xs.elastic; }

 private:
  // A worker's copy proposes through a change of its own.
  G4HadronElasticProcess(const G4HadronElasticProcess& other)
      : G4HadronicProcess(other), fLastZ(other.fLastZ), fLastA(other.fLastA),
        fLastTargetMass(other.fLastTargetMass), fLastSlope(other.fLastSlope) {
    pParticleChange = &fChange;
  }
  void FreeGas(G4double ekin, const G4ThreeVector& direction, G4double targetMass,
               G4double temperature);

  G4ParticleChangeForHadronElastic fChange;

  // target nucleus of the last scattering: its mass and diffraction slope
  G4int fLastZ = -1, fLastA = -1;
  G4double fLastTargetMass = 0., fLastSlope = 0.;
};
