// Turns a range cut into an energy threshold for one particle in one material: the energy at
// which the particle's approximate range (e-, e+), five absorption lengths (gamma) or a simple
// proportionality (proton, for recoils) equals the cut. Thresholds are kept between the lower
// limit (990 eV by default) and the upper limit (10 GeV).
#pragma once

#include "G4Types.hh"

class G4Material;
class G4ParticleDefinition;

class G4VRangeToEnergyConverter {
 public:
  virtual ~G4VRangeToEnergyConverter() = default;

  // The threshold [MeV] for rangeCut [mm] in the material.
  G4double Convert(G4double rangeCut, const G4Material* material);

  static void SetEnergyRange(G4double lowEdge, G4double highEdge);
  static G4double GetLowEdgeEnergy();
  static G4double GetHighEdgeEnergy();

  const G4ParticleDefinition* GetParticleType() const { return fParticle; }

 protected:
  explicit G4VRangeToEnergyConverter(const G4ParticleDefinition* particle)
      : fParticle(particle) {}
  // The threshold before clamping to the energy range.
  virtual G4double ComputeThreshold(G4double rangeCut, const G4Material* material) = 0;

  // For charged leptons: the energy whose range equals rangeCut, from the stopping power
  // dedx(T) [MeV/mm] integrated on a log grid.
  template <class Dedx>
  static G4double EnergyForRange(G4double rangeCut, Dedx dedx);

  const G4ParticleDefinition* fParticle;
};

class G4RToEConvForGamma : public G4VRangeToEnergyConverter {
 public:
  G4RToEConvForGamma();

 protected:
  G4double ComputeThreshold(G4double rangeCut, const G4Material* material) override;
};

class G4RToEConvForElectron : public G4VRangeToEnergyConverter {
 public:
  G4RToEConvForElectron();

 protected:
  G4double ComputeThreshold(G4double rangeCut, const G4Material* material) override;
};

class G4RToEConvForPositron : public G4VRangeToEnergyConverter {
 public:
  G4RToEConvForPositron();

 protected:
  G4double ComputeThreshold(G4double rangeCut, const G4Material* material) override;
};

class G4RToEConvForProton : public G4VRangeToEnergyConverter {
 public:
  G4RToEConvForProton();

 protected:
  G4double ComputeThreshold(G4double rangeCut, const G4Material* material) override;
};
